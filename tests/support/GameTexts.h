#pragma once

#include <QByteArray>
#include <QString>

// A text as the game stores it: UTF-16 little-endian after its mark FF FE.
inline QByteArray gameText(const QString& text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}
