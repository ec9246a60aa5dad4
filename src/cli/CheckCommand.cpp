/*
 * Judges one mod against the opened game and prints the findings either as lines of text or as one
 * JSON object. checkCommand takes its words, opens the source, hands it with the run's game index
 * to modcheck::check and passes the resulting list to one of the two report builders. Those
 * builders only format: they keep the order of the list and count severities through
 * modcheck::count, as the exit status does.
 */
#include "cli/CheckCommand.h"

#include "cli/CommandRun.h"
#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/database/Database.h"
#include "core/mods/Differences.h"
#include "core/mods/ModCheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace checkreport {
namespace {

using Severity = CheckFinding::Severity;

QString counts(const QList<CheckFinding>& findings)
{
    return QStringLiteral("%1 error(s), %2 warning(s), %3 note(s)")
        .arg(modcheck::count(findings, Severity::Error))
        .arg(modcheck::count(findings, Severity::Warning))
        .arg(modcheck::count(findings, Severity::Note));
}

} // namespace

QByteArray text(const QList<CheckFinding>& findings)
{
    QByteArray out;
    for (const CheckFinding& finding : findings) {
        QString where = text::escaped(finding.path);
        if (finding.line > 0)
            where += ':' + QString::number(finding.line);
        // A message quotes names escaped already; its own line breaks would split the finding.
        out += (modcheck::severityName(finding.severity) + ' ' + where + ": " + QString(finding.message).replace(QLatin1Char('\n'), QLatin1Char(' '))).toUtf8()
               + '\n';
    }
    // Written for an empty list too: the output is then the single line `0 error(s), 0 warning(s),
    // 0 note(s)`.
    out += counts(findings).toUtf8() + '\n';
    return out;
}

QByteArray json(const QList<CheckFinding>& findings)
{
    QJsonArray list;
    for (const CheckFinding& finding : findings) {
        QJsonObject item{{"severity", modcheck::severityName(finding.severity)},
                         {"path", finding.path},
                         {"message", finding.message}};
        // Without a line number the key is left out, rather than given as 0 or null.
        if (finding.line > 0)
            item.insert("line", finding.line);
        list << item;
    }
    const QJsonObject report{{"findings", list},
                             {"errors", int(modcheck::count(findings, Severity::Error))},
                             {"warnings", int(modcheck::count(findings, Severity::Warning))},
                             {"notes", int(modcheck::count(findings, Severity::Note))}};
    // Compact JSON ends without a line break, so one is added.
    return QJsonDocument(report).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace checkreport

int checkCommand(CommandRun& run)
{
    // Taken first: for `check --json` nothing is left afterwards, so the work folder is chosen and
    // --json is not read as the source.
    const bool json = run.args.flag(QStringLiteral("--json"));
    const QString sourceName = run.args.left().isEmpty() ? run.state.workFolder : run.args.word("source");
    run.args.noneLeft();
    // A path that looks like an option is given as ./-NAME.
    if (sourceName.startsWith('-'))
        throw UsageError(QStringLiteral("Unknown option \"%1\" of check.").arg(sourceName));
    const DiffSource source = differences::open(run.state.programFolder, sourceName);
    // What the source's archive skipped is not checked: said, as the game's notes are.
    if (source.index)
        cli::sayGameNotes(*source.database, run.verbose);
    const QList<CheckFinding> findings = modcheck::check(run.state.database->gameIndex(), source);
    cli::out(json ? checkreport::json(findings) : checkreport::text(findings));
    // Warnings and notes alone still give 0.
    return modcheck::count(findings, CheckFinding::Severity::Error) > 0 ? 1 : 0;
}
