#pragma once

#include <QLocale>
#include <QString>
#include <functional>

// The installed game as the mod manager sees it: the game folder (ending with
// "/"), its executables, and the mods of its Maps folder. An active mod ends in
// "h5m", a disabled one in "bak". Every operation here refuses to overwrite a
// file and throws KeldorianError saying what did not happen and why.
namespace mapsfolder {

enum class Launch { Game, MapEditor, ExpansionGame, ExpansionMapEditor };

// bin/H5_Game.exe, bin/H5_MapEditor.exe, bina1/H5_Game.exe, bina1/H5_MapEditor.exe
QString launchPath(const QString& gameFolder, Launch which);
bool canLaunch(const QString& gameFolder, Launch which);
// A game folder holds bin/H5_Game.exe; an empty text never qualifies.
bool isGameFolder(const QString& gameFolder);
// The game folder + "Maps", joined as written.
QString mapsFolder(const QString& gameFolder);

// "1023 B", "1,0 KB", "2,50 MB", ... with the locale's decimal separator.
QString sizeText(qint64 bytes, const QLocale& locale = QLocale::system());
// Opens the file for reading to learn its size.
qint64 fileSize(const QString& path);

// The path less its last three characters, plus three.
QString withLastThree(const QString& path, const QString& three);
// mod.bak -> mod.h5m and back. Return the new path.
QString enableMod(const QString& path);
QString disableMod(const QString& path);
// Gives the file a new name inside mapsFolder: a name modname::check takes, with the mod's
// own extension added when it has none of the lists' (".h5m", ".bak"). Returns the new path.
QString renameMod(const QString& path, const QString& mapsFolder, const QString& newName);
void deleteMod(const QString& path);

// A chosen file whose path ends exactly in "pak" (case counts) is an old mod.
bool isOldPak(const QString& source);
// mapsFolder/<the source's name>, with an old mod's "pak" turned into "h5m".
QString installTarget(const QString& source, const QString& mapsFolder);
// The path with " (n)" before its extension; n = 1 is the path itself.
QString numberedName(const QString& path, int n);
// Copies source to target, or to target's first numbered name not taken, in
// chunks. progress(done, total) may return false to cancel. Returns the path
// written, or nothing when cancelled; a failed or cancelled copy leaves no file.
QString copyMod(const QString& source, const QString& target,
                const std::function<bool(qint64 done, qint64 total)>& progress = {});

} // namespace mapsfolder
