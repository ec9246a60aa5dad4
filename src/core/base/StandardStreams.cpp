#include "core/base/StandardStreams.h"

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace standardstreams {

#ifdef Q_OS_WIN

namespace {

// The console the stream writes to, or nothing when it goes to a file or a pipe.
HANDLE consoleOf(std::FILE* stream)
{
    const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) ? handle : nullptr;
}

} // namespace

void useBinaryMode()
{
    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

void write(std::FILE* stream, QByteArrayView utf8)
{
    static const HANDLE outputConsole = consoleOf(stdout);
    static const HANDLE errorConsole = consoleOf(stderr);
    const HANDLE console = stream == stdout ? outputConsole : stream == stderr ? errorConsole : nullptr;
    if (!console) {
        std::fwrite(utf8.data(), 1, size_t(utf8.size()), stream);
        return;
    }
    // What the stream holds goes first, so that the lines keep their order.
    std::fflush(stream);
    const QString text = QString::fromUtf8(utf8);
    DWORD written = 0;
    ::WriteConsoleW(console, text.utf16(), DWORD(text.size()), &written, nullptr);
}

#else

void useBinaryMode() {}

void write(std::FILE* stream, QByteArrayView utf8)
{
    std::fwrite(utf8.data(), 1, size_t(utf8.size()), stream);
}

#endif

void printLine(std::FILE* stream, const QString& text)
{
    write(stream, text.toUtf8() + '\n');
}

} // namespace standardstreams
