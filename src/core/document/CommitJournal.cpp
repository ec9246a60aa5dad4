/*
 * Records a commit of several files as a small JSON document and, after a cut, works out from the
 * names on the disk whether to finish or undo it. begin() writes the journal before the first
 * rename and end() removes it; recover() reads it back, checks each path in it before touching a
 * file, and then either drops the kept copies or calls putBack(). No state is held in memory
 * between calls: the journal and the presence of the temporaries and kept copies are all there is
 * to go by. The steps can therefore be repeated after another cut.
 */
#include "core/document/CommitJournal.h"

#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/document/FileCommit.h"
#include "core/document/SystemFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>

#include <algorithm>

namespace commitjournal {

namespace {

// Far more than the journal of any batch of the game's files takes; a larger file is none of ours.
constexpr qint64 maxJournalBytes = 64 * 1024 * 1024;
// readJournal() refuses any other number, so a change to the entries' layout needs a new one here.
constexpr int journalVersion = 1;

QString journalPath(const QString& workFolder)
{
    return workFolder + '/' + fileName();
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Anything under the name counts, a folder or a link as well as a regular file.
bool present(const QString& path)
{
    return systemfile::entryAt(path) != systemfile::Entry::None;
}

// The journal's name for a file beside a target: a temporary, with no folder.
bool isTemporaryName(const QString& name)
{
    return FileCommit::isTemporary(name) && !name.contains('/') && !name.contains('\\');
}

// A relative path that stays inside the folder it is taken from.
bool isInsidePath(const QString& relative)
{
    // Splitting "/a", "a//b" or "a/" gives an empty part, so a leading, doubled or trailing slash
    // is refused along with "." and "..".
    const QStringList parts = relative.split('/');
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || parts.contains(QString())
        || parts.contains(QStringLiteral(".")) || parts.contains(QStringLiteral("..")))
        return false;
#ifdef Q_OS_WIN
    // Here a backslash separates folders too, and a colon can name a drive or a stream of a file,
    // so the split at '/' alone would miss them.
    if (relative.contains('\\') || relative.contains(':'))
        return false;
#endif
    return true;
}

// Returns the error for the caller to throw. The reason stands as a sentence within the message,
// so it must bring its own full stop. The three texts go in with one arg() call, so a "%1" inside
// a path is not taken for a place to fill.
KeldorianError unusableJournal(const QString& workFolder, const QString& reason)
{
    return KeldorianError(
        text::pick(QStringLiteral("Wcześniejszy zapis do folderu roboczego \"%1\" został przerwany, a jego dziennika "
                                  "\"%2\" nie można użyć: %3 Nic nie zapisano, a pliki tego zapisu pozostawiono bez "
                                  "zmian; sprawdź je i usuń \"%2\", aby zapisywać dalej."),
                   QStringLiteral("An earlier save into the work folder \"%1\" was cut short, and its journal \"%2\" "
                                  "cannot be used: %3 Nothing was written, and the files of that save were left as "
                                  "they are; check them and remove \"%2\" to save again."))
            .arg(shown(workFolder), shown(journalPath(workFolder)), reason));
}

KeldorianError damagedJournal(const QString& workFolder, const QString& detail)
{
    return unusableJournal(workFolder, text::pick(QStringLiteral("jest niepełny lub uszkodzony (%1)."),
                                                 QStringLiteral("it is incomplete or damaged (%1)."))
                                          .arg(detail));
}

// A file the journal names, by its absolute paths. The journal holds real paths, so every folder on the
// way must be a folder, no link, and no name of the file may be a link: nothing that is done
// with it can reach out of the work folder.
File confined(const QString& workFolder, const QJsonValue& value)
{
    // A value that is no object becomes an empty one, which the check for the three names then
    // refuses.
    const QJsonObject entry = value.toObject();
    if (!entry.value(QLatin1String("target")).isString() || !entry.value(QLatin1String("temporary")).isString()
        || !entry.value(QLatin1String("kept")).isString())
        throw damagedJournal(workFolder, QStringLiteral("a file without its names"));
    const QString target = entry.value(QLatin1String("target")).toString();
    const QString temporary = entry.value(QLatin1String("temporary")).toString();
    const QString kept = entry.value(QLatin1String("kept")).toString();
    // An empty kept name is valid: it marks a file that did not exist before the commit. An empty
    // temporary is not.
    const bool besideTarget = isTemporaryName(temporary) && (kept.isEmpty() || isTemporaryName(kept));
    if (!isInsidePath(target) || !besideTarget) {
        // Names the first of the three that failed its check, in the order they were tested.
        const QString named = !isInsidePath(target) ? target : !isTemporaryName(temporary) ? temporary : kept;
        throw unusableJournal(workFolder,
                             text::pick(QStringLiteral("wskazuje plik spoza folderu roboczego albo taki, który nie "
                                                       "jest plikiem tymczasowym zapisu (\"%1\")."),
                                        QStringLiteral("it names a file outside the work folder, or one that is no "
                                                       "temporary of a save (\"%1\")."))
                                 .arg(shown(named)));
    }
    QString folder = workFolder;
    const QStringList parts = target.split('/');
    // Only the folders are looked at: for "a/b/c.xml" these are "a" and "a/b". Each is checked
    // before the one below it, since a link higher up would already lead the deeper look-up
    // elsewhere.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        folder += '/' + parts[i];
        const systemfile::Entry found = systemfile::entryAt(folder);
        if (found == systemfile::Entry::None)
            break; // nothing of this file is left to deal with
        if (found != systemfile::Entry::Folder) {
            throw unusableJournal(workFolder,
                                 text::pick(QStringLiteral("\"%1\" nie jest już folderem (jest na przykład dowiązaniem)."),
                                            QStringLiteral("\"%1\" is no longer a folder (a link, say)."))
                                     .arg(shown(folder)));
        }
    }
    const QString beside = QFileInfo(workFolder + '/' + target).path() + '/';
    // kept must stay empty for a new file; with the folder put before it, it would name the folder
    // itself and putBack() would take the file for a replaced one.
    const File file{workFolder + '/' + target, beside + temporary, kept.isEmpty() ? QString() : beside + kept};
    for (const QString& name : {file.target, file.temporary, file.kept}) {
        if (!name.isEmpty() && systemfile::entryAt(name) == systemfile::Entry::Link) {
            throw unusableJournal(workFolder, text::pick(QStringLiteral("\"%1\" jest dowiązaniem."),
                                                        QStringLiteral("\"%1\" is a link."))
                                                 .arg(shown(name)));
        }
    }
    return file;
}

QList<File> readJournal(const QString& workFolder)
{
    const QString path = journalPath(workFolder);
    // A link or a folder under the journal's name is refused before anything is opened through it.
    if (systemfile::entryAt(path) != systemfile::Entry::File)
        throw unusableJournal(workFolder, text::pick("to nie jest zwykły plik.", "it is not a regular file."));
    QFile journal(path);
    if (!journal.open(QIODevice::ReadOnly))
        throw unusableJournal(workFolder, journal.errorString() + '.');
    // begin() keeps to the same limit, so a journal it wrote is not refused for its size.
    if (journal.size() > maxJournalBytes)
        throw unusableJournal(workFolder, text::pick("jest za duży.", "it is too large."));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(journal.read(maxJournalBytes), &error);
    // Reading from a document that failed to parse gives an empty object and an undefined value,
    // so this may come before the check for null.
    const QJsonValue files = document.object().value(QLatin1String("files"));
    if (document.isNull())
        throw damagedJournal(workFolder, error.errorString());
    // A missing version, or one that is no number, reads as 0 and is refused too.
    if (document.object().value(QLatin1String("version")).toInt() != journalVersion || !files.isArray())
        throw damagedJournal(workFolder, QStringLiteral("no list of files"));
    QList<File> read;
    // The first bad entry throws, so the caller gets the whole list or none of it, and no file has
    // been touched by then.
    for (const QJsonValue& entry : files.toArray())
        read << confined(workFolder, entry);
    return read;
}

// Renames and removals change the folder's entries, not the files' bytes, so it is the folder that
// must reach the disk. Targets that share a folder cost one sync.
void syncFoldersOf(const QList<File>& files)
{
    QSet<QString> folders;
    for (const File& file : files)
        folders.insert(QFileInfo(file.target).path());
    for (const QString& folder : std::as_const(folders))
        systemfile::syncFolder(folder);
}

} // namespace

QString fileName()
{
    // It does not end in the temporaries' suffix, so clearing stale temporaries from the work
    // folder passes over it.
    return QStringLiteral(".keldorian.journal");
}

void begin(const QString& workFolder, const QList<File>& files)
{
    const QString path = journalPath(workFolder);
    const QString cannotWrite = text::pick(QStringLiteral("Nie można zapisać pliku \"%1\": %2 Nic nie zapisano."),
                                           QStringLiteral("Cannot create file \"%1\": %2 Nothing was written."));
    // Never over the journal of a commit that is still to be finished or undone.
    if (present(path))
        throw KeldorianError(cannotWrite.arg(shown(path), text::pick("plik już istnieje.", "the file exists.")));
    // A journal that a killed run was still writing, under its unfinished name.
    const QDir folder(workFolder);
    // QSaveFile adds a dot and random characters to the final name while it writes; the pattern
    // needs that second dot, so it does not match the journal itself.
    for (const QString& name : folder.entryList({fileName() + ".*"}, QDir::Files | QDir::Hidden | QDir::System))
        systemfile::remove(folder.filePath(name));
    QJsonArray entries;
    for (const File& file : files) {
        // The target must begin with workFolder and a slash, and workFolder must have no slash at
        // its end: with "/w", "/w/a/b.xml" is stored as "a/b.xml". The other two are stored as
        // bare names, since confined() looks for them beside the target.
        entries.append(QJsonObject{{QStringLiteral("target"), file.target.mid(workFolder.size() + 1)},
                                   {QStringLiteral("temporary"), QFileInfo(file.temporary).fileName()},
                                   {QStringLiteral("kept"), QFileInfo(file.kept).fileName()}});
    }
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{QStringLiteral("version"), journalVersion}, {QStringLiteral("files"), entries}})
            .toJson(QJsonDocument::Compact);
    // Checked before the file is opened, as readJournal() would refuse a larger journal and the
    // commit could then be neither finished nor undone.
    if (bytes.size() > maxJournalBytes) {
        throw KeldorianError(cannotWrite.arg(shown(path), text::pick("za wiele plików naraz.",
                                                                     "too many files at once.")));
    }
    // Written whole under another name and synced before it takes its own: a journal is never
    // seen half written.
    QSaveFile journal(path);
    if (!journal.open(QIODevice::WriteOnly) || journal.write(bytes) != bytes.size() || !journal.commit())
        throw KeldorianError(cannotWrite.arg(shown(path), journal.errorString() + '.'));
    // The journal's own name must be on the disk before the caller's first rename; otherwise a
    // power cut could leave renamed files and nothing that lists them.
    systemfile::syncFolder(workFolder);
}

void end(const QString& workFolder)
{
    // A journal that stays is found with nothing left to do.
    systemfile::remove(journalPath(workFolder));
}

// Works on every file of the commit, whichever state it had reached, and can run again on files
// already put back. A file whose kept copy is gone needs nothing more: either it was never
// replaced, or an earlier run has restored it. One failure does not stop the others; it only adds
// a line to the result.
QStringList putBack(const QList<File>& files)
{
    QStringList lost;
    for (const File& file : files) {
        // The rename moves the temporary away, so its absence is the sign that the new version is
        // at the target.
        const bool renamed = !present(file.temporary);
        if (file.kept.isEmpty()) {
            // While the temporary is still there, a file at the target did not come from this
            // commit and is left alone. A target already gone counts as undone.
            if (renamed && present(file.target) && !systemfile::remove(file.target)) {
                lost << text::pick(QStringLiteral("\"%1\" (nowy plik, którego nie można usunąć)"),
                                   QStringLiteral("\"%1\" (a new file that cannot be removed)"))
                            .arg(shown(file.target));
            }
        } else if (present(file.kept)) {
            if (!renamed) {
                // Had the rename not happened, moving the kept copy back would gain nothing;
                // dropping the extra name is enough.
                systemfile::remove(file.kept); // a second name of what the target still holds
            } else if (!systemfile::replace(file.kept, file.target).isEmpty()) {
                lost << text::pick(QStringLiteral("\"%1\" (poprzednia treść jest w \"%2\")"),
                                   QStringLiteral("\"%1\" (its old content is in \"%2\")"))
                            .arg(shown(file.target), shown(file.kept));
            }
        }
    }
    // The temporaries say which files were not renamed: they go only once nothing else is left.
    if (lost.isEmpty()) {
        // Were the temporaries removed while a file is still lost, recover() would find none, take
        // the commit for finished and delete the kept copy, the only one with the old content.
        for (const File& file : files)
            systemfile::remove(file.temporary);
    }
    syncFoldersOf(files);
    return lost;
}

void recover(const QString& workFolder)
{
    // The usual case: no journal, so one look at the disk is all it costs.
    if (!present(journalPath(workFolder)))
        return;
    // Throws before the first change, so an unusable journal leaves every file as it was found.
    const QList<File> files = readJournal(workFolder);
    // One temporary left is enough to undo the whole commit: with three files listed and the third
    // still waiting, the first two get their old versions back. None left means finished, and so
    // does an empty list. An undo cut short after its last temporary went also lands here,
    // harmlessly, as its kept copies are already gone.
    const bool allRenamed = std::none_of(files.cbegin(), files.cend(), [](const File& file) {
        return present(file.temporary);
    });
    if (allRenamed) {
        // Only the old versions were still to go.
        for (const File& file : files) {
            if (!file.kept.isEmpty())
                systemfile::remove(file.kept);
        }
    } else if (const QStringList lost = putBack(files); !lost.isEmpty()) {
        // Throwing skips end() below, so the journal stays and the next call finds the same list.
        throw KeldorianError(
            text::pick(QStringLiteral("Wcześniejszy zapis do folderu roboczego \"%1\" został przerwany, a nie udało "
                                      "się przywrócić: %2. Nic nie zapisano; następny zapis spróbuje ponownie."),
                       QStringLiteral("An earlier save into the work folder \"%1\" was cut short, and this could not "
                                      "be put back: %2. Nothing was written; the next save tries again."))
                .arg(shown(workFolder), lost.join(QStringLiteral(", "))));
    }
    // Last of all: until the journal is gone, a cut in the steps above just makes the next run
    // repeat them.
    end(workFolder);
}

} // namespace commitjournal
