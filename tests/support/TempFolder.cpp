/*
 * Gives tests a temporary folder to fill and read by relative paths, and copies the sample program
 * into it. The paths given to write(), read() and exists() go through file(), which places them
 * under the folder. Failures to make, write, read or copy throw, so a test stops at the cause and
 * not at a later symptom.
 */
#include "support/TempFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <stdexcept>

TempFolder::TempFolder()
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot make a temporary folder");
}

QString TempFolder::file(const QString& relative) const
{
    return dir_.filePath(relative);
}

void TempFolder::write(const QString& relative, const QByteArray& bytes) const
{
    const QString path = file(relative);
    // Opening a file for writing makes no folders, so missing parents are made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    // A short write counts as a failure too.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray TempFolder::read(const QString& relative) const
{
    QFile in(file(relative));
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + relative.toStdString());
    return in.readAll();
}

bool TempFolder::exists(const QString& relative) const
{
    return QFileInfo::exists(file(relative));
}

void TempFolder::copySample() const
{
    copyTree(QStringLiteral(KELDORIAN_SAMPLE), QString());
    // The English captions the program ships, where it reads them.
    copyTree(QStringLiteral(KELDORIAN_SAMPLE "/../data/Lang/ENG"), QStringLiteral("Lang/ENG"));
}

void TempFolder::copyTree(const QString& from, const QString& to) const
{
    // Every test copies the sample: plain reads and writes, each folder made once, cost a
    // tenth of what QFile::copy's temporary, sync and link per file do.
    const QDir source(from);
    QSet<QString> made;
    // Without QDir::Hidden the walk would pass over dot files.
    QDirIterator it(source.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = source.relativeFilePath(path);
        // An empty to keeps the source's layout at the folder's root; with to "Lang/ENG", a source
        // file a/b.txt lands at Lang/ENG/a/b.txt.
        const QString target = file(to.isEmpty() ? relative : to + '/' + relative);
        const QString folder = QFileInfo(target).absolutePath();
        if (!made.contains(folder)) {
            QDir().mkpath(folder);
            made.insert(folder);
        }
        QFile in(path);
        QFile out(target);
        // WriteOnly truncates, so a file already at the target is replaced.
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) || out.write(in.readAll()) != in.size())
            throw std::runtime_error("cannot copy the sample file " + relative.toStdString());
    }
}

QByteArray sampleFile(const QString& relative)
{
    // Reads from the sample itself, not from a test's copy, so edits made in a TempFolder never
    // show here.
    QFile in(QDir(QStringLiteral(KELDORIAN_SAMPLE)).filePath(relative));
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error("no sample file " + relative.toStdString());
    return in.readAll();
}
