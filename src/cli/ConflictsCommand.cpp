/*
 * Reports which paths several sources of the played game hold, as lines of text or as JSON.
 * conflictsCommand picks the form and the folder that takes part; conflictsReport builds one
 * Conflicts object and both forms read from it. Sources are referred to by their index in
 * conflicts.sources(), which the JSON helpers turn back into names, so they need the same object
 * that the lists came from.
 */
#include "cli/ConflictsCommand.h"

#include "cli/CommandRun.h"
#include "core/database/Database.h"
#include "core/mods/Conflicts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A missing winner goes before the reason: a tie without a winner is reported as `no-winner`, not
// as `tie`.
QString reasonKey(const Conflict& conflict)
{
    if (!conflict.hasWinner)
        return QStringLiteral("no-winner");
    switch (conflict.reason) {
    case ConflictReason::Newer:
        return QStringLiteral("newer");
    case ConflictReason::Tie:
        return QStringLiteral("tie");
    case ConflictReason::Epoch:
        return QStringLiteral("epoch");
    case ConflictReason::Identical:
        return QStringLiteral("identical");
    }
    return {};
}

QJsonArray counts(const Conflicts& conflicts, const QList<SourceCount>& list)
{
    QJsonArray out;
    for (const SourceCount& count : list)
        out << QJsonObject{{"source", conflicts.sources()[count.source]}, {"paths", count.paths}};
    return out;
}

QJsonArray paths(const Conflicts& conflicts, const QList<Conflict>& list)
{
    QJsonArray out;
    for (const Conflict& conflict : list) {
        QJsonArray copies;
        // The winner is known by its place: copy 0 is marked, and only when the conflict has a
        // winner. Sorting or filtering the copies here would mark the wrong one.
        for (int i = 0; i < conflict.copies.size(); ++i) {
            const ConflictCopy& copy = conflict.copies[i];
            copies << QJsonObject{{"source", conflicts.sources()[copy.source]},
                                  {"entry", copy.entryName},
                                  {"date", entrydate::isoText(copy.time)},
                                  {"size", copy.size},
                                  {"ignored", copy.epoch},
                                  {"winner", i == 0 && conflict.hasWinner}};
        }
        out << QJsonObject{{"path", conflict.path}, {"reason", reasonKey(conflict)}, {"copies", copies}};
    }
    return out;
}

} // namespace

QByteArray conflictsReport(const GameIndex& played, const QString& workFolder, bool json)
{
    const Conflicts conflicts(played, workFolder);
    if (!json) {
        QByteArray text;
        // Contested paths come before identical ones; two empty lists give an empty text.
        for (const QList<Conflict>* list : {&conflicts.contested(), &conflicts.identical()}) {
            for (const Conflict& conflict : *list)
                text += conflicts.line(conflict).toUtf8() + '\n';
        }
        return text;
    }
    QJsonArray sources;
    // i is the source's index, the same number that overrides() and overriddenBy() take.
    for (int i = 0; i < conflicts.sources().size(); ++i) {
        sources << QJsonObject{{"name", conflicts.sources()[i]},
                               {"overrides", counts(conflicts, conflicts.overrides(i))},
                               {"overriddenBy", counts(conflicts, conflicts.overriddenBy(i))}};
    }
    // QJsonObject sorts its keys, so the printed order is conflicts, identical, sources, whatever
    // the order here.
    const QJsonObject report{{"sources", sources},
                             {"conflicts", paths(conflicts, conflicts.contested())},
                             {"identical", paths(conflicts, conflicts.identical())}};
    // Indented JSON already ends in a line break, so none is added.
    return QJsonDocument(report).toJson(QJsonDocument::Indented);
}

int conflictsCommand(CommandRun& run)
{
    const bool json = run.args.flag(QStringLiteral("--json"));
    run.args.noneLeft();
    // The default work folder is left out: an empty name is passed unless --work-folder was given.
    cli::out(conflictsReport(*run.state.database->gameIndex(), run.workFolderGiven ? run.state.workFolder : QString(), json));
    return 0;
}
