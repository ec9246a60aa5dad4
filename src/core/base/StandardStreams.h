#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstdio>

// Standard output and error as the programs print to them: UTF-8 bytes with LF line ends on
// every system, and on a Windows console the console's own characters, so that "Złota" reads
// as "Złota" whatever the console's code page.
namespace standardstreams {

// On Windows the C library would write each LF as CR LF, and read standard input without its
// CRs and only up to a Ctrl-Z; afterwards bytes go out and come in as given.
void useBinaryMode();
// Writes UTF-8 bytes to stdout or stderr.
void write(std::FILE* stream, QByteArrayView utf8);
// Writes the text and a line end.
void printLine(std::FILE* stream, const QString& text);

} // namespace standardstreams
