// keldorian-cli: the editor's core for scripts and batch edits.

#include "cli/CheckCommand.h"
#include "cli/ConflictsCommand.h"
#include "cli/DiffCommand.h"
#include "cli/EditScript.h"
#include "cli/PackCommand.h"
#include "cli/RefsCommand.h"
#include "core/base/Error.h"
#include "core/base/Folders.h"
#include "core/base/StandardStreams.h"
#include "core/base/Text.h"
#include "core/base/Version.h"
#include "core/database/GameDatabase.h"
#include "core/database/IndexCache.h"
#include "core/database/Workspace.h"
#include "core/document/SystemFiles.h"
#include "core/editors/Kinds.h"
#include "core/editors/ObjectTexts.h"
#include "core/mods/Differences.h"
#include "core/mods/ModCheck.h"
#include "core/session/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <exception>
#include <functional>
#include <optional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

QByteArray usageText()
{
    QByteArray text =
        "usage: keldorian-cli [OPTIONS] list KIND [--OPTION VALUE] [--names]\n"
        "       keldorian-cli [OPTIONS] show KIND NAME [--json]\n"
        "       keldorian-cli [OPTIONS] set  KIND NAME KEY=VALUE... [--replace]\n"
        "       keldorian-cli [OPTIONS] batch [FILE] [--replace]\n"
        "       keldorian-cli [OPTIONS] pack [--name NAME] [--target DIR] [--replace]\n"
        "       keldorian-cli --game DIR [--work-folder DIR] conflicts [--json]\n"
        "       keldorian-cli --game DIR diff SOURCE [--against SOURCE] [--names] [--json | --batch]\n"
        "       keldorian-cli --game DIR [--work-folder DIR] check [SOURCE] [--json]\n"
        "       keldorian-cli [OPTIONS] refs PATH [--json]   (the files that refer to PATH; a game as played)\n"
        "       keldorian-cli --help | --version\n"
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
        "                               index kept between runs in the user's cache folder)\n"
        "batch reads `KIND NAME KEY=VALUE...` lines from FILE or standard input (blank lines and\n"
        "lines starting with # are skipped; a value with blanks in double quotes, \\\" and \\\\ inside),\n"
        "checks them all, then writes every edited file once, all or nothing.\n"
        "Creator mode (the default) edits the game's file; a work-folder copy that an earlier run\n"
        "edited is never replaced silently: set and batch refuse it (exit 1, nothing written) unless\n"
        "--editor-mode continues the edited copy or --replace starts again from the game's file.\n"
        "For a central table (artifact-record, hero-class) only edits the write would undo count.\n"
        "conflicts lists every path that more than one archive of the game as it is played holds\n"
        "(data/*.pak, Maps/*.h5m, UserMODs/*.h5u; with --work-folder also the work folder, as the mod\n"
        "about to be packed): the path, then each source with its entry date, the winner first, then\n"
        "the reason (newer date; same date, where the game's pick is not reliable; a copy dated\n"
        "1980-01-01, which the game ignores). Paths whose copies hold identical bytes come last.\n"
        "--json adds each source's counts of paths it overrides and is overridden in.\n"
        "diff compares a SOURCE (a mod archive .h5m, .h5u or .pak, or a folder such as a work folder;\n"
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
        "what batch would not take stays a comment saying why.\n"
        "check checks a mod before it ships: SOURCE (a mod archive or a folder; default: the work\n"
        "folder) against the game as it is played, less SOURCE itself. One finding a line,\n"
        "`SEVERITY PATH[:LINE]: MESSAGE`, then the counts; exit 0 when no error was found, 1 when some\n"
        "were. Errors: an href in an .xdb to a file neither the game nor the mod holds; a .txt without\n"
        "the UTF-16 mark FF FE that is not UTF-8 either (the game shows it empty); a file of a KIND its\n"
        "editor cannot read back; two objects of one root element and ObjectRecordID, one of them\n"
        "SOURCE's. Warnings: a copy another archive's beats (a newer or the same entry\n"
        "date, or its own dated 1980-01-01). Notes: a copy identical to the game's beneath it.\n"
        "list --names prints `ENTRY<TAB>NAME` a line: the in-game name from the game's texts, empty\n"
        "where the entry names none that is there. show prints name= and description= too; set and\n"
        "batch take them and write the text file into the work folder under its own path, in the\n"
        "encoding it was read in (a new one in UTF-16 LE, as the game reads them). Texts are printed\n"
        "and taken in the escaped form below (\\n for a line break).\n"
        "Names holding control characters are printed escaped (\\n, \\t, \\x1b, \\\\ for a backslash).\n"
        "KINDS:\n";
    for (const EditorKind& kind : editorKinds()) {
        text += "  " + kind.name.toUtf8() + ' ' + kind.nameForm.toUtf8();
        for (const ListOption& option : kind.listOptions)
            text += "   (list --" + option.name.toUtf8() + ' ' + option.name.toUpper().toUtf8() + ')';
        text += "\n    keys: " + editscript::keysOf(kind).toUtf8() + '\n';
        // The keys of each number form and of flags, grouped by what their values may be.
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
        for (const ListOption& option : kind.listOptions)
            text += "    " + option.name.toUpper().toUtf8() + ": " + option.values().join(", ").toUtf8() + '\n';
    }
    text += "EXIT CODES: 0 done, 1 a file or layout error (nothing written) or errors that check found,\n"
            "            2 a usage error (nothing written),\n"
            "            3 done, but the report could not be printed (standard output closed or broken)\n";
    return text;
}

void out(const QByteArray& bytes)
{
    standardstreams::write(stdout, bytes);
}

// Options followed by a value; that value is never read as an option of its own.
bool takesValue(const QString& arg)
{
    static const QStringList options = [] {
        QStringList names{"--program-folder", "--work-folder", "--name", "--target", "--against"};
        for (const EditorKind& kind : editorKinds()) {
            for (const ListOption& option : kind.listOptions)
                names << "--" + option.name;
        }
        return names;
    }();
    return options.contains(arg);
}

bool isHelp(const QString& arg)
{
    return arg == QLatin1String("--help") || arg == QLatin1String("-h");
}

// Help is asked for before the command or right after it, never by an option's value or an
// entry's name.
bool asksForHelp(const QStringList& args)
{
    qsizetype i = 0;
    while (i < args.size() && args[i].startsWith('-') && !isHelp(args[i]))
        i += takesValue(args[i]) ? 2 : 1;
    return i < args.size() && (isHelp(args[i]) || (i + 1 < args.size() && isHelp(args[i + 1])));
}

std::optional<QString> takeOption(QStringList& args, const QString& name)
{
    qsizetype at = 0;
    while (at < args.size() && args[at] != name)
        at += takesValue(args[at]) ? 2 : 1;
    if (at >= args.size())
        return std::nullopt;
    if (at + 1 >= args.size() || args.at(at + 1).isEmpty())
        throw UsageError(QStringLiteral("%1 needs a value.").arg(name));
    const QString value = args.at(at + 1);
    args.remove(at, 2);
    return value;
}

bool takeFlag(QStringList& args, const QString& name)
{
    return args.removeAll(name) > 0;
}

QString takeWord(QStringList& args, const char* what)
{
    if (args.isEmpty())
        throw UsageError(QStringLiteral("Missing %1.").arg(QLatin1String(what)));
    return args.takeFirst();
}

void noneLeft(const QStringList& args)
{
    if (!args.isEmpty())
        throw UsageError(QStringLiteral("Unexpected argument \"%1\".").arg(args.first()));
}

QByteArray jsonString(const QByteArray& value)
{
    const QByteArray array = QJsonDocument(QJsonArray{QString::fromUtf8(value)}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

void show(const Workspace& state, const EditorKind& kind, const EditedFile& file, bool json)
{
    // Only the fields the file holds: a hero class shows the skills its record has.
    FieldValues values = file.values();
    values += file.readOnlyValues();
    // Its texts as stored, on one line each.
    const objecttexts::Sources sources(state);
    for (const QString& key : objecttexts::keysOf(kind)) {
        const objecttexts::Found found = objecttexts::find(sources, kind, file, *objecttexts::partNamed(key));
        const QString shown = found.text ? found.text->text() : QString();
        const QByteArray value = (json ? shown : text::escaped(shown)).toUtf8();
        // A value the kind shows by that key already (a hero's name from its face) gives way
        // to the game's text, where there is one.
        const auto same = std::find_if(values.begin(), values.end(), [&](const auto& pair) { return pair.first == key; });
        if (same == values.end())
            values.append({key, value});
        else if (found.text)
            same->second = value;
    }
    if (!json) {
        for (const auto& [key, value] : values)
            out(key.toUtf8() + '=' + value + '\n');
        return;
    }
    QByteArrayList members;
    for (const auto& [key, value] : values)
        members << jsonString(key.toUtf8()) + ':' + jsonString(value);
    out('{' + members.join(',') + "}\n");
}

QMap<QString, QString> listOptions(const EditorKind& kind, QStringList& args)
{
    QMap<QString, QString> options;
    for (const ListOption& option : kind.listOptions) {
        const QString flag = "--" + option.name;
        const auto value = takeOption(args, flag);
        if (!value) {
            throw UsageError(QStringLiteral("list %1 needs %2 %3; %4: %5.")
                                 .arg(kind.name, flag, option.name.toUpper(), option.name,
                                      option.values().join(QStringLiteral(", "))));
        }
        options.insert(option.name, *value);
    }
    return options;
}

void checkWorkFolder(const Workspace& state)
{
    const QString unsafe = state.unsafeWorkFolder(state.workFolder);
    if (!unsafe.isEmpty())
        throw KeldorianError(unsafe);
}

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

// The index of the game a --game run opened.
const std::shared_ptr<const GameIndex>& gameIndex(const Workspace& state)
{
    return static_cast<const GameDatabase&>(*state.database).sharedIndex();
}

// What opening the game had to say. What it skipped changes what every command sees, so it is
// said, in one line; what the game itself ignores or cannot decide (an epoch-dated member,
// copies of one date) is the same on every run and said only with --verbose, where every note
// is said whole. conflicts and diff report those per path anyway.
void sayGameNotes(const Database& game, bool verbose)
{
    const QStringList notes = verbose ? game.notes() : game.problems();
    const auto say = [](const QString& note) { standardstreams::printLine(stderr, "keldorian-cli: note: " + note); };
    if (verbose || notes.size() <= 1) {
        for (const QString& note : notes)
            say(note);
        return;
    }
    say(QStringLiteral("%1 (and %2 more skipped; --verbose names them all)").arg(notes.first()).arg(notes.size() - 1));
}

// makeApplication makes the application object for a command that needs one.
int run(QStringList args, const std::function<void()>& makeApplication)
{
    Workspace state;
    const auto program = takeOption(args, QStringLiteral("--program-folder"));
    const auto game = takeOption(args, QStringLiteral("--game"));
    const bool withMods = takeFlag(args, QStringLiteral("--with-mods"));
    if (takeFlag(args, QStringLiteral("--no-cache")))
        indexcache::setEnabled(false);
    if (program && game)
        throw UsageError(QStringLiteral("Give either --program-folder or --game, not both."));
    if (withMods && !game)
        throw UsageError(QStringLiteral("--with-mods needs --game DIR."));
    state.programFolder = QDir(game.value_or(program.value_or(QDir::currentPath()))).absolutePath();
    state.databaseFolder = state.inProgram(QStringLiteral("GameMechanics"));
    const auto work = takeOption(args, QStringLiteral("--work-folder"));
    state.workFolder = work ? folders::withTrailingSlash(QDir(*work).absolutePath()) : folders::defaultWorkFolder();
    if (takeFlag(args, QStringLiteral("--editor-mode")))
        state.workMode = WorkMode::Editor;
    const bool verbose = takeFlag(args, QStringLiteral("--verbose"));
    const QString command = takeWord(args, "command");
    // Conflicts are those of the game as it is played, mods included.
    const bool conflicts = command == "conflicts";
    if (conflicts && !game)
        throw UsageError(QStringLiteral("conflicts needs --game DIR."));
    // A mod is checked against the game it will be played with.
    const bool check = command == "check";
    if (check && !game)
        throw UsageError(QStringLiteral("check needs --game DIR: it checks against the game's archives."));
    if (game) {
        if (!GameIndex::isGame(state.programFolder)) {
            throw KeldorianError(QStringLiteral("\"%1\" is not an installed game: it has no bin/H5_Game.exe.")
                                     .arg(QDir::toNativeSeparators(state.programFolder)));
        }
        const GameView view = withMods || conflicts || check || command == "refs" ? GameView::Played : GameView::Base;
        state.database = std::make_shared<GameDatabase>(state.programFolder, view);
        // Freeing a large game's index path by path would cost a tenth of the run; the
        // process's end frees it at once.
        static const auto* keptToTheEnd = new std::shared_ptr<const Database>(state.database);
        Q_UNUSED(keptToTheEnd);
        sayGameNotes(*state.database, verbose);
    }

    if (conflicts) {
        const bool json = takeFlag(args, QStringLiteral("--json"));
        noneLeft(args);
        out(conflictsReport(*gameIndex(state), work ? state.workFolder : QString(), json));
        return 0;
    }
    if (check) {
        const bool json = takeFlag(args, QStringLiteral("--json"));
        const QString sourceName = args.isEmpty() ? state.workFolder : args.takeFirst();
        noneLeft(args);
        // A path that looks like an option is given as ./-NAME.
        if (sourceName.startsWith('-'))
            throw UsageError(QStringLiteral("Unknown option \"%1\" of check.").arg(sourceName));
        const DiffSource source = differences::open(state.programFolder, sourceName);
        // What the source's archive skipped is not checked: said, as the game's notes are.
        if (source.index)
            sayGameNotes(*source.database, verbose);
        const QList<CheckFinding> findings = modcheck::check(gameIndex(state), source);
        out(json ? checkreport::json(findings) : checkreport::text(findings));
        return modcheck::count(findings, CheckFinding::Severity::Error) > 0 ? 1 : 0;
    }
    if (command == "refs") {
        out(refscommand::run(*state.game(), args));
        return 0;
    }
    if (command == "list") {
        const EditorKind& kind = editorKind(takeWord(args, "kind"));
        const bool names = takeFlag(args, QStringLiteral("--names"));
        const QMap<QString, QString> options = listOptions(kind, args);
        noneLeft(args);
        const QStringList listed = kind.list(state, options);
        // One entry a line, whatever a file's name holds.
        if (names) {
            // A list under options names its entries inside them: TOWN/FILE is listed as FILE.
            QString within;
            for (const ListOption& option : kind.listOptions)
                within += options.value(option.name) + '/';
            QStringList entries;
            for (const QString& entry : listed)
                entries << within + entry;
            const QList<objecttexts::EntryName> named = objecttexts::namesOf(state, kind, entries);
            for (qsizetype i = 0; i < listed.size(); ++i)
                out(text::escaped(listed[i]).toUtf8() + '\t' + text::escaped(named[i].name).toUtf8() + '\n');
        } else {
            for (const QString& entry : listed)
                out(text::escaped(entry).toUtf8() + '\n');
        }
        if (listed.isEmpty() && kind.emptyListNote) {
            const QString note = kind.emptyListNote(state);
            if (!note.isEmpty())
                standardstreams::printLine(stderr, "keldorian-cli: " + note);
        }
        return 0;
    }
    if (command == "show") {
        const EditorKind& kind = editorKind(takeWord(args, "kind"));
        const QString entry = takeWord(args, "name");
        const bool json = takeFlag(args, QStringLiteral("--json"));
        noneLeft(args);
        const auto file = editscript::open(state, kind, entry);
        if (kind.sharedFile)
            file->focus(entry);
        show(state, kind, *file, json);
        return 0;
    }
    if (command == "set" || command == "batch") {
        const bool replace = takeFlag(args, QStringLiteral("--replace"));
        QList<EditLine> edits;
        if (command == "set") {
            const EditorKind& kind = editorKind(takeWord(args, "kind"));
            const QString entry = takeWord(args, "name");
            edits << editscript::parse(kind, entry, args);
        } else {
            const QString file = args.isEmpty() ? QString() : args.takeFirst();
            noneLeft(args);
            edits = editscript::parseBatch(readBatch(file));
        }
        checkWorkFolder(state);
        QStringList notes;
        const QStringList written = editscript::apply(state, edits, replace, &notes);
        for (const QString& note : std::as_const(notes))
            standardstreams::printLine(stderr, "keldorian-cli: note: " + note);
        for (const QString& path : written)
            out(QDir::toNativeSeparators(path).toUtf8() + '\n');
        return 0;
    }
    if (command == "diff") {
        if (!game)
            throw UsageError(QStringLiteral("diff needs --game DIR: it compares with the game's archives."));
        const auto against = takeOption(args, QStringLiteral("--against"));
        const bool json = takeFlag(args, QStringLiteral("--json"));
        const bool batch = takeFlag(args, QStringLiteral("--batch"));
        const bool names = takeFlag(args, QStringLiteral("--names"));
        if (json && batch)
            throw UsageError(QStringLiteral("Give either --json or --batch, not both."));
        const QString sourceName = takeWord(args, "source");
        noneLeft(args);
        const DiffSource source = differences::open(state.programFolder, sourceName);
        const DiffSource base = against ? differences::open(state.programFolder, *against)
                                        : differences::gameBeneath(gameIndex(state), source.path);
        const Differences found = differences::compare(base, source);
        // What the run's own game index said is said once, already at the start.
        const QStringList said = state.database->notes();
        for (const QString& note : found.notes) {
            if (said.contains(note))
                continue;
            standardstreams::printLine(stderr, "keldorian-cli: note: " + note);
        }
        out(json ? diffreport::json(found) : batch ? diffreport::batch(found) : diffreport::text(found, names));
        return 0;
    }
    if (command == "pack") {
        const QString name = takeOption(args, QStringLiteral("--name")).value_or(QStringLiteral("MyMOD"));
        const QString target = takeOption(args, QStringLiteral("--target")).value_or(QString());
        const bool replace = takeFlag(args, QStringLiteral("--replace"));
        noneLeft(args);
        checkWorkFolder(state);
        makeApplication(); // the archiver is looked for beside this program and runs as a QProcess
        out(QDir::toNativeSeparators(packMod(state, name, target, replace)).toUtf8() + '\n');
        return 0;
    }
    throw UsageError(QStringLiteral("Unknown command \"%1\".").arg(command));
}

void fail(const QString& message)
{
    standardstreams::printLine(stderr, "keldorian-cli: " + message);
}

} // namespace

// A closed standard output would hand its number to the next file opened (a save's
// temporary): it gets a stand-in that takes nothing, and the run says so at its end.
bool keepStandardOutputSlot()
{
#ifdef Q_OS_UNIX
    // A reader that went away (| head) is reported at the end, not fatal after the edits.
    std::signal(SIGPIPE, SIG_IGN);
    if (::fcntl(STDOUT_FILENO, F_GETFD) == -1 && errno == EBADF) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0 && null != STDOUT_FILENO) {
            ::dup2(null, STDOUT_FILENO);
            ::close(null);
        }
        return false;
    }
#endif
    return true;
}

// The exit status once the command ran: what it printed must have reached its reader.
int reported(int status, bool outputOpen)
{
    const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (outputOpen && written)
        return status;
    const QString why = !outputOpen ? QStringLiteral("standard output is closed")
                                    : systemfile::errorText(errno);
    fail(QStringLiteral("the report could not be printed (%1); the command itself ran to its end.").arg(why));
    return status == 0 ? 3 : status;
}

int main(int argc, char* argv[])
{
    standardstreams::useBinaryMode();
    const bool outputOpen = keepStandardOutputSlot();
    // Only pack needs Qt's application object. Making it loads the system's locale and an event
    // loop, a tenth of a batch's run, so the other commands go without it.
    std::optional<QCoreApplication> app;
    const auto makeApplication = [&] {
        if (!app)
            app.emplace(argc, argv);
    };
    QStringList args;
#ifdef Q_OS_WIN
    makeApplication(); // argv is in the ANSI code page; the application reads the wide command line
    args = QCoreApplication::arguments().mid(1);
#else
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
#endif
    text::setEnglish(true);
    settings::nameApplication(); // the editor's cache folder is the command line's too
    if (args == QStringList{QStringLiteral("--version")}) {
        out(QByteArray("keldorian-cli ") + keldorian::version + '\n');
        return reported(0, outputOpen);
    }
    if (args.isEmpty() || asksForHelp(args)) {
        out(usageText());
        return reported(args.isEmpty() ? 2 : 0, outputOpen);
    }
    try {
        return reported(run(args, makeApplication), outputOpen);
    } catch (const UsageError& failure) {
        fail(failure.message());
        standardstreams::printLine(stderr, QStringLiteral("Run keldorian-cli --help for the verbs, kinds and keys."));
        return 2;
    } catch (const KeldorianError& failure) {
        fail(failure.message());
        return 1;
    } catch (const std::exception& failure) {
        fail(QString::fromLocal8Bit(failure.what()));
        return 1;
    } catch (...) {
        fail(QStringLiteral("unexpected failure"));
        return 1;
    }
}
