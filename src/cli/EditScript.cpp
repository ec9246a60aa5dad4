/*
 * Turns edit lines into checked edits and carries them out as one edit session. Text comes in
 * through readBatch, which bounds its size, and parseBatch, which splits each line into words and
 * hands them to parse; parse needs only the kind's tables, so a bad key or value is refused before
 * a game file is opened. apply then opens the entries, makes the edits in memory, stages each
 * result with the session and commits once at the end. A refusal on the way is thrown before that
 * commit is reached.
 */
#include "cli/EditScript.h"

#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/database/Workspace.h"
#include "core/document/FileCommit.h"
#include "core/document/WorkFolderLock.h"
#include "core/editors/CentralTable.h"
#include "core/editors/EditSession.h"
#include "core/editors/Kinds.h"
#include "core/editors/ObjectTexts.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>

namespace editscript {

QString keysOf(const EditorKind& kind)
{
    return (fields::keys(kind.fields()) + objecttexts::keysOf(kind) + kind.actions).join(QStringLiteral(", "));
}

namespace {

// Splits a line at blanks and tabs outside double quotes. Quotes may open in the middle of a word
// and are dropped, so `name="Red Keep"` becomes the one word `name=Red Keep`.
QStringList tokenize(const QString& line)
{
    QStringList out;
    QString token;
    bool inToken = false;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // Inside quotes a backslash escapes only a quote or another backslash; before anything
            // else it stays as text, so `\n` reaches the key's own handling unchanged. Outside
            // quotes a backslash is an ordinary character.
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
                token += line[++i];
            else if (c == '"')
                quoted = false;
            else
                token += c;
        } else if (c == '"') {
            // An opening quote starts a word even if nothing follows it, so `""` gives an empty
            // word instead of vanishing.
            quoted = inToken = true;
        } else if (c == ' ' || c == '\t') {
            if (inToken)
                out << token;
            token.clear();
            inToken = false;
        } else {
            token += c;
            inToken = true;
        }
    }
    if (quoted)
        throw UsageError(QStringLiteral("a double quote is not closed."));
    // The last word has no blank after it to end it.
    if (inToken)
        out << token;
    return out;
}

} // namespace

// Tries the name as given first. Only when that fails for a reason other than usage is the name
// tried again with ".xdb" added, and then just to word the message: the entry opened by the second
// try is discarded, never edited.
std::unique_ptr<EditedFile> open(const Workspace& state, const EditorKind& kind, const QString& entry)
{
    try {
        return kind.open(state, entry);
    } catch (const UsageError&) {
        throw;
    } catch (const KeldorianError&) {
        bool withXdb = false;
        if (!entry.endsWith(QStringLiteral(".xdb"), Qt::CaseInsensitive)) {
            try {
                withXdb = kind.open(state, entry + QStringLiteral(".xdb")) != nullptr;
            } catch (const KeldorianError&) {
            }
        }
        if (withXdb) {
            throw KeldorianError(QStringLiteral("There is no %1 \"%2\", but there is \"%2.xdb\": name the entry "
                                                "as the list shows it.")
                                     .arg(kind.name, entry));
        }
        // The inner handler has ended by now, so this rethrows the first failure, about the name
        // as the user typed it.
        throw;
    }
}

// Keeps the pairs in the order given, repeated keys included, because actions and later values
// depend on that order. An action is looked for first, then a text, then a field.
EditLine parse(const EditorKind& kind, const QString& entry, const QStringList& pairs, const QString& origin)
{
    EditLine line{&kind, entry, {}, origin};
    if (pairs.isEmpty())
        throw UsageError(QStringLiteral("Nothing to set: give KEY=VALUE pairs."));
    for (const QString& pair : pairs) {
        const qsizetype eq = pair.indexOf('=');
        // Refuses a missing "=" (-1) and an empty key (0). The split is at the first "=", so
        // `a=b=c` sets a to `b=c`, and `a=` sets it to an empty value.
        if (eq <= 0)
            throw UsageError(QStringLiteral("\"%1\" is not KEY=VALUE.").arg(pair));
        const QString key = pair.left(eq);
        const QString value = pair.mid(eq + 1);
        if (kind.actions.contains(key)) {
            if (kind.checkAction)
                kind.checkAction(key, value);
        } else if (objecttexts::keysOf(kind).contains(key)) {
            // A text file of its own: any text goes, line breaks as show prints them.
        } else {
            const Field* field = fields::named(kind.fields(), key);
            if (!field)
                throw UsageError(QStringLiteral("Unknown key \"%1\"; keys of %2: %3.").arg(key, kind.name, keysOf(kind)));
            fields::checkTyped(*field, value.toUtf8());
        }
        line.assignments.append({key, value});
    }
    return line;
}

// Reads in chunks and checks both limits after each, so at most one chunk beyond the total limit
// is ever held.
QByteArray readBatch(QIODevice& input, const QString& name)
{
    constexpr qsizetype chunkBytes = 64 * 1024;
    QByteArray text;
    // Kept across chunks, so a line that spans two of them is still measured from its true start.
    qsizetype lineStart = 0;
    int lineNumber = 1;
    for (;;) {
        const qsizetype start = text.size();
        text.resize(start + chunkBytes);
        // 0 only at the input's end, -1 on an error.
        const qint64 got = input.read(text.data() + start, chunkBytes);
        if (got < 0)
            throw UsageError(QStringLiteral("Cannot read the batch \"%1\": %2").arg(name, input.errorString()));
        // Cuts the buffer back to the bytes that came; a short read would otherwise leave bytes
        // that are no input in the middle of the batch.
        text.resize(start + got);
        for (qsizetype i = start; i < text.size(); ++i) {
            if (text[i] == '\n') {
                lineStart = i + 1;
                // A line of exactly maxLineBytes passes, its line break not counted; one byte more
                // throws.
                ++lineNumber;
            } else if (i - lineStart >= maxLineBytes) {
                throw UsageError(QStringLiteral("line %1 of the batch is longer than %2 bytes; nothing was written.")
                                     .arg(lineNumber)
                                     .arg(maxLineBytes));
            }
        }
        if (text.size() > maxBatchBytes) {
            throw UsageError(QStringLiteral("The batch is larger than %1 MiB; split it into smaller batches. Nothing "
                                            "was written.")
                                 .arg(maxBatchBytes / (1024 * 1024)));
        }
        if (got == 0)
            return text;
    }
}

QList<EditLine> parseBatch(const QByteArray& text)
{
    QList<EditLine> edits;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString origin = QStringLiteral("line %1").arg(n + 1);
        QString line = QString::fromUtf8(lines[n]);
        if (line.endsWith('\r'))
            line.chop(1);
        // Tested before the line is split into words, so a comment may hold an unclosed quote. A
        // "#" further along a line is ordinary text.
        if (line.trimmed().isEmpty() || line.trimmed().startsWith('#'))
            continue;
        try {
            QStringList words = tokenize(line);
            if (words.size() < 2)
                throw UsageError(QStringLiteral("expected KIND NAME KEY=VALUE..."));
            const EditorKind& kind = editorKind(words.takeFirst());
            const QString entry = words.takeFirst();
            edits << parse(kind, entry, words, origin);
        } catch (const UsageError& failure) {
            // Puts the line number in front of usage errors, which otherwise do not say where in
            // the batch they arose.
            throw UsageError(QStringLiteral("%1: %2").arg(origin, failure.message()));
        }
    }
    if (edits.isEmpty())
        throw UsageError(QStringLiteral("The batch holds no edit."));
    return edits;
}

namespace {

QStringList applyInSession(const Workspace& state, const QList<EditLine>& edits, bool replace, QStringList* notes)
{
    // No other run writes the work folder from the first read to the last rename.
    EditSession session(state.workFolder);
    // Every entry is opened once; the records of one table share their file. A file goes to
    // its temporary as soon as its last edit is made, and is let go: a batch holds few files
    // at a time, however long it is.
    const auto keyOf = [](const EditLine& edit) {
        // Edits with the same key share one opened file. For a shared file that is the kind's name
        // alone; otherwise the entry is part of it, after a line break, which no batch line can
        // contain.
        return edit.kind->sharedFile ? edit.kind->name : edit.kind->name + '\n' + edit.entry;
    };
    // Later edits overwrite earlier ones here, leaving the index of the last edit of each file,
    // the moment it can be staged and released.
    QHash<QString, qsizetype> lastEdit;
    for (qsizetype i = 0; i < edits.size(); ++i)
        lastEdit[keyOf(edits[i])] = i;

    struct Opened {
        std::unique_ptr<EditedFile> file;
        qsizetype firstEdit = 0;
        bool edited = false; // a field or an action: the object's own file is written
    };
    // The texts edited, by their game path case folded: a later edit of one text replaces an
    // earlier, and each is staged once, after the objects.
    struct TextEdit {
        objecttexts::Found found;
        QString value;
        qsizetype firstEdit = 0;
    };
    QList<TextEdit> texts;
    QHash<QString, qsizetype> textAt;
    const objecttexts::Sources sources(state);
    // A std::map because its values own their file and can only be moved, which QHash and QMap do
    // not take.
    std::map<QString, Opened> opened;
    // The targets, case folded as the game compares paths: no two entries write one game path.
    QSet<QString> folded;
    // By target as written, for the order the paths are returned in.
    QHash<QString, qsizetype> orderOf;
    for (qsizetype i = 0; i < edits.size(); ++i) {
        const EditLine& edit = edits[i];
        const EditorKind& kind = *edit.kind;
        const QString key = keyOf(edit);
        Opened& entry = opened[key];
        if (!entry.file) {
            entry = {open(state, kind, edit.entry), i};
            if (replace)
                entry.file->allowReplacing();
        }
        EditedFile& file = *entry.file;
        // Points the shared file at this line's record; it has to come before the actions and
        // fields below, since the line before may have been about another record.
        if (kind.sharedFile)
            file.focus(edit.entry);
        FieldValues values;
        for (const auto& [name, value] : edit.assignments) {
            // A part's name counts as a text only if this kind lists it; otherwise the name goes
            // on to be an action or a field.
            if (const auto part = objecttexts::partNamed(name); part && objecttexts::keysOf(kind).contains(name)) {
                objecttexts::Found found = objecttexts::find(sources, kind, file, *part);
                if (!objecttexts::writable(found))
                    throw KeldorianError(QStringLiteral("%1 %2: %3").arg(kind.name, edit.entry, found.why));
                const QString textKey = found.path.toCaseFolded();
                if (!textAt.contains(textKey)) {
                    textAt.insert(textKey, texts.size());
                    texts.append({std::move(found), {}, i});
                }
                // Only the value is replaced, so the text keeps the place of its first edit in the
                // returned order.
                texts[textAt.value(textKey)].value = text::unescaped(value);
                continue;
            }
            entry.edited = true;
            // Actions run at once, while fields are collected and set together after the loop. On
            // one line the actions therefore come before the fields, wherever they stand.
            if (kind.actions.contains(name))
                file.act(name, value);
            else
                values.append({name, value.toUtf8()});
        }
        file.edit(values);
        if (lastEdit.value(key) != i)
            continue;
        if (!entry.edited) {
            // Only its texts change: the object's own file stays as it is.
            opened.erase(key);
            continue;
        }
        // An earlier run's copy at stake refuses the whole batch, as does a target met twice.
        const QString target = session.target(file, replace);
        // The set's insert does not tell whether the value was new, so an unchanged size shows
        // that the target was already there.
        const qsizetype met = folded.size();
        folded.insert(target.toCaseFolded());
        if (folded.size() == met)
            throw KeldorianError(QStringLiteral("Two entries of the batch would be written to \"%1\" (the game "
                                                "compares paths without case); nothing was written.")
                                     .arg(QDir::toNativeSeparators(target)));
        // The first edit's index, not i: files are staged at their last edit but reported by their
        // first.
        orderOf.insert(target, entry.firstEdit);
        session.add(target, file.document());
        opened.erase(key);
    }
    for (const TextEdit& edit : std::as_const(texts)) {
        const QString target = objecttexts::stage(session, edit.found, edit.value, replace);
        folded.insert(target.toCaseFolded());
        orderOf.insert(target, edit.firstEdit);
    }
    QStringList written = session.commit();
    // With edits of A, B and A again, B is staged first and A second; sorting by first edit (A 0,
    // B 1) returns A, B.
    std::stable_sort(written.begin(), written.end(), [&](const QString& a, const QString& b) {
        return orderOf.value(a) < orderOf.value(b);
    });
    if (notes) {
        for (const QString& path : std::as_const(written)) {
            if (const QString note = session.note(path); !note.isEmpty())
                *notes << note;
        }
    }
    return written;
}

} // namespace

QStringList apply(const Workspace& state, const QList<EditLine>& edits, bool replace, QStringList* notes)
{
    // What the core refuses, with the options that offer a way out.
    try {
        // Only the two refusals below gain advice on options; other errors pass through with their
        // own message.
        return applyInSession(state, edits, replace, notes);
    } catch (const EarlierEditsAtStake& stake) {
        throw KeldorianError(stake.message()
                             + QStringLiteral(" Replace them with --replace, or build on them with --editor-mode."));
    } catch (const EditedCopyAtStake& stake) {
        throw KeldorianError(stake.message()
                             + QStringLiteral(" Continue the edited copy with --editor-mode, or start again from the "
                                              "game's file with --replace."));
    }
}

} // namespace editscript
