#include "cli/RefsCommand.h"

#include "core/base/Error.h"
#include "core/base/StandardStreams.h"
#include "core/base/Text.h"
#include "core/database/Database.h"
#include "core/database/ReferenceIndex.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace refscommand {

QByteArray run(const Database& database, QStringList args)
{
    const bool json = args.removeAll(QStringLiteral("--json")) > 0;
    if (args.size() != 1 || args.first().trimmed().isEmpty())
        throw UsageError(args.isEmpty() ? QStringLiteral("refs needs a PATH, relative to the game (GameMechanics/...).")
                                        : QStringLiteral("refs takes one PATH, not \"%1\".").arg(args.join(' ')));
    const QString path = args.first();
    // A path that looks like an option is given as ./-NAME.
    if (path.startsWith('-'))
        throw UsageError(QStringLiteral("Unknown option \"%1\" of refs.").arg(path));

    const ReferenceIndex& index = database.referenceIndex();
    const QStringList unreadable = index.unreadable();
    if (!unreadable.isEmpty()) {
        standardstreams::printLine(stderr, QStringLiteral("keldorian-cli: note: %1 file(s) could not be read, their references are "
                                                          "not counted; the first: %2")
                                               .arg(unreadable.size())
                                               .arg(unreadable.first()));
    }
    const QStringList referring = index.referring(path);
    if (json) {
        const QJsonObject report{{"path", path}, {"referring", QJsonArray::fromStringList(referring)}};
        return QJsonDocument(report).toJson(QJsonDocument::Compact) + '\n';
    }
    QByteArray out;
    for (const QString& file : referring)
        out += text::escaped(file).toUtf8() + '\n';
    return out;
}

} // namespace refscommand
