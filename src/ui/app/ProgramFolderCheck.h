#pragma once

// Runs before the main window opens. When the current folder holds no
// database, says what a program folder must hold (on the error stream too, for
// a start from a terminal) and offers the folder picker; a chosen folder
// becomes the current folder, and is checked in turn. Declining keeps the
// folder: start-up then stops where the database is missing, and the mod and
// language pages still work. True when the user chose another folder.
bool checkProgramFolder();
