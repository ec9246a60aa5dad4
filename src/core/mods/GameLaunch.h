#pragma once

#include <QString>
#include <QStringList>

// Starting the game's Windows programs on this system: with Wine when it is on
// the PATH; otherwise the caller hands the file to the desktop.
namespace launching {

// wine on searchPaths (the PATH when empty); empty when there is none, and on Windows.
QString findWine(const QStringList& searchPaths = {});

// Starts exe with wine and does not wait: an argument list, never a shell
// command; the exe's own folder as the working folder, as the game expects;
// this process's environment, so that a WINEPREFIX set there is kept.
// Throws KeldorianError when wine cannot be started.
void startWithWine(const QString& wine, const QString& exe);

// What to tell the user when neither Wine nor the desktop can start exe (on Windows, when the
// desktop cannot).
QString nothingCanStart(const QString& exe);

} // namespace launching
