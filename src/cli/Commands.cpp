/*
 * Turns a command line into one run of one command, and builds the help from the same table that
 * the run is chosen from. runCommand takes out the options that belong to the run, looks the
 * command up in commands(), opens the session through startup::open and calls the row's function
 * with the state and the words still left. usageText walks the same rows, then adds the kinds and
 * keys taken from editorKinds(). A row added to the table thus reaches both the help and the
 * dispatch.
 */
#include "cli/Commands.h"

#include "cli/CheckCommand.h"
#include "cli/CommandRun.h"
#include "cli/ConflictsCommand.h"
#include "cli/DiffCommand.h"
#include "cli/EditCommands.h"
#include "cli/EditScript.h"
#include "cli/ListCommand.h"
#include "cli/PackCommand.h"
#include "cli/RefsCommand.h"
#include "cli/ShowCommand.h"
#include "core/base/Error.h"
#include "core/database/Database.h"
#include "core/database/IndexCache.h"
#include "core/editors/Kinds.h"
#include "core/mods/Differences.h"
#include "core/session/StartUp.h"

#include <QDir>
#include <QMap>

namespace {

// The options of every command, before the command or after it.
const QByteArray runOptionsHelp =
    "OPTIONS: --program-folder DIR (an extracted program folder; default: the current directory)\n"
    "         --game DIR           (an installed game, the folder holding bin/H5_Game.exe, read in\n"
    "                               place from its data/*.pak archives: the base game)\n"
    "         --game DIR --with-mods (the same with the active mods, Maps/*.h5m and UserMODs/*.h5u,\n"
    "                               as the game is played: the newest entry date wins)\n"
    "         --work-folder DIR    (default: the editor's default work folder)\n"
    "         --editor-mode        (read what the work folder holds; default: creator mode)\n"
    "         --verbose            (every note about the game: also the members dated 1980-01-01\n"
    "                               it ignores and its copies of one date; without it only what was\n"
    "                               skipped is said, in one line)\n"
    "         --no-cache           (index the game's archives anew, neither reading nor writing the\n"
    "                               index kept between runs in the user's cache folder)\n";

// What the commands that read and write texts share.
const QByteArray textsHelp =
    "list --names prints `ENTRY<TAB>NAME` a line: the in-game name from the game's texts, empty\n"
    "where the entry names none that is there. show prints name= and description= too; set and\n"
    "batch take them and write the text file into the work folder under its own path, in the\n"
    "encoding it was read in (a new one in UTF-16 LE, as the game reads them). Texts are printed\n"
    "and taken in the escaped form below (\\n for a line break).\n"
    "Names holding control characters are printed escaped (\\n, \\t, \\x1b, \\\\ for a backslash).\n";

const QByteArray exitCodesHelp =
    "EXIT CODES: 0 done, 1 a file or layout error (nothing written) or errors that check found,\n"
    "            2 a usage error (nothing written),\n"
    "            3 done, but the report could not be printed (standard output closed or broken)\n";

// The options by which `list` narrows a kind, as they are typed: an option named x becomes `--x`.
// Kinds that share an option put its name in more than once, which does no harm, since the names
// are only tested for membership. It is called while the table of commands() is being built, so it
// must not call commands() itself.
QStringList kindListOptions()
{
    QStringList names;
    for (const EditorKind& kind : editorKinds()) {
        for (const ListOption& option : kind.listOptions)
            names << "--" + option.name;
    }
    return names;
}

// Each kind with its keys, the keys of each number form and of flags grouped by what their
// values may be, and the values of its list options.
QByteArray kindsHelp()
{
    QByteArray text = "KINDS:\n";
    for (const EditorKind& kind : editorKinds()) {
        text += "  " + kind.name.toUtf8() + ' ' + kind.nameForm.toUtf8();
        for (const ListOption& option : kind.listOptions)
            text += "   (list --" + option.name.toUtf8() + ' ' + option.name.toUpper().toUtf8() + ')';
        text += "\n    keys: " + editscript::keysOf(kind).toUtf8() + '\n';
        // forms keeps the order in which the value forms first appear, which the map, sorted by
        // its keys, would lose. Fields with the same form share one line: if a and c take X and b
        // takes Y, the help prints `X: a, c` and then `Y: b`. A field that has no such text gets
        // no line here.
        QStringList forms;
        QMap<QString, QStringList> keysOf;
        for (const Field& field : kind.fields()) {
            if (field.codec == Codec::Rows || fields::allowed(field).isEmpty())
                continue;
            const QString form = fields::allowed(field);
            if (!forms.contains(form))
                forms << form;
            keysOf[form] << field.key;
        }
        for (const QString& form : forms)
            text += "    " + form.toUtf8() + ": " + keysOf[form].join(", ").toUtf8() + '\n';
        // The line starts with the same upper-case word that the kind's first line shows after the
        // option, so that the reader can match the placeholder to its values.
        for (const ListOption& option : kind.listOptions)
            text += "    " + option.name.toUpper().toUtf8() + ": " + option.values().join(", ").toUtf8() + '\n';
    }
    return text;
}

// The name has to match exactly, case included. The reference points into the static table, so it
// stays valid for the rest of the run.
const Command& commandNamed(const QString& name)
{
    for (const Command& command : commands()) {
        if (command.name == name)
            return command;
    }
    throw UsageError(QStringLiteral("Unknown command \"%1\".").arg(name));
}

} // namespace

// Built once, at the first call, and shared from then on. Nothing evaluated while the rows are
// built may call commands() again, and so neither valueOptions() nor usageText(): entering the
// initialisation of a local static a second time is undefined. The rows name their members, which
// must stay in the order Command declares them; a member left out keeps its default, so such a row
// needs no game and opens the base view. run has no usable default, because runCommand calls it
// without testing it.
const QList<Command>& commands()
{
    // In the order the help lists them.
    static const QList<Command> table{
        {.name = "list", .usage = "[OPTIONS] list KIND [--OPTION VALUE] [--names]", .valueOptions = kindListOptions(),
         .run = listCommand},
        {.name = "show", .usage = "[OPTIONS] show KIND NAME [--json]", .run = showCommand},
        {.name = "set", .usage = "[OPTIONS] set  KIND NAME KEY=VALUE... [--replace]", .run = setCommand},
        {.name = "batch", .usage = "[OPTIONS] batch [FILE] [--replace]",
         .help = "batch reads `KIND NAME KEY=VALUE...` lines from FILE or standard input (blank lines and\n"
                "lines starting with # are skipped; a value with blanks in double quotes, \\\" and \\\\ inside),\n"
                "checks them all, then writes every edited file once, all or nothing.\n"
                "Creator mode (the default) edits the game's file; a work-folder copy that an earlier run\n"
                "edited is never replaced silently: set and batch refuse it (exit 1, nothing written) unless\n"
                "--editor-mode continues the edited copy or --replace starts again from the game's file.\n"
                "For a central table (artifact-record, hero-class) only edits the write would undo count.\n",
         .run = batchCommand},
        {.name = "pack", .usage = "[OPTIONS] pack [--name NAME] [--target DIR] [--replace]",
         .valueOptions = {"--name", "--target"}, .run = packCommand},
        // Conflicts are those of the game as it is played, mods included.
        {.name = "conflicts", .usage = "--game DIR [--work-folder DIR] conflicts [--json]",
         .help = "conflicts lists every path that more than one archive of the game as it is played holds\n"
                "(data/*.pak, Maps/*.h5m, UserMODs/*.h5u; with --work-folder also the work folder, as the mod\n"
                "about to be packed): the path, then each source with its entry date, the winner first, then\n"
                "the reason (newer date; same date, where the game's pick is not reliable; a copy dated\n"
                "1980-01-01, which the game ignores). Paths whose copies hold identical bytes come last.\n"
                "--json adds each source's counts of paths it overrides and is overridden in.\n",
         .needsGame = "conflicts needs --game DIR.", .played = true, .run = conflictsCommand},
        {.name = "diff", .usage = "--game DIR diff SOURCE [--against SOURCE] [--names] [--json | --batch]",
         .help = "diff compares a SOURCE (a mod archive .h5m, .h5u or .pak, or a folder such as a work folder;\n"
                "a path of its own or one under the game folder) with the base game (less SOURCE when it is a\n"
                ".pak of the game's data folder), or with --against SOURCE:\n"
                "`KIND NAME KEY: OLD -> NEW` for every field that differs, `KIND NAME LIST: + ENTRY` and\n"
                "`- ENTRY` for list entries, `changed PATH` with the changed lines of other files, and\n"
                "`binary`, `added` and `missing` PATH (missing only against a source other than the game), and\n"
                "`replaced PATH` for a file over " + QByteArray::number(differences::maxComparedBytes / (1024 * 1024))
                + " MiB that differs (compared by size and CRC-32, never read whole).\n"
                "A changed name or description (in the object's file or the text file it refers to) is\n"
                "`KIND NAME name: OLD -> NEW` (`description:`); --names ends each object's line in a tab and\n"
                "its in-game name: the source's own text where it has one, else the game's.\n"
                "--json prints the same as data; --batch prints edit lines for batch, so that\n"
                "`diff --batch MOD | keldorian-cli batch` carries the mod's values over onto another base;\n"
                "what batch would not take stays a comment saying why.\n",
         .needsGame = "diff needs --game DIR: it compares with the game's archives.", .valueOptions = {"--against"},
         .run = diffCommand},
        // A mod is checked against the game it will be played with.
        {.name = "check", .usage = "--game DIR [--work-folder DIR] check [SOURCE] [--json]",
         .help = "check checks a mod before it ships: SOURCE (a mod archive or a folder; default: the work\n"
                "folder) against the game as it is played, less SOURCE itself. One finding a line,\n"
                "`SEVERITY PATH[:LINE]: MESSAGE`, then the counts; exit 0 when no error was found, 1 when some\n"
                "were. Errors: an href in an .xdb to a file neither the game nor the mod holds; a .txt without\n"
                "the UTF-16 mark FF FE that is not UTF-8 either (the game shows it empty); a file of a KIND its\n"
                "editor cannot read back; two objects of one root element and ObjectRecordID, one of them\n"
                "SOURCE's. Warnings: a copy another archive's beats (a newer or the same entry\n"
                "date, or its own dated 1980-01-01). Notes: a copy identical to the game's beneath it.\n",
         .needsGame = "check needs --game DIR: it checks against the game's archives.", .played = true,
         .run = checkCommand},
        {.name = "refs", .usage = "[OPTIONS] refs PATH [--json]",
         .help = "refs prints the files that refer to PATH (an href in an .xdb file, absolute or relative to\n"
                "its folder), one a line in name order: of the game as it is played, mods included, with\n"
                "--game DIR, else of the program folder.\n",
         .played = true, .run = refsCommand},
    };
    return table;
}

// Joins the options of all commands, not just those of the one being run: the words have to be
// split into options and values before the command among them is known.
QStringList valueOptions()
{
    QStringList names{"--program-folder", "--work-folder"};
    for (const Command& command : commands())
        names += command.valueOptions;
    return names;
}

QByteArray usageText()
{
    QByteArray text;
    // Only the first row finds text empty and gets `usage: `; the later ones get seven blanks, so
    // that the program names line up.
    for (const Command& command : commands())
        text += (text.isEmpty() ? "usage: " : "       ") + QByteArray("keldorian-cli ") + command.usage + '\n';
    text += "       keldorian-cli --help | --version\n" + runOptionsHelp;
    // A row without a paragraph holds an empty help and adds nothing.
    for (const Command& command : commands())
        text += command.help;
    return text + textsHelp + kindsHelp() + exitCodesHelp;
}

// The steps depend on their order. The run's own options come out first, wherever they stand, so
// that the command's name is then at the front. Mistakes in the run's options, an unknown command
// and a missing --game are all reported before startup::open() does any work. Words that belong to
// the command stay in args, and the command itself has to take or refuse them.
int runCommand(const QStringList& words)
{
    CommandArguments args(words, valueOptions());
    const auto program = args.option(QStringLiteral("--program-folder"));
    const auto game = args.option(QStringLiteral("--game"));
    const bool withMods = args.flag(QStringLiteral("--with-mods"));
    // Switched off before startup::open() runs; any later, the session's game would already have
    // been opened.
    if (args.flag(QStringLiteral("--no-cache")))
        indexcache::setEnabled(false);
    if (program && game)
        throw UsageError(QStringLiteral("Give either --program-folder or --game, not both."));
    if (withMods && !game)
        throw UsageError(QStringLiteral("--with-mods needs --game DIR."));
    startup::RunChoice choice;
    // --game comes first, then --program-folder, then the current directory. The check above has
    // made sure that at most one of the first two is set, so neither hides the other.
    choice.folder = game.value_or(program.value_or(QDir::currentPath()));
    choice.game = game.has_value();
    const auto work = args.option(QStringLiteral("--work-folder"));
    // Empty when the option is absent. work itself is still needed below: CommandRun records
    // whether a folder was asked for, which conflicts uses to leave the default one out.
    choice.workFolder = work.value_or(QString());
    if (args.flag(QStringLiteral("--editor-mode")))
        choice.workMode = WorkMode::Editor;
    const bool verbose = args.flag(QStringLiteral("--verbose"));
    // Takes the first word still left, whatever it looks like. `--verbose list KIND --names` has
    // lost --verbose by now and gives `list`, with KIND and --names left for listCommand. In
    // `--names list KIND` the command's own option stands in front, so --names is looked up and
    // refused as an unknown command.
    const Command& command = commandNamed(args.word("command"));
    // needsGame is both the switch and the message: a row with an empty text runs without --game.
    if (!game && !command.needsGame.isEmpty())
        throw UsageError(command.needsGame);
    // Either side is enough: `--game DIR list KIND` opens the base view, the same with --with-mods
    // the played one, and `--game DIR conflicts` the played one without being told, since its row
    // sets played.
    choice.view = withMods || command.played ? GameView::Played : GameView::Base;
    // The values follow the order of CommandRun's members. args is moved from, so the words are to
    // be read only through run.args after this line; command is not affected, as it refers to the
    // table.
    CommandRun run{startup::open(choice), std::move(args), verbose, work.has_value()};
    // Said before the command runs, so that these notes come ahead of its own. A state without a
    // database has none to give.
    if (run.state.database)
        cli::sayGameNotes(*run.state.database, verbose);
    // Exceptions from the command pass through to the caller; only a command that returns gives an
    // exit status here.
    return command.run(run);
}
