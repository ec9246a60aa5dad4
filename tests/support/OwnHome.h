#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <utility>

// The environment variables that put a test's own home folder in place of the user's, so
// that its Documents/KELDOR and settings lie in that folder: HOME and the XDG folders on
// Unix; on Windows the variable that the tests' Wine reads the Documents and AppData folders
// from (scripts/windows/build.sh sets it up), as Windows gives no process a home of its own.
QList<std::pair<const char*, QByteArray>> homeVariables(const QString& home);

// A home folder of the test process's own, so that tests running side by side never share
// Documents/KELDOR or a settings file, and none ever reaches the user's.
class OwnHome {
public:
    OwnHome();

private:
    QTemporaryDir home_;
};
