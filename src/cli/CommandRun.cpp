/*
 * Hands out the words of a command line by removing them, and prints what the commands have to
 * say. option() and flag() take named words wherever they stand; word() and optionalWord() take
 * from the front, and noneLeft() rejects what remains. Options therefore have to be taken before
 * the plain words. Reports go to standard output and remarks to the error stream, so a redirected
 * report holds no remarks.
 */
#include "cli/CommandRun.h"

#include "core/base/Error.h"
#include "core/base/StandardStreams.h"
#include "core/database/Database.h"

#include <cstdio>

CommandArguments::CommandArguments(QStringList words, QStringList valueOptions)
    : words_(std::move(words)), valueOptions_(std::move(valueOptions))
{
}

bool CommandArguments::takesValue(const QString& word) const
{
    return valueOptions_.contains(word);
}

std::optional<QString> CommandArguments::option(const QString& name)
{
    qsizetype at = 0;
    // Steps over the value of each listed option: with --against listed, a search for
    // --work-folder in `diff A --against --work-folder` visits 0, 1, 2, then 4, and finds none.
    while (at < words_.size() && words_[at] != name)
        at += takesValue(words_[at]) ? 2 : 1;
    if (at >= words_.size())
        return std::nullopt;
    // An empty value counts as missing.
    if (at + 1 >= words_.size() || words_.at(at + 1).isEmpty())
        throw UsageError(QStringLiteral("%1 needs a value.").arg(name));
    const QString value = words_.at(at + 1);
    words_.remove(at, 2);
    return value;
}

bool CommandArguments::flag(const QString& name)
{
    // A flag given twice is removed in full and counts once.
    return words_.removeAll(name) > 0;
}

QString CommandArguments::word(const char* what)
{
    if (words_.isEmpty())
        throw UsageError(QStringLiteral("Missing %1.").arg(QLatin1String(what)));
    return words_.takeFirst();
}

QString CommandArguments::optionalWord()
{
    return words_.isEmpty() ? QString() : words_.takeFirst();
}

void CommandArguments::noneLeft() const
{
    if (!words_.isEmpty())
        throw UsageError(QStringLiteral("Unexpected argument \"%1\".").arg(words_.first()));
}

bool CommandArguments::asksForHelp() const
{
    const auto isHelp = [](const QString& word) { return word == QLatin1String("--help") || word == QLatin1String("-h"); };
    qsizetype i = 0;
    while (i < words_.size() && words_[i].startsWith('-') && !isHelp(words_[i]))
        i += takesValue(words_[i]) ? 2 : 1;
    // i stops at help itself or at the first word that is no option: `list --help` gives true,
    // `show KIND --help` false.
    return i < words_.size() && (isHelp(words_[i]) || (i + 1 < words_.size() && isHelp(words_[i + 1])));
}

namespace cli {

void out(const QByteArray& bytes)
{
    standardstreams::write(stdout, bytes);
}

void say(const QString& line)
{
    standardstreams::printLine(stderr, "keldorian-cli: " + line);
}

void note(const QString& line)
{
    say("note: " + line);
}

void sayGameNotes(const Database& game, bool verbose)
{
    const QStringList notes = verbose ? game.notes() : game.problems();
    if (verbose || notes.size() <= 1) {
        for (const QString& line : notes)
            note(line);
        return;
    }
    // At least two notes are left here: of three, the first is shown and the others counted as `2
    // more`.
    note(QStringLiteral("%1 (and %2 more skipped; --verbose names them all)").arg(notes.first()).arg(notes.size() - 1));
}

void checkWorkFolder(const Workspace& state)
{
    const QString unsafe = state.unsafeWorkFolder(state.workFolder);
    if (!unsafe.isEmpty())
        throw KeldorianError(unsafe);
}

} // namespace cli
