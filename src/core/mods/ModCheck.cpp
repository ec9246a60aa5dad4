#include "core/mods/ModCheck.h"

#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/database/GameIndex.h"
#include "core/database/References.h"
#include "core/document/LineDocument.h"
#include "core/document/WorkFolderLock.h"
#include "core/mods/Conflicts.h"
#include "core/mods/Differences.h"
#include "core/mods/ModArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <zlib.h>

#include <algorithm>
#include <optional>

namespace modcheck {
namespace {

using Severity = CheckFinding::Severity;

// Copies of equal size and checksum count as equal as the conflicts view counts them.
constexpr qint64 comparedBytes = Conflicts::comparedBytes;
// The broken references of one file listed one by one; any more are counted, so that a file of
// nothing but references costs a bounded list.
constexpr qsizetype maxBrokenReferences = 100;

// One file of the checked source, as the game would take it.
struct SourceFile {
    QString path;
    qint64 time = 0; // as GameMember::time
    bool epoch = false;
    qint64 size = 0;
    std::optional<quint32> crc; // the archive's; a folder's file is summed when it is compared
    std::optional<GameMember> member;             // an archive's, read even when the game ignores it
    std::optional<modarchive::PackedFile> packed; // a folder's file
};

QList<SourceFile> filesOf(const DiffSource& source)
{
    QList<SourceFile> out;
    if (source.index) {
        source.index->forEachPath([&out](const GamePath& path) {
            const GameMember& member = path.winner >= 0 ? path.members[path.winner] : path.members.first();
            out << SourceFile{member.entryName, member.time, member.epoch, member.size, member.crc, member, std::nullopt};
        });
        return out;
    }
    // A folder ships what packing it takes.
    for (const modarchive::PackedFile& file : modarchive::packedFiles(source.path))
        out << SourceFile{file.relative, file.time, false, file.size, std::nullopt, std::nullopt, file};
    return out;
}

// An object the game numbers: the root element of an .xdb with an ObjectRecordID.
struct NumberedObject {
    QString path;
    int line = 0;
    QByteArray key; // "Element ID"
    QByteArray id;
};

// The root element's number, looked for in the file's first lines only: the root element
// opens the file, after the XML declaration.
std::optional<NumberedObject> numberedObject(const QString& path, const QByteArray& bytes)
{
    static constexpr QByteArrayView attribute("ObjectRecordID=\"");
    const QByteArrayView head = QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), 1024));
    qsizetype start = 0;
    for (int line = 1; line <= 4 && start < head.size(); ++line) {
        qsizetype end = head.indexOf('\n', start);
        if (end < 0)
            end = head.size();
        const QByteArrayView text = head.sliced(start, end - start).trimmed();
        start = end + 1;
        if (!text.startsWith('<') || text.startsWith("<?") || text.startsWith("<!"))
            continue;
        // The first element is the root, numbered or not.
        const qsizetype at = text.indexOf(attribute);
        if (at < 0)
            return std::nullopt;
        const qsizetype valueStart = at + attribute.size();
        const qsizetype valueEnd = text.indexOf('"', valueStart);
        qsizetype nameEnd = 1;
        while (nameEnd < text.size() && text[nameEnd] != ' ' && text[nameEnd] != '\t' && text[nameEnd] != '>')
            ++nameEnd;
        if (valueEnd < 0)
            return std::nullopt;
        const QByteArray id = text.sliced(valueStart, valueEnd - valueStart).trimmed().toByteArray();
        if (id.isEmpty())
            return std::nullopt;
        return NumberedObject{path, line, text.sliced(1, nameEnd - 1).toByteArray() + ' ' + id, id};
    }
    return std::nullopt;
}

// The tree a numbered object is compared in: the game keeps each kind of object in a folder of
// its own ("GameMechanics/Creature"), which is read whole.
QString treeOf(const QString& path)
{
    const QStringList parts = path.split('/');
    return parts.size() > 2 ? parts.mid(0, 2).join('/') : QString();
}

class Checker {
public:
    Checker(const DiffSource& source, const DiffSource& game) : source_(source), game_(game) {}

    QList<CheckFinding> run()
    {
        const QList<SourceFile> files = filesOf(source_);
        for (const SourceFile& file : files)
            held_.insert(GameIndex::key(file.path));
        for (const SourceFile& file : files)
            checkFile(file);
        checkNumbers();
        std::stable_sort(findings_.begin(), findings_.end(), [](const CheckFinding& a, const CheckFinding& b) {
            if (a.severity != b.severity)
                return a.severity < b.severity;
            if (a.path != b.path)
                return a.path < b.path;
            return a.line < b.line;
        });
        return findings_;
    }

private:
    void add(Severity severity, const QString& path, int line, const QString& message)
    {
        findings_ << CheckFinding{severity, path, line, message};
    }

    std::optional<QByteArray> bytesOf(const SourceFile& file)
    {
        try {
            if (file.packed) {
                std::optional<QByteArray> bytes = modarchive::readPacked(*file.packed);
                if (!bytes) {
                    add(Severity::Error, file.path, 0,
                        text::pick(QStringLiteral("nie da się odczytać pliku (nie jest zwykłym plikiem albo jest za duży)"),
                                   QStringLiteral("the file cannot be read (not a regular file, or too large)")));
                }
                return bytes;
            }
            return source_.index->read(*file.member);
        } catch (const KeldorianError& failure) {
            add(Severity::Error, file.path, 0, failure.message());
            return std::nullopt;
        }
    }

    void checkFile(const SourceFile& file)
    {
        const QString suffix = QFileInfo(file.path).suffix().toLower();
        const bool xdb = suffix == QLatin1String("xdb");
        const bool txt = suffix == QLatin1String("txt");
        const std::optional<GamePath> beneath = game_.index->find(file.path);
        const GameMember* gameCopy = beneath ? beneath->winning() : nullptr;
        const bool sameSize = gameCopy && gameCopy->size == file.size;
        // Only the texts are read whole whatever their size; another file is read only to be
        // compared, and one that cannot be is simply not noted.
        std::optional<QByteArray> bytes;
        if (xdb || txt) {
            bytes = bytesOf(file);
            if (!bytes)
                return;
        }
        if (xdb) {
            checkReferences(file.path, *bytes);
            if (std::optional<NumberedObject> object = numberedObject(file.path, *bytes))
                numbered_ << *object;
            QStringList unreadable;
            differences::entriesOf(file.path, *bytes, &unreadable);
            for (const QString& why : std::as_const(unreadable)) {
                add(Severity::Error, file.path, 0,
                    text::pick(QStringLiteral("edytor nie odczyta tego pliku: %1"),
                               QStringLiteral("the editor cannot read this file back: %1"))
                        .arg(why));
            }
        }
        if (txt && !gameReadsText(*bytes)) {
            add(Severity::Error, file.path, 0,
                text::pick(QStringLiteral("tekst bez znacznika UTF-16 (FF FE), który nie jest też UTF-8: gra pokaże go pusty"),
                           QStringLiteral("a text without the UTF-16 mark (FF FE) that is not UTF-8 either: the game shows it empty")));
        }
        if (!gameCopy) {
            if (file.epoch) {
                add(Severity::Warning, file.path, 0,
                    text::pick(QStringLiteral("data wpisu 1980-01-01 lub wcześniejsza: gra pominie ten plik"),
                               QStringLiteral("entry dated 1980-01-01 or earlier: the game ignores this file")));
            }
            return;
        }
        if (sameSize && identical(file, bytes, *gameCopy)) {
            add(Severity::Note, file.path, 0,
                text::pick(QStringLiteral("identyczny z kopią gry w %1: mod nie musi go zawierać"),
                           QStringLiteral("identical to the game's copy in %1: the mod need not ship it"))
                    .arg(archiveName(*gameCopy)));
            findings_.last().identicalCopy = true;
            return;
        }
        // The newest entry date wins; a copy dated at the zip epoch the game ignores.
        if (file.epoch) {
            add(Severity::Warning, file.path, 0,
                text::pick(QStringLiteral("data wpisu 1980-01-01 lub wcześniejsza: gra pominie tę kopię na rzecz %1"),
                           QStringLiteral("entry dated 1980-01-01 or earlier: the game ignores this copy for %1"))
                    .arg(archiveName(*gameCopy)));
        } else if (file.time < gameCopy->time) {
            add(Severity::Warning, file.path, 0,
                text::pick(QStringLiteral("przegrywa z %1 (%2), którego data jest nowsza"),
                           QStringLiteral("loses to %1 (%2), whose entry date is newer"))
                    .arg(archiveName(*gameCopy), text::date(gameCopy->date())));
        } else if (file.time == gameCopy->time) {
            add(Severity::Warning, file.path, 0,
                text::pick(QStringLiteral("ta sama data co w %1 (%2): wybór gry nie jest pewny"),
                           QStringLiteral("same entry date as %1 (%2): the game's pick is not reliable"))
                    .arg(archiveName(*gameCopy), text::date(gameCopy->date())));
        }
    }

    void sameNumber(const NumberedObject& object, const QString& other)
    {
        add(Severity::Error, object.path, object.line,
            text::pick(QStringLiteral("ObjectRecordID %1 ma też %2: gra zatrzyma się przy starcie"),
                       QStringLiteral("ObjectRecordID %1 is also that of %2: the game stops at start"))
                .arg(QString::fromUtf8(object.id), other));
    }

    // Two objects of one kind and number, one of them the source's: each of the source's own
    // against another of the source, then against one of the game's in its tree that the
    // source leaves as they are. One finding of each for an object, however many share its
    // number.
    void checkNumbers()
    {
        if (numbered_.isEmpty())
            return;
        QHash<QByteArray, QList<qsizetype>> byKey;
        QSet<QString> trees;
        for (qsizetype i = 0; i < numbered_.size(); ++i) {
            byKey[numbered_[i].key] << i;
            trees.insert(treeOf(numbered_[i].path));
        }
        for (const QList<qsizetype>& same : std::as_const(byKey)) {
            for (qsizetype k = 0; same.size() > 1 && k < same.size(); ++k)
                sameNumber(numbered_[same[k]], text::escaped(numbered_[same[k == 0 ? 1 : 0]].path));
        }
        trees.remove(QString());
        for (const QString& tree : std::as_const(trees)) {
            game_.index->forEachPathUnder(tree, [&](const GamePath& path) {
                const GameMember* member = path.winning();
                if (!member || held_.contains(GameIndex::key(member->entryName))
                    || !member->entryName.endsWith(QLatin1String(".xdb"), Qt::CaseInsensitive))
                    return;
                std::optional<NumberedObject> object;
                try {
                    object = numberedObject(member->entryName, game_.index->read(*member));
                } catch (const KeldorianError&) {
                    return; // a file the game cannot read numbers nothing
                }
                if (!object)
                    return;
                const auto found = byKey.find(object->key);
                if (found == byKey.end())
                    return;
                for (const qsizetype i : std::as_const(*found)) {
                    sameNumber(numbered_[i], QStringLiteral("%1 (%2)").arg(text::escaped(member->entryName),
                                                                          archiveName(*member)));
                }
                byKey.erase(found); // said once for each of the source's objects
            });
        }
    }

    QString archiveName(const GameMember& member) const
    {
        return text::escaped(game_.index->archives().at(member.archive).name);
    }

    // bytes: the file's, when they were read already.
    bool identical(const SourceFile& file, std::optional<QByteArray> bytes, const GameMember& gameCopy) const
    {
        try {
            if (!file.crc || gameCopy.size <= comparedBytes) {
                if (!bytes)
                    bytes = file.packed ? modarchive::readPacked(*file.packed) : source_.index->read(*file.member);
                if (!bytes)
                    return false;
            }
            const quint32 crc = file.crc ? *file.crc
                                         : quint32(crc32(crc32(0L, Z_NULL, 0),
                                                         reinterpret_cast<const Bytef*>(bytes->constData()), uInt(bytes->size())));
            if (crc != gameCopy.crc)
                return false;
            if (gameCopy.size > comparedBytes)
                return true;
            return game_.index->read(gameCopy) == *bytes;
        } catch (const KeldorianError&) {
            return false;
        }
    }

    // Every href of the file, line by line.
    void checkReferences(const QString& path, const QByteArray& bytes)
    {
        int line = 1;
        qsizetype counted = 0;
        qsizetype broken = 0;
        references::forEachHref(bytes, [&](qsizetype at, const QString& href) {
            line += int(QByteArrayView(bytes).sliced(counted, at - counted).count('\n'));
            counted = at;
            const QString target = references::resolve(path, href);
            if (target.isEmpty() || held_.contains(GameIndex::key(target)))
                return;
            const std::optional<GamePath> found = game_.index->find(target);
            if (found && found->winning())
                return;
            if (++broken > maxBrokenReferences)
                return;
            add(Severity::Error, path, line,
                text::pick(QStringLiteral("odwołanie \"%1\" do pliku, którego nie ma ani gra, ani mod"),
                           QStringLiteral("reference \"%1\" to a file neither the game nor the mod holds"))
                    .arg(text::escaped(href)));
        });
        if (broken > maxBrokenReferences) {
            add(Severity::Error, path, 0,
                text::pick(QStringLiteral("i %1 innych odwołań do plików, których nie ma"),
                           QStringLiteral("and %1 more references to files no one holds"))
                    .arg(broken - maxBrokenReferences));
        }
    }

    const DiffSource& source_;
    const DiffSource& game_;
    QSet<QString> held_; // the source's paths, by key
    QList<CheckFinding> findings_;
    QList<NumberedObject> numbered_;
};

// Why the file at relative in workFolder (absolute, ending with "/") may not be removed: a path
// that leaves the folder, a link on the way or at its end, or no regular file; empty when it may.
QString whyNotRemovable(const QString& workFolder, const QString& relative)
{
    const QStringList parts = relative.split('/');
    const bool plain = !relative.isEmpty() && !QDir::isAbsolutePath(relative) && !relative.contains('\\')
                       && std::none_of(parts.cbegin(), parts.cend(), [](const QString& part) {
                              return part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")
                                     || part.contains(':');
                          });
    if (!plain)
        return text::pick(QStringLiteral("ścieżka wychodzi poza folder roboczy"),
                          QStringLiteral("the path leaves the work folder"));
    // Each folder on the way is looked at itself: a link could lead anywhere.
    QString at = workFolder;
    for (const QString& part : parts) {
        at += part;
        const QFileInfo info(at);
        if (info.isSymLink() || info.isJunction())
            return text::pick(QStringLiteral("to dowiązanie (lub leży za dowiązaniem), nie plik folderu roboczego"),
                              QStringLiteral("a link (or reached through one), not a file of the work folder"));
        at += '/';
    }
    const QFileInfo file(workFolder + relative);
    if (!file.isFile())
        return text::pick(QStringLiteral("nie jest zwykłym plikiem"), QStringLiteral("not a regular file"));
    const QString root = QFileInfo(workFolder).canonicalFilePath();
    if (root.isEmpty() || !file.canonicalFilePath().startsWith(root + '/'))
        return text::pick(QStringLiteral("ścieżka wychodzi poza folder roboczy"),
                          QStringLiteral("the path leaves the work folder"));
    return {};
}

// Why the file at path is not just the game's copy at relative; empty when it is.
QString whyNotIdentical(const GameIndex& played, const QString& path, const QString& relative)
{
    const std::optional<GamePath> beneath = played.find(relative);
    const GameMember* gameCopy = beneath ? beneath->winning() : nullptr;
    if (!gameCopy)
        return text::pick(QStringLiteral("gra nie ma tego pliku"), QStringLiteral("the game does not hold this file"));
    const QString differs = text::pick(QStringLiteral("różni się od kopii gry"), QStringLiteral("differs from the game's copy"));
    if (QFileInfo(path).size() != gameCopy->size)
        return differs;
    try {
        if (LineDocument::readFile(path) != played.read(*gameCopy))
            return differs;
    } catch (const KeldorianError& failure) {
        return failure.message();
    }
    return {};
}

} // namespace

QStringList identicalCopies(const QList<CheckFinding>& findings)
{
    QStringList out;
    for (const CheckFinding& finding : findings) {
        if (finding.identicalCopy)
            out << finding.path;
    }
    return out;
}

CopyRemoval removeIdenticalCopies(const GameIndex& played, const QString& workFolder, const QStringList& paths,
                                  int waitMs)
{
    const QString folder = QDir(workFolder).absolutePath() + '/';
    const WorkFolderLock lock(folder, waitMs);
    CopyRemoval out;
    for (const QString& relative : paths) {
        QString why = whyNotRemovable(folder, relative);
        if (why.isEmpty())
            why = whyNotIdentical(played, folder + relative, relative);
        if (why.isEmpty()) {
            QFile file(folder + relative);
            if (file.remove()) {
                out.removed << relative;
                // A folder left empty would be packed as an empty entry; rmpath stops at the
                // first folder that still holds something, and never above the work folder.
                const QString parent = QFileInfo(relative).path();
                if (parent != QLatin1String("."))
                    QDir(folder).rmpath(parent);
                continue;
            }
            why = file.errorString();
        }
        out.kept << QStringLiteral("%1: %2").arg(text::escaped(relative), why);
    }
    return out;
}

bool gameReadsText(const QByteArrayView bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return true;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    Q_UNUSED(decoded);
    return !decoder.hasError();
}

QList<CheckFinding> check(const std::shared_ptr<const GameIndex>& played, const DiffSource& source)
{
    const DiffSource game = differences::gameBeneath(played, source.path);
    return Checker(source, game).run();
}

QString severityName(CheckFinding::Severity severity)
{
    switch (severity) {
    case Severity::Error:
        return text::pick(QStringLiteral("błąd"), QStringLiteral("error"));
    case Severity::Warning:
        return text::pick(QStringLiteral("ostrzeżenie"), QStringLiteral("warning"));
    case Severity::Note:
        break;
    }
    return text::pick(QStringLiteral("uwaga"), QStringLiteral("note"));
}

qsizetype count(const QList<CheckFinding>& findings, CheckFinding::Severity severity)
{
    return std::count_if(findings.cbegin(), findings.cend(),
                         [severity](const CheckFinding& finding) { return finding.severity == severity; });
}

} // namespace modcheck
