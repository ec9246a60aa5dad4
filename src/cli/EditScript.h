#pragma once

#include "core/editors/FieldTable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class EditedFile;
class QIODevice;

struct Workspace;
struct EditorKind;

// One edit of one entry: `KIND NAME KEY=VALUE...`, its pairs in the order given.
struct EditLine {
    const EditorKind* kind = nullptr;
    QString entry;
    QList<QPair<QString, QString>> assignments;
    QString origin; // "line 3", for messages
};

namespace editscript {

// Every key set and batch take for kind (its fields, its texts, its actions), ", " between
// them, as the usage and the unknown-key message list them.
QString keysOf(const EditorKind& kind);
// Checks KEY=VALUE pairs against the kind's table before any file is read: an unknown key, a
// value its codec does not take or one that would break the file is a UsageError.
EditLine parse(const EditorKind& kind, const QString& entry, const QStringList& pairs, const QString& origin = {});
// Reads a batch from input (named name in messages) up to its end, or throws UsageError as
// soon as a line is longer than maxLineBytes or the whole larger than maxBatchBytes (an endless
// input stops there), or when input cannot be read.
QByteArray readBatch(QIODevice& input, const QString& name);
inline constexpr qsizetype maxLineBytes = 64 * 1024;
inline constexpr qsizetype maxBatchBytes = 16 * 1024 * 1024;
// Reads batch lines: blank lines and lines starting with "#" are skipped; a value with blanks
// stands in double quotes, with \" and \\ inside them.
QList<EditLine> parseBatch(const QByteArray& text);
// Opens an entry as the page does; a name that exists only with ".xdb" added says so.
std::unique_ptr<EditedFile> open(const Workspace& state, const EditorKind& kind, const QString& entry);
// Opens every entry once and applies the edits in order; each changed file is written once,
// all or nothing, in one edit session. Returns the written paths in the order first edited. In
// creator mode a file whose work-folder copy an earlier run edited refuses the batch (see
// EditedFile::checkTarget), naming the options that continue or replace it; replace lets the
// write start again from the game's file. Two entries whose targets differ
// only in case (one game path) refuse the batch. notes, when given, gets what the written
// paths have to say (other copies of their game path in the work folder).
QStringList apply(const Workspace& state, const QList<EditLine>& edits, bool replace = false,
                  QStringList* notes = nullptr);

} // namespace editscript
