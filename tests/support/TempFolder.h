#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A throw-away folder for one test: a program folder, a work folder or a game
// folder. Removed with everything in it when the test ends.
class TempFolder {
public:
    TempFolder();

    QString path() const { return dir_.path(); }
    QString file(const QString& relative) const;
    // Writes bytes at the relative path, making its folders.
    void write(const QString& relative, const QByteArray& bytes) const;
    QByteArray read(const QString& relative) const;
    bool exists(const QString& relative) const;
    // Copies the bundled sample program folder into this folder, with the English caption
    // files in its Lang/ENG as a run or an installation has them.
    void copySample() const;

private:
    // Copies the files under the folder from to the relative folder to ("" is this folder).
    void copyTree(const QString& from, const QString& to) const;

    QTemporaryDir dir_;
};

// The sample's file at a relative path, as bytes.
QByteArray sampleFile(const QString& relative);
