#pragma once

#include <QString>

enum class WorkMode { Creator, Editor };

// The program-wide values that live for one run; nothing here is saved on exit. What one
// editor alone needs lives in that editor.
// Folders use "/" and the work and game folders end with one.
struct AppState {
    QString programFolder;  // no trailing separator
    QString databaseFolder; // programFolder + "/GameMechanics"
    QString workFolder;     // ends with "/", or empty when none usable was chosen
    QString gameFolder;     // ends with "/" when valid
    WorkMode workMode = WorkMode::Creator;

    // Program-folder paths that start-up and the editors share.
    QString inProgram(const QString& relative) const;
    QString inWork(const QString& relative) const;
    // The folder an editor's list shows: the program folder's copy in creator mode, the work
    // folder's copy in editor mode (which may not exist yet: the list then shows nothing).
    QString listFolder(const QString& relative) const;
};
