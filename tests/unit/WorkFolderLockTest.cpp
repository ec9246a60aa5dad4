#include "core/base/Error.h"
#include "core/document/WorkFolderLock.h"
#include "support/TempFolder.h"
#include "support/UnwritableFolder.h"
#include "support/WindowsLacks.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <thread>

#include <QDir>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

// Another run's hold on the work folder: the same system lock on the same file (on Windows
// the file held open with no sharing).
class OtherRun {
public:
    explicit OtherRun(const QString& lockFile)
    {
#ifdef Q_OS_WIN
        handle_ = ::CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(lockFile).utf16()),
                                GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE,
                                nullptr);
        EXPECT_NE(handle_, INVALID_HANDLE_VALUE);
#else
        fd_ = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
#endif
    }
    OtherRun(const OtherRun&) = delete;
    OtherRun& operator=(const OtherRun&) = delete;
    ~OtherRun() { end(); }
    void end()
    {
#ifdef Q_OS_WIN
        if (handle_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
#else
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
#endif
    }

private:
#ifdef Q_OS_WIN
    HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
    int fd_ = -1;
#endif
};

} // namespace

TEST(WorkFolderLock, AFolderHeldByAnotherRunIsRefusedWithAMessageUntilThatRunEnds)
{
    const TempFolder work;
    const QString lockFile = work.file(WorkFolderLock::fileName());
    OtherRun other(lockFile);
    try {
        const WorkFolderLock lock(work.path(), 50);
        ADD_FAILURE() << "a held work folder was taken";
    } catch (const KeldorianError& e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8("jest zajęty przez inne uruchomienie"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(lockFile))) << e.message().toStdString();
    }
    EXPECT_TRUE(work.exists(WorkFolderLock::fileName())); // still the other run's

    // A run waiting for the folder takes it as soon as the other run lets go.
    std::thread ending([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        other.end();
    });
    QElapsedTimer waited;
    waited.start();
    {
        const WorkFolderLock lock(work.path(), 10000);
        EXPECT_GE(waited.elapsed(), 100);
        EXPECT_LT(waited.elapsed(), 5000);
    }
    ending.join();
    EXPECT_FALSE(work.exists(WorkFolderLock::fileName()));
}

TEST(WorkFolderLock, ALockFileLeftByACrashedRunHoldsNothing)
{
    const TempFolder work;
    work.write(WorkFolderLock::fileName(), "12345\nkeldorian-cli\n");
    QElapsedTimer waited;
    waited.start();
    {
        const WorkFolderLock lock(work.path(), 10000);
        EXPECT_LT(waited.elapsed(), 1000);
        // Taken again by the run that holds it, under another name of the folder.
        const WorkFolderLock again(work.path() + "/.", 0);
    }
    EXPECT_FALSE(work.exists(WorkFolderLock::fileName()));
}

// A folder the system will not let us write into is said to be that, not a failed lock file.
TEST(WorkFolderLockTest, AFolderThatCannotBeWrittenIsSaidToBeSo)
{
    SKIP_WHERE_WINDOWS_LACKS(folderPermissions);
    const UnwritableFolder folder;
    try {
        const WorkFolderLock lock(folder.path());
        FAIL() << "the lock was taken";
    } catch (const KeldorianError& failure) {
        EXPECT_TRUE(failure.message().contains("nie można zapisywać")) << failure.message().toStdString();
        EXPECT_TRUE(failure.message().contains("nic nie zapisano")) << failure.message().toStdString();
    }
}
