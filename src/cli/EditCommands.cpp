#include "cli/EditCommands.h"

#include "cli/CommandRun.h"
#include "cli/EditScript.h"
#include "core/base/Error.h"
#include "core/document/SystemFiles.h"
#include "core/editors/Kinds.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <cerrno>
#include <cstdio>

namespace {

// The batch in file, or on standard input when file is empty.
QByteArray readBatch(const QString& file)
{
    if (file.isEmpty())
        return editscript::readBatch(stdin, QStringLiteral("standard input"));
#ifdef Q_OS_WIN
    std::FILE* input = ::_wfopen(reinterpret_cast<const wchar_t*>(file.utf16()), L"rb");
#else
    std::FILE* input = std::fopen(QFile::encodeName(file).constData(), "rb");
#endif
    if (!input)
        throw UsageError(QStringLiteral("Cannot read the batch \"%1\": %2").arg(file, systemfile::errorText(errno)));
    const auto closeInput = qScopeGuard([input] { std::fclose(input); });
    return editscript::readBatch(input, file);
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
