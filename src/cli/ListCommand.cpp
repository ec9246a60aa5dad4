/*
 * Prints the entries of one kind, one a line, optionally with their in-game names after a tab. The
 * kind comes first because it decides which further options are required; only after those are
 * taken can leftover arguments be refused. The kind's own list function then supplies the entries.
 */
#include "cli/ListCommand.h"

#include "cli/CommandRun.h"
#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/editors/Kinds.h"
#include "core/editors/ObjectTexts.h"

#include <QMap>

namespace {

// Each option a kind declares is required: a missing one is a usage error that lists the possible
// values. The result is keyed by the bare name, without the dashes.
QMap<QString, QString> listOptions(const EditorKind& kind, CommandArguments& args)
{
    QMap<QString, QString> options;
    for (const ListOption& option : kind.listOptions) {
        const QString flag = "--" + option.name;
        const auto value = args.option(flag);
        if (!value) {
            throw UsageError(QStringLiteral("list %1 needs %2 %3; %4: %5.")
                                 .arg(kind.name, flag, option.name.toUpper(), option.name,
                                      option.values().join(QStringLiteral(", "))));
        }
        options.insert(option.name, *value);
    }
    return options;
}

} // namespace

int listCommand(CommandRun& run)
{
    const EditorKind& kind = editorKind(run.args.word("kind"));
    const bool names = run.args.flag(QStringLiteral("--names"));
    const QMap<QString, QString> options = listOptions(kind, run.args);
    run.args.noneLeft();
    const QStringList listed = kind.list(run.state, options);
    // One entry a line, whatever a file's name holds.
    if (names) {
        // A list under options names its entries inside them: TOWN/FILE is listed as FILE.
        QString within;
        // With one option whose value is `haven`, this gives `haven/`, and the entry `a.xdb` is
        // looked up as `haven/a.xdb`. Without options it stays empty.
        for (const ListOption& option : kind.listOptions)
            within += options.value(option.name) + '/';
        QStringList entries;
        for (const QString& entry : listed)
            entries << within + entry;
        // Read by the same index as listed below, so it has to hold one name per entry in the same
        // order.
        const QList<objecttexts::EntryName> named = objecttexts::namesOf(run.state, kind, entries);
        for (qsizetype i = 0; i < listed.size(); ++i)
            cli::out(text::escaped(listed[i]).toUtf8() + '\t' + text::escaped(named[i].name).toUtf8() + '\n');
    } else {
        for (const QString& entry : listed)
            cli::out(text::escaped(entry).toUtf8() + '\n');
    }
    if (listed.isEmpty() && kind.emptyListNote) {
        const QString note = kind.emptyListNote(run.state);
        if (!note.isEmpty())
            cli::say(note);
    }
    return 0;
}
