// keldorian-cli: the editor's core for scripts and batch edits.

#include "cli/Kind.h"
#include "cli/PackCommand.h"
#include "core/Error.h"
#include "core/app/Folders.h"
#include "core/app/Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>

namespace {

const char* const usageText =
    "usage: keldorian-cli [OPTIONS] list KIND [KIND OPTIONS]\n"
    "       keldorian-cli [OPTIONS] show KIND NAME [--json]\n"
    "       keldorian-cli [OPTIONS] set  KIND NAME KEY=VALUE...\n"
    "       keldorian-cli [OPTIONS] pack [--name NAME] [--target DIR] [--replace]\n"
    "OPTIONS: --program-folder DIR (default: the current directory)\n"
    "         --work-folder DIR    (default: the editor's default work folder)\n"
    "         --editor-mode        (read what the work folder holds; default: creator mode)\n";

void out(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

QString takeOption(QStringList& args, const QString& name)
{
    const qsizetype at = args.indexOf(name);
    if (at < 0)
        return {};
    if (at + 1 >= args.size())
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

Kind findKind(const QString& name)
{
    for (const Kind& kind : allKinds()) {
        if (kind.name == name)
            return kind;
    }
    QStringList names;
    for (const Kind& kind : allKinds())
        names << kind.name;
    throw UsageError(QStringLiteral("Unknown kind \"%1\"; known kinds: %2.").arg(name, names.join(", ")));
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

void show(const FieldFile& file, bool json)
{
    const FieldValues values = file.values();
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

// Splits KEY=VALUE pairs into field values (checked against the field's
// encoding) and the kind's own actions, both in the order given.
void parseAssignments(const QStringList& args, const Kind& kind, const FieldFile& file, FieldValues& values,
                      QList<QPair<QString, QString>>& actions)
{
    if (args.isEmpty())
        throw UsageError(QStringLiteral("Nothing to set: give KEY=VALUE pairs."));
    for (const QString& arg : args) {
        const qsizetype eq = arg.indexOf('=');
        if (eq <= 0)
            throw UsageError(QStringLiteral("\"%1\" is not KEY=VALUE.").arg(arg));
        const QString key = arg.left(eq);
        const QString value = arg.mid(eq + 1);
        if (kind.actionKeys.contains(key)) {
            actions.append({key, value});
            continue;
        }
        const Field field = file.field(key);
        if (field.choices && !field.choices->rowOf(value.toUtf8())) {
            throw UsageError(QStringLiteral("%1 must be one of: %2.").arg(key, field.choices->ids().join(", ")));
        }
        if (field.flag && value != "true" && value != "false")
            throw UsageError(QStringLiteral("%1 must be true or false.").arg(key));
        values.append({key, value.toUtf8()});
    }
}

int run(QStringList args)
{
    AppState state;
    const QString program = takeOption(args, QStringLiteral("--program-folder"));
    state.programFolder = QDir(program.isEmpty() ? QDir::currentPath() : program).absolutePath();
    state.databaseFolder = state.inProgram(QStringLiteral("GameMechanics"));
    const QString work = takeOption(args, QStringLiteral("--work-folder"));
    state.workFolder = work.isEmpty() ? folders::defaultWorkFolder()
                                      : folders::withTrailingSlash(QDir(work).absolutePath());
    if (takeFlag(args, QStringLiteral("--editor-mode")))
        state.workMode = WorkMode::Editor;

    const QString command = takeWord(args, "command");
    if (command == "list") {
        const Kind kind = findKind(takeWord(args, "kind"));
        const QStringList entries = kind.list(state, args);
        noneLeft(args);
        for (const QString& entry : entries)
            out(entry.toUtf8() + '\n');
        return 0;
    }
    if (command == "show") {
        const Kind kind = findKind(takeWord(args, "kind"));
        const QString entry = takeWord(args, "name");
        const bool json = takeFlag(args, QStringLiteral("--json"));
        noneLeft(args);
        show(*kind.open(state, entry), json);
        return 0;
    }
    if (command == "set") {
        const Kind kind = findKind(takeWord(args, "kind"));
        const QString entry = takeWord(args, "name");
        // Check the whole command line before anything is read or written.
        for (const QString& arg : args) {
            if (arg.indexOf('=') <= 0)
                throw UsageError(QStringLiteral("\"%1\" is not KEY=VALUE.").arg(arg));
        }
        auto file = kind.open(state, entry);
        FieldValues values;
        QList<QPair<QString, QString>> actions;
        parseAssignments(args, kind, *file, values, actions);
        out(QDir::toNativeSeparators(kind.save(*file, state, values, actions)).toUtf8() + '\n');
        return 0;
    }
    if (command == "pack") {
        const QString name = args.contains(QStringLiteral("--name")) ? takeOption(args, QStringLiteral("--name"))
                                                                      : QStringLiteral("MyMOD");
        const QString target = takeOption(args, QStringLiteral("--target"));
        const bool replace = takeFlag(args, QStringLiteral("--replace"));
        noneLeft(args);
        out(QDir::toNativeSeparators(packMod(state, name, target, replace)).toUtf8() + '\n');
        return 0;
    }
    throw UsageError(QStringLiteral("Unknown command \"%1\".").arg(command));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    text::setEnglish(true);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.contains("--help") || args.contains("-h")) {
        out(usageText);
        return args.isEmpty() ? 2 : 0;
    }
    try {
        return run(args);
    } catch (const UsageError& failure) {
        std::fprintf(stderr, "keldorian-cli: %s\n%s", failure.message().toLocal8Bit().constData(), usageText);
        return 2;
    } catch (const KeldorianError& failure) {
        std::fprintf(stderr, "keldorian-cli: %s\n", failure.message().toLocal8Bit().constData());
        return 1;
    }
}
