/*
 * Plans the packing of a work folder and then runs the archiver on it. The plan is settled first
 * and throws on a bad request; after that a failure comes back as a Result, not an exception. A
 * start picks a temporary name, locks it, clears leftovers and launches the process, whose signals
 * lead through resultOfExit or failed to finish. temporaryPath_ and lock_ go together: while the
 * path is set, the file under it is this packing's to remove, and success or failure clears both.
 */
#include "core/mods/ModPacking.h"

#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/document/CommitJournal.h"
#include "core/document/WorkFolderLock.h"
#include "core/mods/ModArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <filesystem>
#include <system_error>

namespace {

// Keeps names outside the local code page whole on Windows by going through wide characters;
// elsewhere the path gets the bytes Qt itself uses for file names.
std::filesystem::path fileSystemPath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// A packing holds the lock of its temporary while 7-Zip writes it. The lock names the process
// that holds it, so a packing that was killed leaves a lock no one holds.
QString lockOf(const QString& temporary)
{
    return temporary + QStringLiteral(".lock");
}

// Does not wait: null means that the lock could not be taken. The caller owns what is returned,
// and destroying it releases the lock and removes the lock file.
std::unique_ptr<QLockFile> lockTemporary(const QString& temporary)
{
    auto lock = std::make_unique<QLockFile>(lockOf(temporary));
    // Held as long as its process lives, however long a packing takes.
    lock->setStaleLockTime(0);
    return lock->tryLock(0) ? std::move(lock) : nullptr;
}

// A name beside the archive that nothing uses, hidden and outside the mod
// lists' masks, so that an unfinished archive never passes for a mod.
QString temporaryNameBeside(const QString& archivePath)
{
    const QFileInfo archive(archivePath);
    for (;;) {
        // For "Foo.h5m" and the random number 0x1f this gives ".Foo.h5m.1f.tmp". It lies in the
        // archive's own folder so that the later rename does not have to cross file systems.
        const QString candidate = archive.dir().filePath(
            QStringLiteral(".%1.%2.tmp")
                .arg(archive.fileName(), QString::number(QRandomGenerator::global()->generate(), 16)));
        // The lock is looked for as well, since a packing takes it before the archiver has made
        // the temporary itself.
        if (!QFileInfo::exists(candidate) && !QFileInfo::exists(lockOf(candidate)))
            return candidate;
    }
}

// Clears what killed packings left in folder: the temporaries of the packer's own pattern, and
// their locks, that no running packing holds. One that another packing writes now stays.
void clearLeftTemporaries(const QString& folder, const QString& own)
{
    // Must match the names temporaryNameBeside makes: a 32-bit number in hex without padding has
    // one to eight digits. Change both together, or leftovers are no longer found.
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.h5m\\.[0-9a-f]{1,8}\\.tmp(\\.lock)?$"));
    const QDir dir(folder);
    QStringList temporaries;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (!pattern.match(name).hasMatch())
            continue;
        // A temporary and its lock lead to one entry: chopping the five characters of ".lock"
        // turns ".a.h5m.1f.tmp.lock" into ".a.h5m.1f.tmp". A lock left alone is thus cleared too.
        const QString temporary = dir.filePath(name.endsWith(QStringLiteral(".lock")) ? name.chopped(5) : name);
        if (temporary != own && !temporaries.contains(temporary))
            temporaries << temporary;
    }
    for (const QString& temporary : std::as_const(temporaries)) {
        // A lock that can be taken is no running packing's; let go, it removes its file too.
        if (const std::unique_ptr<QLockFile> lock = lockTemporary(temporary))
            QFile::remove(temporary);
    }
}

} // namespace

namespace modpacking {

PackPlan planPacking(const QString& targetFolder, const QString& modName, const QString& workFolder)
{
    modarchive::checkRequest(targetFolder, modName, workFolder);
    PackPlan plan;
    plan.archivePath = modarchive::archivePath(targetFolder, modName);
    plan.trees = modarchive::treesToPack(workFolder);
    if (plan.trees.isEmpty()) {
        throw KeldorianError(
            text::pick(QStringLiteral("W folderze roboczym \"%1\" nie ma folderów do spakowania (GameMechanics, "
                                      "MapObjects, Text...): nie ma czego spakować. Zapisz najpierw zmiany w edytorach."),
                       QStringLiteral("The work folder \"%1\" holds no folder to pack (GameMechanics, MapObjects, "
                                      "Text...): there is nothing to pack. Save changes in the editors first."))
                .arg(QDir::toNativeSeparators(workFolder)));
    }
    // A save killed half-way is finished or undone before its files are packed, as the next
    // save would do: a mod never holds half of one.
    if (QFileInfo::exists(QDir(workFolder).filePath(commitjournal::fileName()))) {
        // Lives only to the end of this block, so the lock is not held while the archiver runs
        // later.
        const WorkFolderLock recovered(workFolder);
    }
    // Listed after the recovery above, so the files checked are those it left.
    const QStringList unpackable = modarchive::unpackableFiles(modarchive::packedFiles(workFolder));
    if (!unpackable.isEmpty()) {
        constexpr int named = 8;
        // Keeps the message short: of 11 such files it names 8 and adds "and 3 more".
        QString list = unpackable.mid(0, named).join('\n');
        if (unpackable.size() > named) {
            list += '\n'
                + text::pick(QStringLiteral("i %1 innych"), QStringLiteral("and %1 more")).arg(unpackable.size() - named);
        }
        throw KeldorianError(
            text::pick(QStringLiteral("Folder roboczy \"%1\" zawiera coś, co nie jest zwykłym plikiem (potok, "
                                      "urządzenie lub gniazdo), a czego 7-Zip nie spakuje:\n%2\nUsuń to i spróbuj "
                                      "ponownie."),
                       QStringLiteral("The work folder \"%1\" holds what is not a regular file (a pipe, a device or "
                                      "a socket), which 7-Zip cannot pack:\n%2\nRemove it and try again."))
                .arg(QDir::toNativeSeparators(workFolder), list));
    }
    // Only words the message of a failure; an older archive is replaced whatever this says.
    plan.replaces = QFileInfo::exists(plan.archivePath);
    return plan;
}

} // namespace modpacking

ModPacking::ModPacking(const QString& archiver, const PackPlan& plan, QObject* parent)
    : QObject(parent), archiver_(archiver), plan_(plan)
{
    connect(&process_, &QProcess::finished, this,
            [this](int exitCode, QProcess::ExitStatus status) { finish(resultOfExit(exitCode, status)); });
    // A process that fails to start emits no finished signal, so that case is ended here. Other
    // errors are passed over: a crash also emits finished and is told there.
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        finish(failed(text::pick(QStringLiteral("Nie można uruchomić archiwizatora \"%1\": %2"),
                                 QStringLiteral("Cannot start the archiver \"%1\": %2"))
                          .arg(QDir::toNativeSeparators(archiver_), process_.errorString())));
    });
}

ModPacking::~ModPacking()
{
    if (isRunning()) {
        // Disconnected before the kill, or the wait below would deliver finished to an object
        // being destroyed.
        process_.disconnect(this);
        process_.kill();
        // The archiver has to be gone before its file is removed: Windows does not delete a file
        // that a process holds open.
        process_.waitForFinished();
    }
    if (!temporaryPath_.isEmpty())
        QFile::remove(temporaryPath_);
    lock_.reset();
}

void ModPacking::start()
{
    // Lets one object pack again. With no archiver the finished signal is emitted before start
    // returns, so connect to it first.
    done_ = false;
    if (archiver_.isEmpty()) {
#ifdef Q_OS_WIN
        finish(failed(text::pick(QStringLiteral("Nie znaleziono archiwizatora 7-Zip (7z.exe): umieść go obok "
                                                "programu albo zainstaluj 7-Zip (7-zip.org)."),
                                 QStringLiteral("The 7-Zip archiver (7z.exe) was not found: put it next to the "
                                                "program or install 7-Zip (7-zip.org)."))));
#else
        finish(failed(text::pick(QStringLiteral("Nie znaleziono archiwizatora 7-Zip (7z): umieść go obok programu "
                                                "albo zainstaluj (w Debianie pakiet p7zip-full)."),
                                 QStringLiteral("The 7-Zip archiver (7z) was not found: put it next to the program "
                                                "or install it (Debian package p7zip-full)."))));
#endif
        return;
    }
    temporaryPath_ = temporaryNameBeside(plan_.archivePath);
    // Without a lock (a folder that cannot be written) 7-Zip says what is wrong.
    lock_ = lockTemporary(temporaryPath_);
    // Runs once this packing has its own name, which is passed so that it is left out of the
    // clearing.
    clearLeftTemporaries(QFileInfo(plan_.archivePath).path(), temporaryPath_);
    process_.setProgram(archiver_);
    process_.setArguments(modarchive::arguments(temporaryPath_, plan_.trees));
    process_.start(QIODevice::ReadOnly);
}

ModPacking::Result ModPacking::run()
{
    start();
    // start may have ended the packing already. Otherwise this blocks the calling thread without a
    // time limit, and the finished signal delivered during the wait sets done_ and result_.
    if (!done_)
        process_.waitForFinished(-1);
    // Reached when the wait ended without either signal giving a result, so that the caller still
    // gets a Failed one.
    if (!done_) {
        finish(failed(text::pick(QStringLiteral("Archiwizator \"%1\" nie zakończył pracy: %2"),
                                 QStringLiteral("The archiver \"%1\" did not finish: %2"))
                          .arg(QDir::toNativeSeparators(archiver_), process_.errorString())));
    }
    return result_;
}

void ModPacking::finish(const Result& result)
{
    if (done_)
        return;
    // Set together with result_ before the signal, so that a slot already finds the packing ended;
    // the guard above lets one start report only once.
    done_ = true;
    result_ = result;
    emit finished(result);
}

// Cleans up and builds the Result but does not emit it: the callers hand it on to finish. The file
// goes before the lock, so no other packing can claim the name in between.
ModPacking::Result ModPacking::failed(const QString& message)
{
    if (!temporaryPath_.isEmpty())
        QFile::remove(temporaryPath_);
    temporaryPath_.clear();
    lock_.reset();
    QString told = message;
    if (plan_.replaces) {
        told += text::pick(QStringLiteral("\n\nDotychczasowe archiwum \"%1\" pozostało bez zmian."),
                           QStringLiteral("\n\nThe existing archive \"%1\" was kept as it was."))
                    .arg(QDir::toNativeSeparators(plan_.archivePath));
    }
    return {Outcome::Failed, plan_.archivePath, told};
}

QString ModPacking::moveIntoPlace()
{
    // One rename replaces the older archive, so there is always one whole archive.
    std::error_code error;
    // Unlike QFile::rename, this one replaces an existing file. The error_code form reports a
    // failure without throwing; temporaryPath_ then stays set, and failed removes the file.
    std::filesystem::rename(fileSystemPath(temporaryPath_), fileSystemPath(plan_.archivePath), error);
    if (error)
        return QString::fromLocal8Bit(error.message());
    temporaryPath_.clear();
    lock_.reset();
    return {};
}

ModPacking::Result ModPacking::resultOfExit(int exitCode, QProcess::ExitStatus status)
{
    // Tested first because the exit code means nothing after a crash.
    if (status == QProcess::CrashExit) {
        return failed(text::pick(QStringLiteral("Archiwizator \"%1\" przerwał pracę."),
                                 QStringLiteral("The archiver \"%1\" crashed."))
                          .arg(QDir::toNativeSeparators(archiver_)));
    }
    const QString report = modarchive::reportOf(process_.readAllStandardOutput(), process_.readAllStandardError());
    // 7-Zip ends with 1 for a warning (a file it could not read, say): the
    // archive is made all the same. Anything above is an error.
    if (exitCode > 1) {
        return failed(text::pick(QStringLiteral("Archiwizator 7-Zip zgłosił błąd (kod %1):\n%2"),
                                 QStringLiteral("7-Zip reported an error (exit code %1):\n%2"))
                          .arg(QString::number(exitCode), report));
    }
    // An exit code of 0 or 1 alone is not taken as proof: without this test the rename would fail
    // with a less clear reason.
    if (!QFileInfo(temporaryPath_).isFile()) {
        return failed(text::pick(QStringLiteral("Archiwizator zakończył pracę, ale archiwum \"%1\" nie powstało."),
                                 QStringLiteral("The archiver finished, but there is no archive \"%1\"."))
                          .arg(QDir::toNativeSeparators(plan_.archivePath)));
    }
    if (const QString reason = moveIntoPlace(); !reason.isEmpty()) {
        return failed(text::pick(QStringLiteral("Nie można zapisać archiwum \"%1\": %2"),
                                 QStringLiteral("Cannot write the archive \"%1\": %2"))
                          .arg(QDir::toNativeSeparators(plan_.archivePath), reason));
    }
    const QString shownPath = QDir::toNativeSeparators(plan_.archivePath);
    // The archive is already in its place here, so a warning changes only the outcome and the
    // message, and ok() is true. With code 0 the report is dropped.
    if (exitCode == 1) {
        return {Outcome::PackedWithWarning, plan_.archivePath,
                text::pick(QStringLiteral("Utworzono MOD \"%1\", ale 7-Zip zgłosił ostrzeżenie:\n%2"),
                           QStringLiteral("The MOD \"%1\" was created, but 7-Zip reported a warning:\n%2"))
                    .arg(shownPath, report)};
    }
    return {Outcome::Packed, plan_.archivePath,
            text::pick(QStringLiteral("Utworzono MOD:\n%1"), QStringLiteral("The MOD was created:\n%1")).arg(shownPath)};
}
