#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace shell {
enum class Unsaved;
}

// Stands in for the desktop's dialogs so that none blocks a test: records what
// the program said and asked, and answers from the queues, each answer once.
// An empty queue answers No or Cancel.
struct Desktop {
    QStringList messages;
    QStringList captions; // of messages, in the same order
    QStringList errors;
    QStringList warnings;
    QStringList questions;
    QList<bool> answers;
    // Asked about unsaved edits, answered from choices; an empty queue answers Cancel.
    QStringList unsavedQuestions;
    QList<shell::Unsaved> choices;
    QStringList folderTitles;
    QList<std::optional<QString>> folders;
    QList<std::optional<QString>> names;
    QStringList files;
    QStringList fileFolders; // where each file dialog opened
    QStringList opened;
    // Whether the desktop takes the files handed to it.
    bool desktopOpens = true;

    // Points every shell::hooks() entry at this object.
    void install();
    // Each message as "caption: text".
    QStringList captionedMessages() const;
};
