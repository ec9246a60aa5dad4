#include "core/Error.h"
#include "core/document/FileCommit.h"
#include "core/document/LineDocument.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace {

// Every name in the folder, hidden ones included: a temporary left behind shows here.
QStringList everything(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

LineDocument lines(int count, const QByteArray& text)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += text + QByteArray::number(i) + '\n';
    return LineDocument::fromBytes(bytes);
}

class FileCommitTest : public testing::Test {
protected:
    void TearDown() override { FileCommit::failWriteForTesting(0, 0); }

    TempFolder dir;
};

TEST_F(FileCommitTest, PutsEveryFileInPlaceOnlyOnCommit)
{
    dir.write("a.xdb", "old a");
    dir.write("sub/keep.txt", "");
    const LineDocument a = LineDocument::fromBytes("new\na\n");
    const LineDocument b = LineDocument::fromBytes("\xEF\xBB\xBF" "b");
    {
        FileCommit commit;
        commit.add(dir.file("a.xdb"), a);
        commit.add(dir.file("sub/b.xdb"), b);
        commit.add(dir.file("c.xdb"), a);
        // Staged files wait in hidden temporaries; nothing is replaced yet.
        EXPECT_EQ(dir.read("a.xdb"), "old a");
        EXPECT_FALSE(dir.exists("sub/b.xdb"));
        for (const QString& name : everything(dir.path())) {
            if (name != "a.xdb" && name != "sub") {
                EXPECT_TRUE(name.startsWith('.')) << name.toStdString();
            }
        }
        EXPECT_EQ(commit.commit(), QStringList({dir.file("a.xdb"), dir.file("sub/b.xdb"), dir.file("c.xdb")}));
    }
    EXPECT_EQ(dir.read("a.xdb"), "new\r\na\r\n");
    EXPECT_EQ(dir.read("sub/b.xdb"), "\xEF\xBB\xBF" "b");
    EXPECT_EQ(dir.read("c.xdb"), "new\r\na\r\n");
    EXPECT_EQ(everything(dir.path()), QStringList({"a.xdb", "c.xdb", "sub"}));
    EXPECT_EQ(everything(dir.file("sub")), QStringList({"b.xdb", "keep.txt"}));
}

TEST_F(FileCommitTest, AFailedWriteLeavesEveryTargetAsItWas)
{
    // Large enough that writing it takes several writes.
    const LineDocument big = lines(20000, "\t<Value>");
    for (int failingWrite : {1, 2, 3}) {
        SCOPED_TRACE(failingWrite);
        dir.write("a.xdb", "old a\r\n");
        dir.write("b.xdb", "old b\n");
        {
            FileCommit commit;
            commit.add(dir.file("a.xdb"), big);
            FileCommit::failWriteForTesting(failingWrite, ENOSPC);
            try {
                commit.add(dir.file("b.xdb"), big);
                ADD_FAILURE() << "a failed write was not reported";
            } catch (const KeldorianError& e) {
                EXPECT_TRUE(e.message().contains("b.xdb")) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains("No space left on device")) << e.message().toStdString();
            }
            EXPECT_EQ(everything(dir.path()).size(), 3); // the two targets and a's temporary
        }
        EXPECT_EQ(dir.read("a.xdb"), "old a\r\n");
        EXPECT_EQ(dir.read("b.xdb"), "old b\n");
        EXPECT_EQ(everything(dir.path()), QStringList({"a.xdb", "b.xdb"}));
    }
}

TEST_F(FileCommitTest, ASaveThatCannotWriteKeepsTheOldFile)
{
    dir.write("Sword.xdb", "<?xml?>\n\t<CostOfGold>5</CostOfGold>\n");
    FileCommit::failWriteForTesting(1, ENOSPC);
    try {
        lines(10, "x").save(dir.file("Sword.xdb"));
        FAIL() << "the save reported success";
    } catch (const KeldorianError& e) {
        EXPECT_TRUE(e.message().contains("No space left on device")) << e.message().toStdString();
    }
    EXPECT_EQ(dir.read("Sword.xdb"), "<?xml?>\n\t<CostOfGold>5</CostOfGold>\n");
    EXPECT_EQ(everything(dir.path()), QStringList({"Sword.xdb"}));
}

TEST_F(FileCommitTest, UncommittedFilesAreDroppedAndATargetIsTakenOnce)
{
    dir.write("a.xdb", "old");
    {
        FileCommit commit;
        commit.add(dir.file("a.xdb"), lines(3, "new"));
        EXPECT_THROW(commit.add(dir.file("a.xdb"), lines(3, "other")), std::logic_error);
        EXPECT_THROW(commit.add(dir.path() + "/./a.xdb", lines(3, "other")), std::logic_error);
    }
    EXPECT_EQ(dir.read("a.xdb"), "old");
    EXPECT_EQ(everything(dir.path()), QStringList({"a.xdb"}));
}

TEST_F(FileCommitTest, AReplacedFileKeepsItsPermissionsAndALinkStaysALink)
{
    dir.write("a.xdb", "old");
    ASSERT_TRUE(QFile::setPermissions(dir.file("a.xdb"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QFile::Permissions before = QFile::permissions(dir.file("a.xdb"));
    ASSERT_TRUE(QFile::link(dir.file("a.xdb"), dir.file("link.xdb")));
    lines(1, "new").save(dir.file("link.xdb"));
    EXPECT_TRUE(QFileInfo(dir.file("link.xdb")).isSymLink());
    EXPECT_EQ(dir.read("a.xdb"), "new0\r\n");
    EXPECT_EQ(QFile::permissions(dir.file("a.xdb")), before);
}

TEST_F(FileCommitTest, RefusesATargetThatIsNoWritableFile)
{
    dir.write("folder.xdb/inside.txt", "kept");
    dir.write("locked.xdb", "old");
    ASSERT_TRUE(QFile::setPermissions(dir.file("locked.xdb"), QFile::ReadOwner | QFile::ReadGroup));
    for (const char* name : {"folder.xdb", "locked.xdb"}) {
        SCOPED_TRACE(name);
        FileCommit commit;
        try {
            commit.add(dir.file(QString::fromLatin1(name)), lines(2, "new"));
            ADD_FAILURE() << "added";
        } catch (const KeldorianError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(name))) << e.message().toStdString();
        }
    }
    EXPECT_EQ(dir.read("folder.xdb/inside.txt"), "kept");
    EXPECT_EQ(dir.read("locked.xdb"), "old");
    EXPECT_EQ(everything(dir.path()), QStringList({"folder.xdb", "locked.xdb"}));
}

#ifdef Q_OS_LINUX
// A small file system of the test's own, to fill up or to make read-only.
// Mounting needs root; elsewhere the test that needs it is skipped.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const QString& folder, const char* options) : folder_(QFile::encodeName(folder))
    {
        QDir().mkpath(folder);
        if (::mount("tmpfs", folder_.constData(), "tmpfs", 0, options) != 0)
            failure_ = std::strerror(errno);
    }
    ~SmallFileSystem()
    {
        if (mounted())
            ::umount2(folder_.constData(), MNT_DETACH);
    }
    bool mounted() const { return failure_.empty(); }
    std::string failure() const { return failure_; }
    bool makeReadOnly() const
    {
        return ::mount(nullptr, folder_.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    QByteArray folder_;
    std::string failure_;
};

TEST_F(FileCommitTest, AFullDiskIsReportedAndTheOldFileStays)
{
    const SmallFileSystem disk(dir.file("disk"), "size=64k");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << disk.failure();
    dir.write("disk/Creature.xdb", "<?xml?>\r\n\t<AttackSkill>4</AttackSkill>\r\n");
    try {
        lines(20000, "\t<Value>").save(dir.file("disk/Creature.xdb"));
        FAIL() << "writing more than the disk holds reported success";
    } catch (const KeldorianError& e) {
        EXPECT_TRUE(e.message().contains("No space left on device")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("Creature.xdb")) << e.message().toStdString();
    }
    EXPECT_EQ(dir.read("disk/Creature.xdb"), "<?xml?>\r\n\t<AttackSkill>4</AttackSkill>\r\n");
    EXPECT_EQ(everything(dir.file("disk")), QStringList({"Creature.xdb"}));
}
#endif

TEST_F(FileCommitTest, AReadOnlyFolderIsReportedAndLeftAlone)
{
    dir.write("ro/Creature.xdb", "old");
#ifdef Q_OS_LINUX
    // Root writes into any folder whatever its mode; a read-only mount stops it.
    std::unique_ptr<SmallFileSystem> disk;
    if (::geteuid() == 0) {
        disk = std::make_unique<SmallFileSystem>(dir.file("ro"), "size=64k");
        if (!disk->mounted())
            GTEST_SKIP() << "running as root and cannot mount a read-only tmpfs: " << disk->failure();
        dir.write("ro/Creature.xdb", "old");
        ASSERT_TRUE(disk->makeReadOnly());
    } else
#endif
    {
        ASSERT_TRUE(QFile::setPermissions(dir.file("ro"), QFile::ReadOwner | QFile::ExeOwner));
    }
    try {
        FileCommit commit;
        commit.add(dir.file("ro/Creature.xdb"), lines(2, "new"));
        commit.add(dir.file("ro/Other.xdb"), lines(2, "new"));
        commit.commit();
        ADD_FAILURE() << "wrote into a read-only folder";
    } catch (const KeldorianError& e) {
        EXPECT_TRUE(e.message().contains("Creature.xdb")) << e.message().toStdString();
    }
    EXPECT_EQ(dir.read("ro/Creature.xdb"), "old");
    EXPECT_EQ(everything(dir.file("ro")), QStringList({"Creature.xdb"}));
    QFile::setPermissions(dir.file("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
