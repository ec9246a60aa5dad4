#pragma once

#include "core/database/Workspace.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class Database;

// The words of a command line after the program's name, read as every command reads them: an
// option wherever it stands, the other words in their order.
class CommandArguments {
public:
    // valueOptions are the options followed by a value, which is never read as an option of its own.
    CommandArguments(QStringList words, QStringList valueOptions);

    // The value after name, both removed; none when name is not given. Throws UsageError when
    // no value follows.
    std::optional<QString> option(const QString& name);
    // Whether name is given; it is removed wherever it stands.
    bool flag(const QString& name);
    // The next word, removed; throws UsageError saying what is missing when none is left.
    QString word(const char* what);
    // The next word, removed, or empty when none is left.
    QString optionalWord();
    // The words not taken yet.
    const QStringList& left() const { return words_; }
    // Throws UsageError naming the first word not taken.
    void noneLeft() const;
    // Whether help is asked for before the command or right after it, never by an option's
    // value or an entry's name.
    bool asksForHelp() const;

private:
    bool takesValue(const QString& word) const;

    QStringList words_;
    QStringList valueOptions_;
};

// What a command runs on: the run's state from the session's start-up, and its own words.
struct CommandRun {
    Workspace state;
    CommandArguments args;        // what is left after the run's own options and the command's name
    bool verbose = false;         // every note about the game, not only what was skipped
    bool workFolderGiven = false; // --work-folder was given, not the default taken
};

namespace cli {

// bytes on standard output, as they are.
void out(const QByteArray& bytes);
// One line on the error stream after the program's name.
void say(const QString& line);
void note(const QString& line);
// What opening a game or an archive had to say. What it skipped changes what every command
// sees, so it is said, in one line; what the game itself ignores or cannot decide (an
// epoch-dated member, copies of one date) is the same on every run and said only with
// verbose, where every note is said whole.
void sayGameNotes(const Database& game, bool verbose);
// Throws KeldorianError when writing into the work folder would replace the game's own files.
void checkWorkFolder(const Workspace& state);

} // namespace cli
