#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;

// What one packing of the work folder will do, settled before the archiver runs.
struct PackPlan {
    QString archivePath;   // <target folder><mod name>.h5m
    QStringList trees;     // the work folder's trees (see modarchive::treesToPack)
    bool replaces = false; // an archive of that name exists already
};

namespace modpacking {

// Checks the request and finds what there is to pack. Throws KeldorianError
// when no work folder or target folder is set, when the name is not one the
// game finds, when the work folder holds no tree to pack,
// or when they hold a pipe, a device or a socket; nothing is written then.
PackPlan planPacking(const QString& targetFolder, const QString& modName, const QString& workFolder);

} // namespace modpacking

// One packing: 7-Zip writes the archive under a temporary name beside the
// target, which then takes the target's name (replacing an older archive) only
// when 7-Zip made it. A failure leaves the older archive as it was and no
// temporary file behind. A packing that is killed leaves its temporary, which
// the next packing into that folder clears: each packing holds a lock on its
// temporary (a QLockFile, which knows when its process is gone), and a
// temporary of the packer's pattern whose lock no one holds is a leftover.
// It runs in the background (start(), then finished()) or to its end (run()).
class ModPacking : public QObject {
    Q_OBJECT

public:
    enum class Outcome { Packed, PackedWithWarning, Failed };
    struct Result {
        Outcome outcome = Outcome::Failed;
        QString archivePath;
        // For the user: where the archive is, what 7-Zip warned about, or what went wrong.
        QString message;
        bool ok() const { return outcome != Outcome::Failed; }
    };

    // An empty archiver means none was found; the packing then fails at once.
    ModPacking(const QString& archiver, const PackPlan& plan, QObject* parent = nullptr);
    // Stops an archiver still running and removes its unfinished file.
    ~ModPacking() override;

    void start();
    Result run();
    bool isRunning() const { return process_.state() != QProcess::NotRunning; }

signals:
    void finished(const ModPacking::Result& result);

private:
    void finish(const Result& result);
    Result resultOfExit(int exitCode, QProcess::ExitStatus status);
    Result failed(const QString& message);
    // Moves the finished temporary archive to its name; empty, or why it failed.
    QString moveIntoPlace();

    QString archiver_;
    PackPlan plan_;
    QString temporaryPath_;
    std::unique_ptr<QLockFile> lock_; // held while temporaryPath_ is this packing's
    QProcess process_;
    bool done_ = false;
    Result result_;
};
