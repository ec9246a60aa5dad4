#include "core/document/FileCommit.h"

#include "core/base/Error.h"
#include "core/base/Parallel.h"
#include "core/base/Text.h"
#include "core/document/CommitJournal.h"
#include "core/document/LineDocument.h"
#include "core/document/SystemFiles.h"
#include "core/document/WorkFolderLock.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QSysInfo>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A written temporary stays open until it is synced; a batch syncs the ones it has once this
// many are open, well under the number of files a process may hold open.
constexpr qsizetype maxOpenTemporaries = 256;
// A removal that takes longer than this waits for the disk.
constexpr qint64 slowRemovalNs = 100'000;

// Small pieces (a rewritten line, a line break) are joined into writes of this size.
constexpr qsizetype chunkSize = 64 * 1024;
// The temporary a document is written to.
using TemporaryFile = std::unique_ptr<QFile>;

int writesBeforeFailure = 0;
int injectedError = 0;
std::atomic<int> syncsBeforeFailure = 0;
int renamesBeforeFailure = 0;

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

KeldorianError cannotWrite(const QString& path, const QString& reason)
{
    return KeldorianError(text::pick(QStringLiteral("Nie można zapisać pliku \"%1\": %2"),
                                     QStringLiteral("Cannot create file \"%1\": %2"))
                              .arg(shown(path), reason));
}

Qt::CaseSensitivity pathCase()
{
#ifdef Q_OS_WIN
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

std::filesystem::path nativePath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

struct Target {
    QString path;
    std::filesystem::file_status status;
};

// The file a rename must replace: a symbolic link is followed to its file, as
// saving into a linked file means saving that file.
Target finalTarget(const QString& path)
{
    Target target{QDir::cleanPath(QFileInfo(path).absoluteFilePath()), {}};
    std::error_code ignored;
    target.status = std::filesystem::symlink_status(nativePath(target.path), ignored);
    for (int depth = 0; depth < 32 && std::filesystem::is_symlink(target.status); ++depth) {
        const QString linked = QFileInfo(target.path).symLinkTarget();
        if (linked.isEmpty())
            break;
        target.path = QDir::cleanPath(linked);
        target.status = std::filesystem::symlink_status(nativePath(target.path), ignored);
    }
    return target;
}

const QLatin1StringView temporarySuffix(".keldorian-tmp");

// How long a file name may be where it is stored.
bool nameFits(const QString& name)
{
#ifdef Q_OS_WIN
    // Windows counts UTF-16 units; under Wine the Unix file system beneath counts UTF-8 bytes.
    return name.size() <= 255 && name.toUtf8().size() <= 255;
#else
    return QFile::encodeName(name).size() <= 255;
#endif
}

// ".<name>.<8 hex digits>.keldorian-tmp", the name cut short where the whole would not fit
// beside a file whose own name does.
QString temporaryName(const QString& fileName)
{
    const QString tail = QStringLiteral(".%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
        + temporarySuffix;
    QString head = fileName;
    while (!head.isEmpty() && !nameFits('.' + head + tail)) {
        head.chop(1);
        if (!head.isEmpty() && head.back().isHighSurrogate())
            head.chop(1);
    }
    return '.' + head + tail;
}

// Opens a new hidden file with a name nobody else uses beside target.
TemporaryFile openTemporary(const QString& path, const QString& target)
{
    const QFileInfo info(target);
    for (int attempt = 0;; ++attempt) {
        auto file = std::make_unique<QFile>(info.absolutePath() + '/' + temporaryName(info.fileName()));
        // Unbuffered: a buffered QFile that finds the disk full says only "Unknown error".
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return file;
        if (attempt == 16 || !file->exists())
            throw cannotWrite(path, file->errorString());
    }
}

// Writes the whole piece, or throws with the system's reason.
void writeAll(QFile& file, const QString& path, QByteArrayView bytes)
{
    if (writesBeforeFailure > 0 && --writesBeforeFailure == 0)
        throw cannotWrite(path, systemfile::errorText(injectedError));
    while (!bytes.isEmpty()) {
        // A write cut short reports no error; the next one says why.
        const qint64 written = file.write(bytes.data(), bytes.size());
        if (written < 0)
            throw cannotWrite(path, file.errorString());
        if (written == 0)
            throw cannotWrite(path, text::pick("dysk przyjął tylko część danych", "the disk took only part of the data"));
        bytes = bytes.sliced(written);
    }
}


// The error a test asked the next sync to fail with, or 0.
int injectedSyncError()
{
    return syncsBeforeFailure.load() > 0 && syncsBeforeFailure.fetch_sub(1) == 1 ? injectedError : 0;
}

// Waits until a written file's bytes are on the disk, not only in the system's cache; returns
// the system's error, or 0.
int syncFile(int fd)
{
    if (const int injected = injectedSyncError())
        return injected;
    return systemfile::syncData(fd) ? 0 : errno;
}

// A temporary still open: its descriptor, its own name and the path it is written for.
struct OpenTemporary {
    int fd;
    QString name;
    QString path;
};

// Closes a written file after its sync (syncError: how that failed, or 0); returns why either
// failed, or nothing. Some systems report a failed write only here.
QString closeSynced(QFile& file, const QString& path, int syncError)
{
    file.close();
    if (syncError != 0)
        return cannotWrite(path, systemfile::errorText(syncError)).message();
    if (file.error() != QFileDevice::NoError)
        return cannotWrite(path, file.errorString()).message();
    return {};
}

#ifdef Q_OS_LINUX
// From this many files on, a commit syncs the file systems they are on, once each, rather than
// each file: a sync of a file costs the disk a flush of its cache, and so does one of a whole
// file system. What else is waiting to be written on that file system goes to the disk too.
// Measured on a batch of 100 edits: 16% faster than syncing each file on four threads.
constexpr size_t manyFiles = 16;

// Whether a sync of a file system reports a file's failed write: Linux does from 5.8 on, and
// before that only a sync of the file itself says so.
bool fileSystemSyncReportsFailures()
{
    static const bool reports = [] {
        const QStringList parts = QSysInfo::kernelVersion().split('.');
        const int major = parts.value(0).toInt();
        const int minor = parts.value(1).toInt();
        return major > 5 || (major == 5 && minor >= 8);
    }();
    return reports;
}

// Syncs each file system that holds one of the files; returns the system's error, or 0. A
// failure to write any file there since the files were opened is reported here.
int syncFileSystems(const std::vector<OpenTemporary>& files)
{
    QSet<QString> folders; // the files of a folder share its file system
    QSet<dev_t> synced;
    for (const OpenTemporary& file : files) {
        const QString folder = file.name.left(file.name.lastIndexOf('/'));
        if (folders.contains(folder))
            continue;
        folders.insert(folder);
        struct stat status {};
        if (::fstat(file.fd, &status) != 0)
            return errno;
        if (synced.contains(status.st_dev))
            continue;
        if (::syncfs(file.fd) != 0)
            return errno;
        synced.insert(status.st_dev);
    }
    return 0;
}
#endif

void writeDocument(QFile& file, const QString& path, const LineDocument& doc)
{
    QByteArray pending; // grows to the chunk size for large documents only
    const auto flushPending = [&] {
        writeAll(file, path, pending);
        pending.resize(0);
    };
    doc.writeTo([&](QByteArrayView piece) {
        if (pending.size() + piece.size() > chunkSize)
            flushPending();
        if (piece.size() >= chunkSize)
            writeAll(file, path, piece);
        else
            pending.append(piece);
    });
    flushPending();
}

// Gives the file at target a second name, kept (a hard link, or a copy where links are not to
// be had), so that it can be put back.
bool keepFile(const QString& target, const QString& kept)
{
    return systemfile::link(target, kept) || QFile::copy(target, kept);
}

bool inside(const QString& path, const QString& folder)
{
    return path.compare(folder, pathCase()) == 0 || path.startsWith(folder + '/', pathCase());
}

QString canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

KeldorianError outsideRoot(const QString& path, const QString& reason)
{
    return KeldorianError(cannotWrite(path, reason).message() + ' '
                          + text::pick(QStringLiteral("Nic nie zapisano."), QStringLiteral("Nothing was written.")));
}

KeldorianError leadsOut(const QString& path, const QString& link)
{
    if (QFileInfo(link).fileName() == QFileInfo(path).fileName()) {
        return outsideRoot(path, text::pick(QStringLiteral("to dowiązanie prowadzące poza folder roboczy."),
                                            QStringLiteral("it is a link that leads out of the work folder.")));
    }
    return outsideRoot(path, text::pick(QStringLiteral("\"%1\" to dowiązanie prowadzące poza folder roboczy."),
                                        QStringLiteral("\"%1\" is a link that leads out of the work folder."))
                                 .arg(shown(link)));
}

} // namespace

FileCommit::FileCommit() = default;

FileCommit::FileCommit(const QString& root)
    : lock_(std::make_unique<WorkFolderLock>(root)), rootNamed_(QDir::cleanPath(QFileInfo(root).absoluteFilePath()))
{
    root_ = canonical(root);
    // A commit that a killed run left half done is finished or undone before anything is written.
    commitjournal::recover(root_);
}

FileCommit::~FileCommit()
{
    // Cut short between its renames (an exception nobody expects): the journal in the work folder
    // says what to undo, and the next run does it.
    if (journaled_)
        return;
    for (Staged& file : staged_) {
        file.file.reset();
        if (!file.temporary.isEmpty())
            QFile::remove(file.temporary);
        if (!file.kept.isEmpty())
            systemfile::remove(file.kept);
    }
    for (auto folder = created_.crbegin(); folder != created_.crend(); ++folder)
        QDir().rmdir(*folder);
}

bool FileCommit::isTemporary(const QString& fileName)
{
    return fileName.startsWith('.') && fileName.endsWith(temporarySuffix);
}

QString FileCommit::temporaryPattern()
{
    return QStringLiteral(".*") + temporarySuffix;
}

void FileCommit::failWriteForTesting(int nth, int errorCode)
{
    writesBeforeFailure = nth;
    injectedError = errorCode;
}

void FileCommit::failSyncForTesting(int nth, int errorCode)
{
    syncsBeforeFailure = nth;
    injectedError = errorCode;
}

void FileCommit::failRenameForTesting(int nth)
{
    renamesBeforeFailure = nth;
}

// The real path that path names inside the root, its missing folders made; throws when a
// link on the way leads out of the root or a folder on the way is none.
QString FileCommit::checkedTarget(const QString& path, std::filesystem::file_status& status)
{
    const QString given = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The root as the caller names it (perhaps through a link of its own), or as it really is.
    QString relative;
    if (inside(given, rootNamed_))
        relative = given.mid(rootNamed_.size() + 1);
    else if (inside(given, root_))
        relative = given.mid(root_.size() + 1);
    const QStringList parts = relative.split('/', Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.contains(QStringLiteral(".."))) {
        throw outsideRoot(path, text::pick(QStringLiteral("plik leży poza folderem roboczym \"%1\"."),
                                           QStringLiteral("it lies outside the work folder \"%1\"."))
                                    .arg(shown(root_)));
    }
    QString current = root_;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QString next = current + '/' + parts[i];
        // The files of a batch share their folders: each is looked at once.
        if (checked_.contains(next)) {
            current = next;
            continue;
        }
        std::error_code ignored;
        const auto status = std::filesystem::symlink_status(nativePath(next), ignored);
        if (std::filesystem::is_symlink(status)) {
            const QString real = canonical(next);
            if (real.isEmpty() || !inside(real, root_))
                throw leadsOut(path, next);
            if (!QFileInfo(real).isDir())
                throw cannotWrite(path, text::pick(QStringLiteral("\"%1\" nie jest folderem."),
                                                   QStringLiteral("\"%1\" is not a folder.")).arg(shown(next)));
            current = real;
            continue;
        }
        if (!std::filesystem::exists(status))
            makeFolders(next);
        else if (!std::filesystem::is_directory(status))
            throw cannotWrite(path, text::pick(QStringLiteral("\"%1\" nie jest folderem."),
                                               QStringLiteral("\"%1\" is not a folder.")).arg(shown(next)));
        checked_.insert(next);
        current = next;
    }
    const QString file = current + '/' + parts.last();
    std::error_code ignored;
    status = std::filesystem::symlink_status(nativePath(file), ignored);
    if (!std::filesystem::is_symlink(status))
        return file;
    // A link that stays inside is written through to its file, as without a root.
    const QString real = canonical(file);
    if (real.isEmpty() || !inside(real, root_))
        throw leadsOut(path, file);
    status = std::filesystem::symlink_status(nativePath(real), ignored);
    return real;
}

void FileCommit::makeFolders(const QString& folder)
{
    if (QDir().mkdir(folder)) {
        created_ << folder;
        return;
    }
    // Another run may have made it a moment ago.
    if (!QFileInfo(folder).isDir() || QFileInfo(folder).isSymLink()) {
        throw KeldorianError(text::pick(QStringLiteral("Nie można utworzyć folderu \"%1\"."),
                                        QStringLiteral("Cannot create folder \"%1\"."))
                                 .arg(shown(folder)));
    }
}

void FileCommit::clearStaleTemporaries(const QString& folder)
{
    if (cleared_.contains(folder))
        return;
    cleared_ << folder;
    // The lock is held: a temporary here is no other run's work in progress. The names are
    // looked at as they come: a folder may hold thousands of files.
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (files.hasNext()) {
        files.next();
        if (isTemporary(files.fileName()))
            systemfile::remove(files.filePath());
    }
}

void FileCommit::add(const QString& path, const LineDocument& doc)
{
    stage(path, [&](QFile& file) { writeDocument(file, path, doc); });
}

void FileCommit::add(const QString& path, const QByteArray& bytes)
{
    stage(path, [&](QFile& file) { writeAll(file, path, bytes); });
}

void FileCommit::stage(const QString& path, const std::function<void(QFile& file)>& write)
{
    using std::filesystem::perms;
    auto [target, status] = lock_ ? Target{} : finalTarget(path);
    if (lock_)
        target = checkedTarget(path, status);
    // One look-up, not a pass over every file staged before: a batch may stage thousands.
    const QString targetKey = pathCase() == Qt::CaseSensitive ? target : target.toCaseFolded();
    if (stagedTargets_.contains(targetKey))
        throw std::logic_error("FileCommit: " + path.toStdString() + " was added twice");
    const bool exists = std::filesystem::exists(status);
    if (exists && !std::filesystem::is_regular_file(status))
        throw cannotWrite(path, text::pick("to nie jest zwykły plik", "it is not a regular file"));
    if (exists && (status.permissions() & perms::owner_write) == perms::none)
        throw cannotWrite(path, text::pick("plik jest tylko do odczytu", "the file is read-only"));
    if (lock_)
        clearStaleTemporaries(QFileInfo(target).absolutePath());

    TemporaryFile file = openTemporary(path, target);
    const QString temporary = file->fileName();
    try {
        // A replaced file keeps who may read and write it.
        if (exists) {
            std::error_code ignored;
            std::filesystem::permissions(nativePath(temporary), status.permissions(), ignored);
        }
        write(*file);
    } catch (...) {
        file.reset();
        QFile::remove(temporary);
        throw;
    }
    staged_.append({path, target, temporary, {}, exists, std::move(file)});
    stagedTargets_.insert(targetKey);
    if (staged_.size() - synced_ == maxOpenTemporaries)
        syncOpenTemporaries();
}

// Syncs every temporary still open, all at once, and closes it; throws the first failure.
// Syncing them while others are written would be no faster: each sync holds up the writing.
void FileCommit::syncOpenTemporaries()
{
    std::vector<OpenTemporary> open;
    for (qsizetype i = synced_; i < staged_.size(); ++i)
        open.push_back({staged_[i].file->handle(), staged_[i].temporary, staged_[i].path});
    const qsizetype first = std::exchange(synced_, staged_.size());
    // The threads make only the system's calls; the files are closed here, whatever the syncs say.
    std::vector<int> errors(open.size(), 0);
#ifdef Q_OS_LINUX
    if (open.size() >= manyFiles && fileSystemSyncReportsFailures()) {
        const int error = syncFileSystems(open);
        for (int& each : errors) {
            const int injected = injectedSyncError();
            each = error != 0 ? error : injected;
        }
    } else
#endif
    {
        // A disk takes many files' syncs together: on a batch of 100 edits synced file by file,
        // 29% faster than one after the other.
        parallel::run(qsizetype(open.size()), [&](qsizetype i) { errors[size_t(i)] = syncFile(open[size_t(i)].fd); });
    }
    QString failure;
    for (size_t i = 0; i < open.size(); ++i) {
        Staged& file = staged_[first + qsizetype(i)];
        const QString closing = closeSynced(*file.file, file.path, errors[i]);
        file.file.reset();
        if (failure.isEmpty())
            failure = closing;
    }
    if (!failure.isEmpty())
        throw KeldorianError(failure);
}

QStringList FileCommit::commit()
{
    // Every file is on the disk before the first takes its place.
    syncOpenTemporaries();
    chooseKeptNames();
    // One file takes its place in one step, or stays as it was; several are listed in a journal,
    // so that a run killed between their renames is finished or undone by the next one.
    if (lock_ && staged_.size() > 1) {
        commitjournal::begin(root_, journalFiles());
        journaled_ = true;
    }
    QStringList written;
    for (int i = 0; i < staged_.size(); ++i) {
        const Staged& file = staged_[i];
        QString reason;
        if (renamesBeforeFailure > 0 && --renamesBeforeFailure == 0)
            reason = systemfile::errorText(EPERM);
        else if (file.existed && !keepFile(file.target, file.kept))
            reason = text::pick("nie można zachować poprzedniej wersji", "its old version cannot be kept");
        else
            reason = systemfile::replace(file.temporary, file.target);
        if (!reason.isEmpty())
            throw KeldorianError(putBack(cannotWrite(file.path, reason).message()));
        written << file.path;
    }
    // The replaced files go now. Where freeing a file's space waits for the disk (one that
    // discards freed blocks at once), the others go on several threads; elsewhere removing a
    // file takes less time than starting a thread. Measured on a batch of 100 edits: 14% faster.
    QElapsedTimer timer;
    qsizetype removed = 0;
    for (bool waitsForDisk = false; removed < staged_.size() && !waitsForDisk; ++removed) {
        if (staged_[removed].kept.isEmpty())
            continue;
        timer.start();
        systemfile::remove(staged_[removed].kept);
        waitsForDisk = timer.nsecsElapsed() > slowRemovalNs;
    }
    parallel::run(staged_.size() - removed, [this, removed](qsizetype i) {
        if (!staged_[removed + i].kept.isEmpty())
            systemfile::remove(staged_[removed + i].kept);
    });
    QSet<QString> folders;
    for (const Staged& file : std::as_const(staged_))
        folders.insert(QFileInfo(file.target).absolutePath());
    for (const QString& folder : std::as_const(folders))
        systemfile::syncFolder(folder);
    if (journaled_)
        commitjournal::end(root_);
    journaled_ = false;
    staged_.clear();
    stagedTargets_.clear();
    synced_ = 0;
    created_.clear();
    return written;
}

// Kept copies are named before the first rename, so that the journal can name them.
void FileCommit::chooseKeptNames()
{
    QSet<QString> taken;
    for (const Staged& file : std::as_const(staged_))
        taken.insert(file.temporary);
    for (Staged& file : staged_) {
        if (!file.existed)
            continue;
        const QFileInfo info(file.target);
        do
            file.kept = info.absolutePath() + '/' + temporaryName(info.fileName());
        while (taken.contains(file.kept) || systemfile::entryAt(file.kept) != systemfile::Entry::None);
        taken.insert(file.kept);
    }
}

QList<commitjournal::File> FileCommit::journalFiles() const
{
    QList<commitjournal::File> files;
    files.reserve(staged_.size());
    for (const Staged& file : staged_)
        files.append({file.target, file.temporary, file.kept});
    return files;
}

// Undoes the renames done so far after a failed one (whose message is failure) and returns the
// whole message. The temporaries and kept copies are then dealt with, by the undoing or, where
// a file could not be put back, by the next run, which the journal tells to try again.
QString FileCommit::putBack(QString failure)
{
    if (!failure.endsWith('.'))
        failure += '.';
    const QStringList lost = commitjournal::putBack(journalFiles());
    const bool journaled = std::exchange(journaled_, false);
    if (lost.isEmpty() && journaled)
        commitjournal::end(root_);
    // What is left on the disk is the user's, or the next run's (the journal says what to do).
    for (Staged& file : staged_) {
        file.kept.clear();
        if (lost.isEmpty() || journaled)
            file.temporary.clear();
    }
    if (lost.isEmpty()) {
        return failure + ' '
            + text::pick(QStringLiteral("Nic nie zmieniono: każdy plik jest taki jak przedtem."),
                         QStringLiteral("Nothing was changed: every file is as it was."));
    }
    QString message = failure + ' '
        + text::pick(QStringLiteral("Nie udało się przywrócić: %1."), QStringLiteral("Could not put back: %1."))
              .arg(lost.join(QStringLiteral(", ")));
    if (journaled) {
        message += ' ' + text::pick(QStringLiteral("Następny zapis do folderu roboczego spróbuje ponownie."),
                                    QStringLiteral("The next save into the work folder tries again."));
    }
    return message;
}
