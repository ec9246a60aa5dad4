#pragma once

#include <QString>

#include <memory>

class Database;

enum class WorkMode { Creator, Editor };

// What a run edits: the game's files it reads and the work folder its saves write, in the work
// mode the lists follow. Nothing here is saved on exit; what one editor alone needs lives in that
// editor.
// Folders use "/" and the work and game folders end with one.
struct Workspace {
    QString programFolder;  // no trailing separator
    QString databaseFolder; // programFolder + "/GameMechanics"
    QString workFolder;     // ends with "/", or empty when none usable was chosen
    QString gameFolder;     // ends with "/" when valid
    WorkMode workMode = WorkMode::Creator;
    // Where the game's files come from; none means the program folder.
    std::shared_ptr<const Database> database;

    // Program-folder paths that start-up and the editors share.
    QString inProgram(const QString& relative) const;
    QString inWork(const QString& relative) const;
    // In creator mode, the work folder's edited copy of the game's file at relative, when it
    // holds one; empty otherwise (editor mode opens the copy itself).
    QString editedCopy(const QString& relative) const;
    // Why folder cannot be the work folder (it lies in the program folder or in the extracted
    // files the database reads, whose files saves would replace); empty when it can.
    QString unsafeWorkFolder(const QString& folder) const;
    // The game's files: the database, or the program folder when none is set.
    std::shared_ptr<const Database> game() const;
    // What the editors' lists and loads read: the game's files in creator mode, the work
    // folder in editor mode (whose folders may not exist yet: a list then shows nothing).
    std::shared_ptr<const Database> source() const;
};
