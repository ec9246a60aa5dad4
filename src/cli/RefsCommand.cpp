/*
 * Looks one path up in the game's reference index and prints the files that refer to it, as plain
 * lines or as one JSON object. Arguments are checked first, so a usage mistake is reported without
 * the index being asked for. Unreadable files are only a note on standard error, which keeps
 * standard output fit for a script.
 */
#include "cli/RefsCommand.h"

#include "cli/CommandRun.h"

#include "core/base/Error.h"
#include "core/base/StandardStreams.h"
#include "core/base/Text.h"
#include "core/database/Database.h"
#include "core/database/ReferenceIndex.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

int refsCommand(CommandRun& run)
{
    // Taken before left(), so that "--json PATH" still counts as one argument.
    const bool json = run.args.flag(QStringLiteral("--json"));
    const QStringList args = run.args.left();
    if (args.size() != 1 || args.first().trimmed().isEmpty())
        throw UsageError(args.isEmpty() ? QStringLiteral("refs needs a PATH, relative to the game (GameMechanics/...).")
                                        : QStringLiteral("refs takes one PATH, not \"%1\".").arg(args.join(' ')));
    const QString path = run.args.word("path");
    // A path that looks like an option is given as ./-NAME.
    if (path.startsWith('-'))
        throw UsageError(QStringLiteral("Unknown option \"%1\" of refs.").arg(path));

    const std::shared_ptr<const Database> game = run.state.game();
    const ReferenceIndex& index = game->referenceIndex();
    const QStringList unreadable = index.unreadable();
    if (!unreadable.isEmpty()) {
        standardstreams::printLine(stderr, QStringLiteral("keldorian-cli: note: %1 file(s) could not be read, their references are "
                                                          "not counted; the first: %2")
                                               .arg(unreadable.size())
                                               .arg(unreadable.first()));
    }
    const QStringList referring = index.referring(path);
    if (json) {
        // The names go in unescaped, since QJsonDocument does its own quoting.
        const QJsonObject report{{"path", path}, {"referring", QJsonArray::fromStringList(referring)}};
        cli::out(QJsonDocument(report).toJson(QJsonDocument::Compact) + '\n');
        return 0;
    }
    // With nothing found this stays empty and the status is still 0.
    QByteArray out;
    for (const QString& file : referring)
        out += text::escaped(file).toUtf8() + '\n';
    cli::out(out);
    return 0;
}
