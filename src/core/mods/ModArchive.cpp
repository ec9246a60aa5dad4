#include "core/mods/ModArchive.h"

#include "core/Error.h"
#include "core/app/Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace modarchive {

QString archivePath(const QString& targetFolder, const QString& modName)
{
    return targetFolder + modName + QStringLiteral(".h5m");
}

QStringList arguments(const QString& archivePath, const QString& workFolder)
{
    return {QStringLiteral("a"), QStringLiteral("-tzip"), archivePath,
            workFolder + QStringLiteral("GameMechanics/"), workFolder + QStringLiteral("MapObjects/")};
}

void checkRequest(const QString& targetFolder, const QString& modName, const QString& workFolder)
{
    if (workFolder.isEmpty()) {
        throw KeldorianError(text::pick(
            QStringLiteral("Nie wybrano folderu roboczego: wskaż go przyciskiem \"...\" i spróbuj ponownie."),
            QStringLiteral("No work folder is chosen: choose one with \"...\" and try again.")));
    }
    if (targetFolder.isEmpty()) {
        throw KeldorianError(text::pick(
            QStringLiteral("Nie wskazano folderu, w którym ma zostać zapisany MOD."),
            QStringLiteral("No folder is chosen for the MOD.")));
    }
    // The name becomes a file name inside the target folder, never a path elsewhere.
    if (modName.contains('/') || modName.contains('\\')) {
        throw KeldorianError(text::pick(
            QStringLiteral("Nazwa MODa \"%1\" nie może zawierać znaków \"/\" ani \"\\\"."),
            QStringLiteral("The MOD name \"%1\" cannot hold \"/\" or \"\\\"."))
                                 .arg(modName));
    }
}

QString findArchiver(const QString& besideProgram, const QStringList& searchPaths)
{
    for (const char* name : {"7z.exe", "7z"}) {
        const QFileInfo beside(QDir(besideProgram).filePath(QString::fromLatin1(name)));
        if (!besideProgram.isEmpty() && beside.isFile() && beside.isExecutable())
            return beside.absoluteFilePath();
    }
    for (const char* name : {"7z", "7zz"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name), searchPaths);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QString findArchiver()
{
    return findArchiver(QCoreApplication::applicationDirPath());
}

QString reportOf(const QByteArray& standardOutput, const QByteArray& standardError)
{
    auto meaningful = [](const QByteArray& bytes) {
        QStringList lines;
        for (const QString& raw : QString::fromLocal8Bit(bytes).split('\n')) {
            const QString line = raw.trimmed();
            if (line.isEmpty() || line.startsWith(QStringLiteral("---")))
                continue;
            if (lines.isEmpty() || lines.last() != line)
                lines << line;
        }
        return lines;
    };
    const QStringList out = meaningful(standardOutput);
    // 7-Zip prints its findings after a heading such as "Error:" or "WARNINGS".
    QStringList report;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QString& line = out.at(i);
        if (line.startsWith(QStringLiteral("Error")) || line.contains(QStringLiteral("ERROR"))
            || line.contains(QStringLiteral("WARNING"))) {
            report = out.mid(i);
            break;
        }
    }
    // Its error stream repeats those findings; it alone speaks when the output does not.
    if (report.isEmpty())
        report = meaningful(standardError);
    if (report.isEmpty())
        report = out.mid(qMax<qsizetype>(0, out.size() - 6));
    const int most = 20;
    if (report.size() > most)
        report = report.mid(report.size() - most);
    return report.join('\n');
}

} // namespace modarchive

ArchiveJob::ArchiveJob(const QString& archiver, const QString& archivePath, const QString& workFolder,
                       QObject* parent)
    : QObject(parent), archiver_(archiver), archivePath_(archivePath), workFolder_(workFolder)
{
    connect(&process_, &QProcess::finished, this,
            [this](int exitCode, QProcess::ExitStatus status) { finish(resultOfExit(exitCode, status)); });
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        finish({false, archivePath_,
                text::pick(QStringLiteral("Nie można uruchomić archiwizatora \"%1\": %2"),
                           QStringLiteral("Cannot start the archiver \"%1\": %2"))
                    .arg(QDir::toNativeSeparators(archiver_), process_.errorString())});
    });
}

void ArchiveJob::start()
{
    done_ = false;
    if (archiver_.isEmpty()) {
        finish({false, archivePath_,
                text::pick(QStringLiteral("Nie znaleziono archiwizatora 7-Zip (7z): umieść go obok programu "
                                          "albo zainstaluj (w Debianie pakiet p7zip-full)."),
                           QStringLiteral("The 7-Zip archiver (7z) was not found: put it next to the program "
                                          "or install it (Debian package p7zip-full)."))});
        return;
    }
    process_.setProgram(archiver_);
    process_.setArguments(modarchive::arguments(archivePath_, workFolder_));
    process_.start(QIODevice::ReadOnly);
}

ArchiveJob::Result ArchiveJob::run()
{
    start();
    if (!done_)
        process_.waitForFinished(-1);
    if (!done_) {
        finish({false, archivePath_,
                text::pick(QStringLiteral("Archiwizator \"%1\" nie zakończył pracy: %2"),
                           QStringLiteral("The archiver \"%1\" did not finish: %2"))
                    .arg(QDir::toNativeSeparators(archiver_), process_.errorString())});
    }
    return result_;
}

void ArchiveJob::finish(const Result& result)
{
    if (done_)
        return;
    done_ = true;
    result_ = result;
    emit finished(result);
}

ArchiveJob::Result ArchiveJob::resultOfExit(int exitCode, QProcess::ExitStatus status)
{
    const QString shownPath = QDir::toNativeSeparators(archivePath_);
    const bool written = QFileInfo(archivePath_).isFile();
    if (status == QProcess::CrashExit) {
        return {false, archivePath_,
                text::pick(QStringLiteral("Archiwizator \"%1\" przerwał pracę."),
                           QStringLiteral("The archiver \"%1\" crashed."))
                    .arg(QDir::toNativeSeparators(archiver_))};
    }
    if (exitCode != 0) {
        const QString report = modarchive::reportOf(process_.readAllStandardOutput(),
                                                    process_.readAllStandardError());
        QString message = text::pick(QStringLiteral("Archiwizator 7-Zip zgłosił błąd (kod %1):\n%2"),
                                     QStringLiteral("7-Zip reported an error (exit code %1):\n%2"))
                              .arg(QString::number(exitCode), report);
        // A warning (a tree missing, say) still leaves an archive behind.
        if (written) {
            message += text::pick(QStringLiteral("\n\nArchiwum \"%1\" zostało zapisane, ale może być niepełne."),
                                  QStringLiteral("\n\nThe archive \"%1\" was written but may be incomplete."))
                           .arg(shownPath);
        }
        return {false, archivePath_, message};
    }
    if (!written) {
        return {false, archivePath_,
                text::pick(QStringLiteral("Archiwizator zakończył pracę, ale archiwum \"%1\" nie powstało."),
                           QStringLiteral("The archiver finished, but there is no archive \"%1\"."))
                    .arg(shownPath)};
    }
    return {true, archivePath_,
            text::pick(QStringLiteral("Utworzono MOD:\n%1"), QStringLiteral("The MOD was created:\n%1")).arg(shownPath)};
}
