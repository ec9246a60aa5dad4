#pragma once

// What some tests make that Windows has not, each named once as the reason those tests are
// skipped there.
namespace windowslacks {

constexpr const char* symbolicLinks = "QFile::link makes a shortcut (.lnk) on Windows, which no path goes through";
constexpr const char* namedPipes = "Windows keeps no named pipes among its files";
constexpr const char* folderPermissions = "a Windows folder has no write permission that a test can take away";
constexpr const char* unixPrograms = "the stand-in program is a shell script, which Windows cannot run";
constexpr const char* unixShell = "the test closes the program's output with a Unix shell and its tools";
constexpr const char* namesInOtherCase = "Windows keeps one file for names that differ only in case";
constexpr const char* controlCharacterNames = "Windows refuses a file name holding a tab, a line break or another control character";
constexpr const char* wine = "Windows runs the game itself, without Wine";

} // namespace windowslacks

// Skips a GoogleTest test on Windows, naming what Windows lacks.
#ifdef Q_OS_WIN
#define SKIP_WHERE_WINDOWS_LACKS(what) GTEST_SKIP() << windowslacks::what
#else
#define SKIP_WHERE_WINDOWS_LACKS(what) static_cast<void>(0)
#endif

// The same for a Qt Test function.
#ifdef Q_OS_WIN
#define QSKIP_WHERE_WINDOWS_LACKS(what) QSKIP(windowslacks::what)
#else
#define QSKIP_WHERE_WINDOWS_LACKS(what) static_cast<void>(0)
#endif
