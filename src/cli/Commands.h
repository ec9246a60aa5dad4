#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct CommandRun;

// One command of keldorian-cli: what the help says of it and what runs it. A new command is
// one row of commands().
struct Command {
    QString name{};
    QByteArray usage{};       // its usage line after the program's name
    QByteArray help{};        // its paragraph of the help after the options, or empty
    QString needsGame{};      // the usage error it gives without --game DIR; empty when it needs none
    bool played = false;      // it opens the game as it is played, mods included, without --with-mods
    QStringList valueOptions{}; // its options that are followed by a value
    int (*run)(CommandRun& run) = nullptr; // the exit status, once the command is done
};

// Every command, in the order the help lists them.
const QList<Command>& commands();
// The options followed by a value, the run's and every command's.
QStringList valueOptions();
// The help: usage lines, the options, each command's paragraph, then the kinds and their keys.
QByteArray usageText();
// Runs the command line words (without the program's name) on the state the session's start-up
// gives; its exit status. Throws UsageError for a wrong command line, KeldorianError when the
// command fails.
int runCommand(const QStringList& words);
