/*
 * Prints a set of file differences in three forms: lines to read, one JSON object, or edit lines
 * for batch. All three walk the same files and branch on the kind of change, because only a Fields
 * difference is written by kind and entry, while the others go by path. The batch form also asks
 * of each field change whether it could be set again, and keeps a refused one as a comment with
 * the reason.
 */
#include "cli/DiffCommand.h"

#include "core/Error.h"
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
// a blank or a quote.
QByteArray word(const QByteArray& value)
{
    const bool plain = !value.isEmpty() && !value.contains(' ') && !value.contains('\t') && !value.contains('"')
                       && !value.contains('\\');
    if (plain)
        return value;
    // Backslashes are doubled before quotes are escaped; the other way round, the backslash put
    // before a quote would be doubled too. The value a"b becomes "a\"b".
    QByteArray quoted = value;
    quoted.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + quoted + '"';
}

// An absent value prints as (none), while one that is present but empty prints as a pair of
// quotes.
QByteArray shown(const std::optional<QByteArray>& value)
{
    return value ? word(*value) : QByteArray("(none)");
}

// This reads file.kind, so callers come here only for a Fields difference.
QByteArray entryOf(const FileDifference& file)
{
    return file.kind->name.toUtf8() + ' ' + word(file.entry.toUtf8());
}

QByteArray pathOf(const FileDifference& file)
{
    return word(file.path.toUtf8());
}

// "KIND NAME KEY: OLD -> NEW", as text prints a field change and batch comments on one.
QByteArray fieldLine(const FileDifference& file, const FieldChange& change)
{
    return entryOf(file) + ' ' + change.key.toUtf8() + ": " + shown(change.before) + " -> " + shown(change.after);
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
    // For an entry A:B, adding passes A:B and removing passes A.
    return change.added ? change.entry : change.entry.left(change.entry.indexOf(':'));
}

// Why batch cannot set a field change, or nothing when it can.
QString refusal(const EditorKind& kind, const FieldChange& change)
{
    // Both sides must be present. This check also comes first because the steps below read the new
    // value without asking again.
    if (!change.after || !change.before)
        return QStringLiteral("the field is in only one of the two files");
    const Field* field = fields::named(kind.fields(), change.key);
    if (!field && !kind.actions.contains(change.key))
        return QStringLiteral("shown only, not an edit");
    // The key is an action here, not a field. An empty value has nothing to pass to it; otherwise
    // the null string says that batch can take it.
    if (!field)
        return change.after->isEmpty() ? QStringLiteral("no row stands for it") : QString();
    // The check reports a bad value by throwing, and its message becomes the reason in the
    // comment, so one bad value does not end the report.
    try {
        fields::checkTyped(*field, *change.after);
    } catch (const KeldorianError& failure) {
        return failure.message();
    }
    return {};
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

} // namespace

QByteArray text(const Differences& differences)
{
    QByteArray out;
    for (const FileDifference& file : differences.files) {
        if (file.change != Change::Fields) {
            out += changeName(file.change) + QByteArray(" ") + pathOf(file) + '\n';
            for (const LineChange& line : file.lines) {
                // A positive number on the new side marks an added line; otherwise the line is
                // shown as removed, under its old number.
                out += line.after > 0 ? "  + " + QByteArray::number(line.after)
                                      : "  - " + QByteArray::number(line.before);
                out += ": " + line.text + '\n';
            }
            continue;
        }
        for (const FieldChange& change : file.fields)
            out += fieldLine(file, change) + '\n';
        for (const ListChange& change : file.lists)
            out += entryOf(file) + ' ' + change.list.toUtf8() + (change.added ? ": + " : ": - ") + change.entry + '\n';
    }
    return out;
}

QByteArray json(const Differences& differences)
{
    QJsonArray files;
    for (const FileDifference& file : differences.files) {
        QJsonObject object{{"path", file.path}, {"change", QString::fromLatin1(changeName(file.change))}};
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
    // The leading # makes batch skip this line when it reads the output back.
    QByteArray out = "# The values of " + differences.source.toUtf8() + " over " + differences.against.toUtf8() + '\n';
    for (const FileDifference& file : differences.files) {
        if (file.change != Change::Fields) {
            out += "# " + QByteArray(changeName(file.change)) + ' ' + pathOf(file) + ": not an edit of batch\n";
            continue;
        }
        QByteArrayList edits;
        QByteArray skipped;
        // List edits go before field values on the line. Quotes stand around the value alone here,
        // which works because the reader lets them open in the middle of a word.
        for (const ListChange& change : file.lists)
            edits << actionOf(change).toUtf8() + '=' + word(actionValue(change));
        for (const FieldChange& change : file.fields) {
            const QString why = refusal(*file.kind, change);
            if (why.isEmpty()) {
                // The whole pair is quoted, so a value a b under key K gives "K=a b". Reading the
                // new value is sound because an empty refusal means both sides are present.
                edits << word(change.key.toUtf8() + '=' + *change.after);
                continue;
            }
            skipped += "# " + fieldLine(file, change) + " (" + why.toUtf8() + ")\n";
        }
        out += skipped;
        // When every change was refused, only the comments remain: a line with no KEY=VALUE would
        // stop the whole batch.
        if (!edits.isEmpty())
            out += entryOf(file) + ' ' + edits.join(' ') + '\n';
    }
    return out;
}

} // namespace diffreport
