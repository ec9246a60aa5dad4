#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;
class QTemporaryFile;

// Starting the game's Windows programs on this system: with Wine when it is on
// the PATH; otherwise the caller hands the file to the desktop.
namespace gamelaunch {

// wine on searchPaths (the PATH when empty); empty when there is none, and on Windows.
QString findWine(const QStringList& searchPaths = {});

// A program Wine was asked to start, watched for its first seconds. Wine that cannot start a
// program (a missing or broken file, a prefix it cannot use) says why on its standard error and
// ends with an error exit at once, while a started game runs on for hours: an error exit within
// the watch is reported with what Wine said, and anything later is the game's own business.
// It deletes itself when the program ends; a program still running when the editor closes is
// left running.
class WineStart : public QObject {
    Q_OBJECT

public:
    // How long a start is watched, and how much of what Wine said a failure shows at most.
    static constexpr int watchedMs = 10000;
    static constexpr qint64 shownBytes = 4096;

    ~WineStart() override;

signals:
    // Wine ended with an error exit, or crashed, while watched; message says so in the
    // interface's language, with the end of what Wine wrote on its standard error.
    void failed(const QString& message);

private:
    WineStart(const QString& exe, int watchMs);
    friend WineStart* startWithWine(const QString& wine, const QString& exe, int watchMs);

    void ended(int exitCode, bool crashed);
    void stopWatching();
    // The end of what Wine wrote on its standard error, at most shownBytes.
    QString saidByWine();

    QString exe_;
    QProcess* process_ = nullptr;
    QTemporaryFile* errors_ = nullptr; // Wine's standard error while watched
    bool watching_ = true;
};

// Starts exe with wine and does not wait: an argument list, never a shell command; the exe's
// own folder as the working folder, as the game expects; this process's environment, so that a
// WINEPREFIX set there is kept. Throws KeldorianError when wine cannot be started. The start is
// watched for watchMs (see WineStart).
WineStart* startWithWine(const QString& wine, const QString& exe, int watchMs = WineStart::watchedMs);

// What to tell the user when neither Wine nor the desktop can start exe (on Windows, when the
// desktop cannot).
QString nothingCanStart(const QString& exe);

} // namespace gamelaunch
