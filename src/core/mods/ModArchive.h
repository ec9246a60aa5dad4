#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// Packing the work folder's GameMechanics and MapObjects trees into one .h5m
// (zip) archive with the 7-Zip command-line program. The archiver always gets
// an argument list, never a shell command, so no name can change the command.
namespace modarchive {

// <target folder><mod name>.h5m; the target folder ends with "/".
QString archivePath(const QString& targetFolder, const QString& modName);
// a -tzip <archive> <work>GameMechanics/ <work>MapObjects/
QStringList arguments(const QString& archivePath, const QString& workFolder);

// Throws KeldorianError when the mod name is not a plain file name (it holds a
// path separator), when no work folder or no target folder is set.
void checkRequest(const QString& targetFolder, const QString& modName, const QString& workFolder);

// 7z.exe or 7z in besideProgram, else 7z or 7zz on searchPaths (the PATH when
// empty). Empty when there is none.
QString findArchiver(const QString& besideProgram, const QStringList& searchPaths = {});
// The same, beside this program and on the PATH.
QString findArchiver();

// The lines of the archiver's output worth showing a user: its warnings and
// errors, else the last lines it printed.
QString reportOf(const QByteArray& standardOutput, const QByteArray& standardError);

} // namespace modarchive

// One run of the archiver, either in the background (start(), then finished())
// or to its end (run()).
class ArchiveJob : public QObject {
    Q_OBJECT

public:
    struct Result {
        bool ok = false;
        QString archivePath;
        // For the user: where the archive is, or what went wrong.
        QString message;
    };

    // An empty archiver means none was found; the job then fails at once.
    ArchiveJob(const QString& archiver, const QString& archivePath, const QString& workFolder,
               QObject* parent = nullptr);

    void start();
    Result run();
    bool isRunning() const { return process_.state() != QProcess::NotRunning; }

signals:
    void finished(const ArchiveJob::Result& result);

private:
    void finish(const Result& result);
    Result resultOfExit(int exitCode, QProcess::ExitStatus status);

    QString archiver_;
    QString archivePath_;
    QString workFolder_;
    QProcess process_;
    bool done_ = false;
    Result result_;
};
