#pragma once

#include "support/TempFolder.h"

#include <QFile>
#include <QString>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// A folder nothing can be written into: a temporary folder without write permission, or, for
// root, whom permissions do not stop, the system's /sys.
class UnwritableFolder {
public:
    UnwritableFolder()
    {
#ifdef Q_OS_UNIX
        if (::geteuid() == 0) {
            path_ = QStringLiteral("/sys");
            return;
        }
#endif
        path_ = folder_.path();
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::ExeOwner);
    }
    ~UnwritableFolder()
    {
        QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    const QString& path() const { return path_; }

private:
    TempFolder folder_;
    QString path_;
};
