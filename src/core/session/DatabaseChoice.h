#pragma once

#include "core/database/GameIndex.h"

#include <QString>

#include <memory>
#include <optional>

class Database;

// The database a user chose: a folder of extracted game files, or an installed game and its
// view. Remembered between runs in the user's settings.
struct DatabaseChoice {
    QString folder;
    bool game = false;
    GameView view = GameView::Base;

    bool operator==(const DatabaseChoice&) const = default;
};

namespace databasechoice {

// What folder holds: an installed game (bin/H5_Game.exe) in view, or an extracted program
// folder (GameMechanics). Throws KeldorianError saying what a database must hold otherwise.
DatabaseChoice choiceFor(const QString& folder, GameView view);
// Opens the choice: a game reads its archives' central directories here. Throws
// KeldorianError when the folder no longer holds the game or the extracted files it held.
std::shared_ptr<const Database> open(const DatabaseChoice& choice);

std::optional<DatabaseChoice> remembered();
void remember(const DatabaseChoice& choice);

} // namespace databasechoice
