#pragma once

#include "core/document/LineDocument.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QList>
#include <QStringList>

// Checks on game files that the editor tests share.

// The sample's files under relative (a folder), found in every subfolder, as paths relative to
// the sample folder, sorted.
inline QStringList sampleFilesUnder(const QString& relative)
{
    const QDir sample(QStringLiteral(KELDORIAN_SAMPLE));
    QStringList found;
    QDirIterator it(sample.filePath(relative), {QStringLiteral("*.xdb")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << sample.relativeFilePath(it.next());
    found.sort();
    return found;
}

// The file's lines, each without its line break (CR LF, LF or CR).
inline QList<QByteArray> linesOf(const QByteArray& bytes)
{
    QByteArray text = bytes;
    text.replace("\r\n", "\n").replace('\r', '\n');
    if (text.endsWith('\n'))
        text.chop(1);
    return text.split('\n');
}

// A document's lines as it holds them.
inline QList<QByteArray> linesOf(const LineDocument& document)
{
    QList<QByteArray> lines;
    for (int i = 0; i < document.count(); ++i)
        lines << document.line(i);
    return lines;
}

// bytes with every line break written CR LF, as a save writes them.
inline QByteArray withCrLf(const QByteArray& bytes)
{
    return linesOf(bytes).join("\r\n") + "\r\n";
}

// The indices of the lines that differ between two files of the same length; -1 alone when
// their lengths differ.
inline QList<int> changedLines(const QByteArray& before, const QByteArray& after)
{
    const QList<QByteArray> a = linesOf(before);
    const QList<QByteArray> b = linesOf(after);
    if (a.size() != b.size())
        return {-1};
    QList<int> changed;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            changed << i;
    }
    return changed;
}
