#include "core/mods/ModPacking.h"

#include "core/Error.h"
#include "core/app/Text.h"
#include "core/mods/ModArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>

namespace {

std::filesystem::path fileSystemPath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// A name beside the archive that nothing uses, hidden and outside the mod
// lists' masks, so that an unfinished archive never passes for a mod.
QString temporaryNameBeside(const QString& archivePath)
{
    const QFileInfo archive(archivePath);
    for (;;) {
        const QString candidate = archive.dir().filePath(
            QStringLiteral(".%1.%2.tmp")
                .arg(archive.fileName(), QString::number(QRandomGenerator::global()->generate(), 16)));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

} // namespace

namespace modarchive {

PackPlan planPacking(const QString& targetFolder, const QString& modName, const QString& workFolder)
{
    checkRequest(targetFolder, modName, workFolder);
    PackPlan plan;
    plan.archivePath = archivePath(targetFolder, modName);
    plan.trees = treesToPack(workFolder);
    if (plan.trees.isEmpty()) {
        throw KeldorianError(
            text::pick(QStringLiteral("W folderze roboczym \"%1\" nie ma folderów GameMechanics ani MapObjects: "
                                      "nie ma czego spakować. Zapisz najpierw zmiany w edytorach."),
                       QStringLiteral("The work folder \"%1\" holds neither GameMechanics nor MapObjects: "
                                      "there is nothing to pack. Save changes in the editors first."))
                .arg(QDir::toNativeSeparators(workFolder)));
    }
    plan.replaces = QFileInfo::exists(plan.archivePath);
    return plan;
}

} // namespace modarchive

ModPacking::ModPacking(const QString& archiver, const PackPlan& plan, QObject* parent)
    : QObject(parent), archiver_(archiver), plan_(plan)
{
    connect(&process_, &QProcess::finished, this,
            [this](int exitCode, QProcess::ExitStatus status) { finish(resultOfExit(exitCode, status)); });
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        finish(failed(text::pick(QStringLiteral("Nie można uruchomić archiwizatora \"%1\": %2"),
                                 QStringLiteral("Cannot start the archiver \"%1\": %2"))
                          .arg(QDir::toNativeSeparators(archiver_), process_.errorString())));
    });
}

ModPacking::~ModPacking()
{
    if (isRunning()) {
        process_.disconnect(this);
        process_.kill();
        process_.waitForFinished();
    }
    if (!temporaryPath_.isEmpty())
        QFile::remove(temporaryPath_);
}

void ModPacking::start()
{
    done_ = false;
    if (archiver_.isEmpty()) {
#ifdef Q_OS_WIN
        finish(failed(text::pick(QStringLiteral("Nie znaleziono archiwizatora 7-Zip (7z.exe): umieść go obok "
                                                "programu albo zainstaluj 7-Zip (7-zip.org)."),
                                 QStringLiteral("The 7-Zip archiver (7z.exe) was not found: put it next to the "
                                                "program or install 7-Zip (7-zip.org)."))));
#else
        finish(failed(text::pick(QStringLiteral("Nie znaleziono archiwizatora 7-Zip (7z): umieść go obok programu "
                                                "albo zainstaluj (w Debianie pakiet p7zip-full)."),
                                 QStringLiteral("The 7-Zip archiver (7z) was not found: put it next to the program "
                                                "or install it (Debian package p7zip-full)."))));
#endif
        return;
    }
    temporaryPath_ = temporaryNameBeside(plan_.archivePath);
    process_.setProgram(archiver_);
    process_.setArguments(modarchive::arguments(temporaryPath_, plan_.trees));
    process_.start(QIODevice::ReadOnly);
}

ModPacking::Result ModPacking::run()
{
    start();
    if (!done_)
        process_.waitForFinished(-1);
    if (!done_) {
        finish(failed(text::pick(QStringLiteral("Archiwizator \"%1\" nie zakończył pracy: %2"),
                                 QStringLiteral("The archiver \"%1\" did not finish: %2"))
                          .arg(QDir::toNativeSeparators(archiver_), process_.errorString())));
    }
    return result_;
}

void ModPacking::finish(const Result& result)
{
    if (done_)
        return;
    done_ = true;
    result_ = result;
    emit finished(result);
}

ModPacking::Result ModPacking::failed(const QString& message)
{
    if (!temporaryPath_.isEmpty())
        QFile::remove(temporaryPath_);
    temporaryPath_.clear();
    QString told = message;
    if (plan_.replaces) {
        told += text::pick(QStringLiteral("\n\nDotychczasowe archiwum \"%1\" pozostało bez zmian."),
                           QStringLiteral("\n\nThe existing archive \"%1\" was kept as it was."))
                    .arg(QDir::toNativeSeparators(plan_.archivePath));
    }
    return {Outcome::Failed, plan_.archivePath, told};
}

QString ModPacking::moveIntoPlace()
{
    // One rename replaces the older archive, so there is always one whole archive.
    std::error_code error;
    std::filesystem::rename(fileSystemPath(temporaryPath_), fileSystemPath(plan_.archivePath), error);
    if (error)
        return QString::fromLocal8Bit(error.message());
    temporaryPath_.clear();
    return {};
}

ModPacking::Result ModPacking::resultOfExit(int exitCode, QProcess::ExitStatus status)
{
    if (status == QProcess::CrashExit) {
        return failed(text::pick(QStringLiteral("Archiwizator \"%1\" przerwał pracę."),
                                 QStringLiteral("The archiver \"%1\" crashed."))
                          .arg(QDir::toNativeSeparators(archiver_)));
    }
    const QString report = modarchive::reportOf(process_.readAllStandardOutput(), process_.readAllStandardError());
    // 7-Zip ends with 1 for a warning (a file it could not read, say): the
    // archive is made all the same. Anything above is an error.
    if (exitCode > 1) {
        return failed(text::pick(QStringLiteral("Archiwizator 7-Zip zgłosił błąd (kod %1):\n%2"),
                                 QStringLiteral("7-Zip reported an error (exit code %1):\n%2"))
                          .arg(QString::number(exitCode), report));
    }
    if (!QFileInfo(temporaryPath_).isFile()) {
        return failed(text::pick(QStringLiteral("Archiwizator zakończył pracę, ale archiwum \"%1\" nie powstało."),
                                 QStringLiteral("The archiver finished, but there is no archive \"%1\"."))
                          .arg(QDir::toNativeSeparators(plan_.archivePath)));
    }
    if (const QString reason = moveIntoPlace(); !reason.isEmpty()) {
        return failed(text::pick(QStringLiteral("Nie można zapisać archiwum \"%1\": %2"),
                                 QStringLiteral("Cannot write the archive \"%1\": %2"))
                          .arg(QDir::toNativeSeparators(plan_.archivePath), reason));
    }
    const QString shownPath = QDir::toNativeSeparators(plan_.archivePath);
    if (exitCode == 1) {
        return {Outcome::PackedWithWarning, plan_.archivePath,
                text::pick(QStringLiteral("Utworzono MOD \"%1\", ale 7-Zip zgłosił ostrzeżenie:\n%2"),
                           QStringLiteral("The MOD \"%1\" was created, but 7-Zip reported a warning:\n%2"))
                    .arg(shownPath, report)};
    }
    return {Outcome::Packed, plan_.archivePath,
            text::pick(QStringLiteral("Utworzono MOD:\n%1"), QStringLiteral("The MOD was created:\n%1")).arg(shownPath)};
}
