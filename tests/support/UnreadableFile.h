#pragma once

#include <QFile>
#include <QString>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <share.h>
#else
#include <unistd.h>
#endif

// Keeps a file from being read by anyone else while it lives: on Windows it is held open
// without sharing, as another program can hold a file; elsewhere its permissions are taken,
// which root passes over (whyNot says so).
class UnreadableFile {
public:
    explicit UnreadableFile(const QString& path) : path_(path)
    {
#ifdef Q_OS_WIN
        ::_wsopen_s(&fd_, reinterpret_cast<const wchar_t*>(path.utf16()), _O_RDONLY | _O_BINARY, _SH_DENYRW, 0);
        if (fd_ < 0)
            whyNot_ = QStringLiteral("cannot hold the file open");
#else
        if (::geteuid() == 0)
            whyNot_ = QStringLiteral("root reads every file");
        else
            QFile::setPermissions(path, QFileDevice::Permissions());
#endif
    }
    ~UnreadableFile()
    {
#ifdef Q_OS_WIN
        if (fd_ >= 0)
            ::_close(fd_);
#else
        QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#endif
    }
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

    // Why the file could not be made unreadable here; empty when it is unreadable.
    const QString& whyNot() const { return whyNot_; }

private:
    QString path_;
    QString whyNot_;
    int fd_ = -1;
};
