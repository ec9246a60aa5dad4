#include "cli/EditCommands.h"

#include "cli/CommandRun.h"
#include "cli/EditScript.h"
#include "core/base/Error.h"
#include "core/editors/Kinds.h"

#include <QDir>
#include <QFile>

namespace {

// The batch in file, or on standard input when file is empty.
QByteArray readBatch(const QString& file)
{
    QFile input(file);
    // Standard input by its descriptor, 0: on Windows a stream at its end fails the next read
    // (a pipe's end reads as an error there), where the descriptor reads the end again.
    const bool opened = file.isEmpty() ? input.open(0, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)
                                       : input.open(QIODevice::ReadOnly);
    const QString name = file.isEmpty() ? QStringLiteral("standard input") : file;
    if (!opened)
        throw UsageError(QStringLiteral("Cannot read the batch \"%1\": %2").arg(name, input.errorString()));
    return editscript::readBatch(input, name);
}

int write(CommandRun& run, const QList<EditLine>& edits, bool replace)
{
    cli::checkWorkFolder(run.state);
    QStringList notes;
    const QStringList written = editscript::apply(run.state, edits, replace, &notes);
    for (const QString& note : std::as_const(notes))
        cli::note(note);
    for (const QString& path : written)
        cli::out(QDir::toNativeSeparators(path).toUtf8() + '\n');
    return 0;
}

} // namespace

int setCommand(CommandRun& run)
{
    const bool replace = run.args.flag(QStringLiteral("--replace"));
    const EditorKind& kind = editorKind(run.args.word("kind"));
    const QString entry = run.args.word("name");
    return write(run, {editscript::parse(kind, entry, run.args.left())}, replace);
}

int batchCommand(CommandRun& run)
{
    const bool replace = run.args.flag(QStringLiteral("--replace"));
    const QString file = run.args.optionalWord();
    run.args.noneLeft();
    return write(run, editscript::parseBatch(readBatch(file)), replace);
}
