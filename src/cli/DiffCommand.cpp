#include "cli/DiffCommand.h"

#include "cli/CommandRun.h"
#include "cli/EditScript.h"
#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/database/Database.h"
#include "core/editors/Kinds.h"
#include "core/mods/Differences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace diffreport {
namespace {

using Change = FileDifference::Change;

// A word as batch reads it back: in double quotes, with \" and \\, when it is empty or holds
// a blank or a quote. A live line takes only names that need no escape (text::needsEscape).
QByteArray batchWord(const QByteArray& value)
{
    const bool plain = !value.isEmpty() && !value.contains(' ') && !value.contains('\t') && !value.contains('"')
                       && !value.contains('\\');
    if (plain)
        return value;
    QByteArray quoted = value;
    quoted.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + quoted + '"';
}

// A name or value as the reports show it, always on one line: as batch's word where it needs no
// escape, else escaped and in double quotes.
QByteArray shownWord(const QString& value)
{
    const QString escaped = text::escaped(value);
    if (!value.isEmpty() && escaped == value && !value.contains(' ') && !value.contains('"'))
        return value.toUtf8();
    return '"' + QString(escaped).replace('"', QStringLiteral("\\\"")).toUtf8() + '"';
}

QByteArray shownWord(const QByteArray& value)
{
    return shownWord(QString::fromUtf8(value));
}

// Whether batch reads value back byte for byte from a line: UTF-8 with no control character.
bool carriedSafely(const QByteArray& value)
{
    const QString decoded = QString::fromUtf8(value);
    return decoded.toUtf8() == value && !text::needsEscape(decoded);
}

QByteArray shown(const std::optional<QByteArray>& value)
{
    return value ? shownWord(*value) : QByteArray("(none)");
}

QByteArray entryOf(const FileDifference& file)
{
    return file.kind->name.toUtf8() + ' ' + shownWord(file.entry);
}

QByteArray pathOf(const FileDifference& file)
{
    return shownWord(file.path);
}

// "KIND NAME KEY: OLD -> NEW", as text prints a field change and batch comments on one.
QByteArray fieldLine(const FileDifference& file, const FieldChange& change)
{
    return entryOf(file) + ' ' + change.key.toUtf8() + ": " + shown(change.before) + " -> " + shown(change.after);
}

QByteArray listLine(const FileDifference& file, const ListChange& change)
{
    return entryOf(file) + ' ' + change.list.toUtf8() + (change.added ? ": + " : ": - ") + shownWord(change.entry);
}

const char* changeName(Change change)
{
    switch (change) {
    case Change::Fields:
        return "fields";
    case Change::Lines:
        return "changed";
    case Change::Binary:
        return "binary";
    case Change::Replaced:
        return "replaced";
    case Change::Added:
        return "added";
    case Change::Missing:
        return "missing";
    }
    return "";
}

QString actionOf(const ListChange& change)
{
    // The action's name is the list's name less its last letter: an entry added to a list called
    // spells gives add-spell, a removed one remove-spell.
    return (change.added ? QStringLiteral("add-") : QStringLiteral("remove-")) + change.list.chopped(1);
}

// What an action takes: the entry as added, only its identifier when removed.
QByteArray actionValue(const ListChange& change)
{
    const qsizetype colon = change.entry.indexOf(':');
    return change.added || colon < 0 ? change.entry : change.entry.left(colon);
}

// Why batch refuses a value, in the words of the check that refuses it: their first clause,
// since the list of what the key takes would fill the comment.
QString reasonOf(const KeldorianError& failure)
{
    QString reason = failure.message().section(QStringLiteral("; "), 0, 0);
    if (reason.endsWith('.'))
        reason.chop(1);
    return reason;
}

// Why batch cannot set a field change, or nothing when it can: the checks batch makes itself.
QString refusal(const EditorKind& kind, const FieldChange& change)
{
    if (change.text) {
        // set writes any text, a new one too; batch reads a text back unescaped, so only one
        // that needs no escape is carried live.
        if (!change.after)
            return QStringLiteral("the source has no such text");
        const QString value = QString::fromUtf8(*change.after);
        if (!carriedSafely(*change.after) || text::escaped(value) != value)
            return QStringLiteral("it cannot be written safely on a batch line");
        return {};
    }
    if (!change.after || !change.before)
        return QStringLiteral("the field is in only one of the two files");
    const Field* field = fields::named(kind.fields(), change.key);
    const bool action = kind.actions.contains(change.key);
    if (!field && !action)
        return QStringLiteral("shown only, not an edit");
    try {
        if (field)
            fields::checkTyped(*field, *change.after);
        else if (kind.checkAction)
            kind.checkAction(change.key, QString::fromUtf8(*change.after));
    } catch (const KeldorianError& failure) {
        return reasonOf(failure);
    }
    if (action && !carriedSafely(*change.after))
        return QStringLiteral("it cannot be written safely on a batch line");
    return {};
}

// Why batch cannot take a list entry's add or remove, or nothing when it can.
QString refusal(const EditorKind& kind, const ListChange& change)
{
    const QByteArray value = actionValue(change);
    if (!carriedSafely(value))
        return QStringLiteral("it cannot be written safely on a batch line");
    try {
        if (kind.checkAction)
            kind.checkAction(actionOf(change), QString::fromUtf8(value));
    } catch (const KeldorianError& failure) {
        return reasonOf(failure);
    }
    return {};
}

// A comment line of batch: batch reads every line, comments too, up to its longest, so a
// longer text is cut (a name or value of a hostile file can be of any length).
QByteArray comment(const QByteArray& text)
{
    constexpr qsizetype longest = 1024;
    QByteArray line = "# " + text;
    if (line.size() > longest) {
        qsizetype cut = longest;
        while (cut > 0 && (quint8(line[cut]) & 0xC0) == 0x80) // not inside a UTF-8 sequence
            --cut;
        line = line.left(cut) + "... (" + QByteArray::number(line.size() - cut) + " bytes more)";
    }
    return line + '\n';
}

// An absent value becomes JSON null, which keeps it apart from an empty string.
QJsonValue jsonText(const std::optional<QByteArray>& value)
{
    return value ? QJsonValue(QString::fromUtf8(*value)) : QJsonValue();
}

// A number of zero or less means the line is not on that side, and becomes null.
QJsonValue jsonLine(int line)
{
    return line > 0 ? QJsonValue(line) : QJsonValue();
}

QJsonValue jsonSize(qint64 size)
{
    return size >= 0 ? QJsonValue(size) : QJsonValue();
}

// With names, an object's line ends in a tab and its in-game name, as list --names prints it.
QByteArray nameColumn(const FileDifference& file, bool names)
{
    return names ? '\t' + text::escaped(file.name).toUtf8() : QByteArray();
}

} // namespace

QByteArray text(const Differences& differences, bool names)
{
    QByteArray out;
    for (const FileDifference& file : differences.files) {
        if (file.change != Change::Fields) {
            out += changeName(file.change) + QByteArray(" ") + pathOf(file);
            if (file.change == Change::Replaced)
                out += " (" + QByteArray::number(file.oldSize) + " -> " + QByteArray::number(file.newSize) + " bytes)";
            if (!file.name.isEmpty())
                out += nameColumn(file, names);
            out += '\n';
            for (const LineChange& line : file.lines) {
                out += line.after > 0 ? "  + " + QByteArray::number(line.after)
                                      : "  - " + QByteArray::number(line.before);
                out += ": " + line.text + '\n';
            }
            if (file.moreLines > 0)
                out += "  ... " + QByteArray::number(file.moreLines) + " more changed lines\n";
            continue;
        }
        for (const FieldChange& change : file.fields)
            out += fieldLine(file, change) + nameColumn(file, names) + '\n';
        for (const ListChange& change : file.lists)
            out += listLine(file, change) + nameColumn(file, names) + '\n';
    }
    return out;
}

QByteArray json(const Differences& differences)
{
    QJsonArray files;
    for (const FileDifference& file : differences.files) {
        QJsonObject object{{"path", file.path}, {"change", QString::fromLatin1(changeName(file.change))}};
        if (!file.name.isEmpty()) {
            object.insert("inGameName", file.name);
            object.insert("inGameNameFrom", file.ownName ? "source" : "against");
        }
        if (file.change == Change::Fields) {
            object.insert("kind", file.kind->name);
            object.insert("name", file.entry);
            QJsonArray fields;
            for (const FieldChange& change : file.fields)
                fields.append(QJsonObject{{"key", change.key}, {"old", jsonText(change.before)}, {"new", jsonText(change.after)}});
            object.insert("fields", fields);
            QJsonArray lists;
            for (const ListChange& change : file.lists) {
                lists.append(QJsonObject{{"list", change.list},
                                         {"entry", QString::fromUtf8(change.entry)},
                                         {"change", change.added ? "added" : "removed"}});
            }
            object.insert("lists", lists);
        }
        if (file.change == Change::Lines) {
            QJsonArray lines;
            for (const LineChange& line : file.lines)
                lines.append(QJsonObject{{"old", jsonLine(line.before)}, {"new", jsonLine(line.after)}, {"text", QString::fromUtf8(line.text)}});
            object.insert("lines", lines);
            object.insert("moreLines", file.moreLines);
        }
        if (file.change == Change::Replaced) {
            object.insert("oldSize", jsonSize(file.oldSize));
            object.insert("newSize", jsonSize(file.newSize));
        }
        files.append(object);
    }
    const QJsonObject report{{"source", differences.source},
                             {"against", differences.against},
                             {"files", files},
                             {"notes", QJsonArray::fromStringList(differences.notes)}};
    return QJsonDocument(report).toJson(QJsonDocument::Indented);
}

QByteArray batch(const Differences& differences)
{
    QByteArray out = comment("The values of " + text::escaped(differences.source).toUtf8() + " over "
                             + text::escaped(differences.against).toUtf8());
    for (const FileDifference& file : differences.files) {
        if (file.change != Change::Fields) {
            const QByteArray what = file.change == Change::Replaced ? "a whole file, not an edit of batch"
                                                                    : "not an edit of batch";
            out += comment(changeName(file.change) + QByteArray(" ") + pathOf(file) + ": " + what);
            continue;
        }
        // An entry whose name needs an escape is never named on a live line: its edits stay
        // comments, each saying so.
        const QString unsafeName = text::needsEscape(file.entry)
                                       ? QStringLiteral("its name cannot be written safely on a batch line")
                                       : QString();
        const QByteArray head = file.kind->name.toUtf8() + ' ' + batchWord(file.entry.toUtf8());
        QByteArrayList edits;
        QByteArray skipped;
        const auto take = [&](const QString& why, const QByteArray& edit, const QByteArray& shownLine) {
            // A line batch would refuse as too long refuses the whole batch.
            const QString reason = !why.isEmpty() ? why
                                   : head.size() + 1 + edit.size() >= editscript::maxLineBytes
                                       ? QStringLiteral("longer than a batch line may be")
                                       : QString();
            if (reason.isEmpty())
                edits << edit;
            else
                skipped += comment(shownLine + " (" + reason.toUtf8() + ')');
        };
        for (const ListChange& change : file.lists) {
            const QString why = unsafeName.isEmpty() ? refusal(*file.kind, change) : unsafeName;
            take(why, actionOf(change).toUtf8() + '=' + batchWord(actionValue(change)), listLine(file, change));
        }
        for (const FieldChange& change : file.fields) {
            const QString why = unsafeName.isEmpty() ? refusal(*file.kind, change) : unsafeName;
            take(why, why.isEmpty() ? batchWord(change.key.toUtf8() + '=' + *change.after) : QByteArray(),
                 fieldLine(file, change));
        }
        out += skipped;
        // Edits of one entry add up in order over several lines, each within batch's longest.
        QByteArray line;
        for (const QByteArray& edit : edits) {
            if (!line.isEmpty() && line.size() + 1 + edit.size() >= editscript::maxLineBytes) {
                out += line + '\n';
                line.clear();
            }
            line += (line.isEmpty() ? head : QByteArray()) + ' ' + edit;
        }
        if (!line.isEmpty())
            out += line + '\n';
    }
    return out;
}

} // namespace diffreport

int diffCommand(CommandRun& run)
{
    const auto against = run.args.option(QStringLiteral("--against"));
    const bool json = run.args.flag(QStringLiteral("--json"));
    const bool batch = run.args.flag(QStringLiteral("--batch"));
    const bool names = run.args.flag(QStringLiteral("--names"));
    if (json && batch)
        throw UsageError(QStringLiteral("Give either --json or --batch, not both."));
    const QString sourceName = run.args.word("source");
    run.args.noneLeft();
    const DiffSource source = differences::open(run.state.programFolder, sourceName);
    const DiffSource base = against ? differences::open(run.state.programFolder, *against)
                                    : differences::gameBeneath(run.state.database->gameIndex(), source.path);
    const Differences found = differences::compare(base, source);
    // What the run's own game index said is said once, already at the start.
    const QStringList said = run.state.database->notes();
    for (const QString& note : found.notes) {
        if (!said.contains(note))
            cli::note(note);
    }
    cli::out(json ? diffreport::json(found) : batch ? diffreport::batch(found) : diffreport::text(found, names));
    return 0;
}
