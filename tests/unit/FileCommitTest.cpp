/*
 * Exercises the staged save: adding a file writes a hidden temporary, and a commit renames the
 * temporaries over their targets or, on failure, leaves the targets as they were. The tests bring
 * on failures in two ways, with faults armed through static functions and with real conditions
 * such as a full disk, a read-only folder, links and a folder in the way. After each they compare
 * both the contents and the whole folder listing, so a leftover temporary counts as a failure.
 * Armed faults and the message language are shared by the whole process, so the fixtures reset
 * them in TearDown.
 */
#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/document/FileCommit.h"
#include "core/document/LineDocument.h"
#include "support/TempFolder.h"
#include "support/WindowsLacks.h"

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
    // Sorted by name, so callers can compare the result with a literal list in that order.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Builds numbered lines with LF breaks: lines(2, "new") holds "new0\nnew1\n". Saving such a
// document writes CR LF, which is why a saved lines(1, "new") is expected to read "new0\r\n".
LineDocument lines(int count, const QByteArray& text)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += text + QByteArray::number(i) + '\n';
    return LineDocument::fromBytes(bytes);
}

class FileCommitTest : public testing::Test {
protected:
    void TearDown() override
    {
        // The faults belong to the class, not to one commit. One armed but never reached, or left
        // over after a failed assertion, would otherwise strike a later test.
        FileCommit::failWriteForTesting(0, 0);
        FileCommit::failSyncForTesting(0, 0);
    }

    TempFolder dir;
};

TEST_F(FileCommitTest, PutsEveryFileInPlaceOnlyOnCommit)
{
    // The unrelated keep.txt makes the sub folder exist before anything is staged, so the listing
    // below meets only "sub", "a.xdb" and temporaries.
    dir.write("a.xdb", "old a");
    dir.write("sub/keep.txt", "");
    const LineDocument a = LineDocument::fromBytes("new\na\n");
    // The literal is split because a hex escape takes as many hex digits as follow it, and "b" is
    // one: unsplit, \xBFb would be a single escape. The document starts with a UTF-8 byte order
    // mark and has no final line break; both must survive the save.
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
        // Paths come back in the order they were added, not sorted: sub/b.xdb stands before c.xdb.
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
    // The fault strikes the first, second or third write of b, so it is met both with an empty
    // temporary and with a partly written one.
    for (int failingWrite : {1, 2, 3}) {
        SCOPED_TRACE(failingWrite);
        dir.write("a.xdb", "old a\r\n");
        dir.write("b.xdb", "old b\n");
        {
            FileCommit commit;
            commit.add(dir.file("a.xdb"), big);
            // Armed only after a is staged. Counting starts here, so failing write 1 is b's first
            // write and not a's.
            FileCommit::failWriteForTesting(failingWrite, ENOSPC);
            try {
                commit.add(dir.file("b.xdb"), big);
                ADD_FAILURE() << "a failed write was not reported";
            } catch (const KeldorianError& e) {
                EXPECT_TRUE(e.message().contains("b.xdb")) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains("No space left on device")) << e.message().toStdString();
            }
            // The failed add has already removed b's temporary while the commit is still alive;
            // a's goes when the commit is destroyed, which the listing after the block checks.
            EXPECT_EQ(everything(dir.path()).size(), 3); // the two targets and a's temporary
        }
        EXPECT_EQ(dir.read("a.xdb"), "old a\r\n");
        EXPECT_EQ(dir.read("b.xdb"), "old b\n");
        EXPECT_EQ(everything(dir.path()), QStringList({"a.xdb", "b.xdb"}));
    }
}

TEST_F(FileCommitTest, AFailedSyncLeavesEveryTargetAsItWas)
{
    // Temporaries are synced together by the commit, or by the add that finds 256 of them open.
    const struct {
        // With 300 files the first 256 are synced during an add and the other 44 by the commit.
        // Sync 100 therefore fails inside add, and sync 280 inside commit, as the 24th of the
        // second batch.
        int files;
        int failingSync;
    } cases[] = {{1, 1}, {3, 1}, {3, 3}, {300, 100}, {300, 280}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 files, sync %2 fails").arg(c.files).arg(c.failingSync).toStdString());
        QDir(dir.path()).removeRecursively();
        QStringList before;
        for (int i = 0; i < c.files; ++i) {
            // Padding to three digits makes name order equal number order (F002 before F010), so
            // the list built here can be compared directly with the sorted listing.
            const QString name = QStringLiteral("F%1.xdb").arg(i, 3, 10, QLatin1Char('0'));
            dir.write(name, "old");
            before << name;
        }
        FileCommit::failSyncForTesting(c.failingSync, EIO);
        try {
            // Declared inside the try, so that it is destroyed, and its temporaries with it,
            // before the folder is listed below.
            FileCommit commit;
            for (const QString& name : std::as_const(before))
                commit.add(dir.file(name), lines(2, "new"));
            commit.commit();
            ADD_FAILURE() << "the commit reported success";
        } catch (const KeldorianError& e) {
            EXPECT_TRUE(e.message().contains("Input/output error")) << e.message().toStdString();
        }
        EXPECT_EQ(everything(dir.path()), before);
        for (const QString& name : std::as_const(before))
            ASSERT_EQ(dir.read(name), "old") << name.toStdString();
    }
}

TEST_F(FileCommitTest, ASaveThatCannotWriteKeepsTheOldFile)
{
    dir.write("Sword.xdb", "<?xml?>\n\t<CostOfGold>5</CostOfGold>\n");
    // The document's own save is given no commit, yet this fault reaches it: it writes through the
    // same staged path.
    FileCommit::failWriteForTesting(1, ENOSPC);
    try {
        lines(10, "x").save(dir.file("Sword.xdb"));
        FAIL() << "the save reported success";
    } catch (const KeldorianError& e) {
        EXPECT_TRUE(e.message().contains("No space left on device")) << e.message().toStdString();
    }
    // The old text has LF breaks and keeps them, so the file was not even rewritten with the same
    // content.
    EXPECT_EQ(dir.read("Sword.xdb"), "<?xml?>\n\t<CostOfGold>5</CostOfGold>\n");
    EXPECT_EQ(everything(dir.path()), QStringList({"Sword.xdb"}));
}

TEST_F(FileCommitTest, UncommittedFilesAreDroppedAndATargetIsTakenOnce)
{
    dir.write("a.xdb", "old");
    {
        FileCommit commit;
        commit.add(dir.file("a.xdb"), lines(3, "new"));
        // A repeated target is a mistake of the caller, hence a logic_error and not the
        // KeldorianError that reports trouble with files.
        EXPECT_THROW(commit.add(dir.file("a.xdb"), lines(3, "other")), std::logic_error);
        // The same file spelled another way: targets are compared as cleaned paths, not as the
        // strings given.
        EXPECT_THROW(commit.add(dir.path() + "/./a.xdb", lines(3, "other")), std::logic_error);
    }
    EXPECT_EQ(dir.read("a.xdb"), "old");
    EXPECT_EQ(everything(dir.path()), QStringList({"a.xdb"}));
}

TEST_F(FileCommitTest, AReplacedFileKeepsItsPermissionsAndALinkStaysALink)
{
    SKIP_WHERE_WINDOWS_LACKS(symbolicLinks);
    dir.write("a.xdb", "old");
    // Mode 0640 differs from the 0644 a new file gets under the common umask of 022, so a
    // replacement that did not copy the old mode would show.
    ASSERT_TRUE(QFile::setPermissions(dir.file("a.xdb"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    // Read back instead of reusing the flags set above, because Qt also reports what the current
    // user may do, as separate flags.
    const QFile::Permissions before = QFile::permissions(dir.file("a.xdb"));
    ASSERT_TRUE(QFile::link(dir.file("a.xdb"), dir.file("link.xdb")));
    // The save names the link, but the rename must land on the file it points at. Renaming over
    // the link itself would turn it into a plain file and leave a.xdb old.
    lines(1, "new").save(dir.file("link.xdb"));
    EXPECT_TRUE(QFileInfo(dir.file("link.xdb")).isSymLink());
    EXPECT_EQ(dir.read("a.xdb"), "new0\r\n");
    EXPECT_EQ(QFile::permissions(dir.file("a.xdb")), before);
}

TEST_F(FileCommitTest, RefusesATargetThatIsNoWritableFile)
{
    dir.write("folder.xdb/inside.txt", "kept");
    dir.write("locked.xdb", "old");
    // On POSIX systems a rename needs write permission on the folder, not on the file it replaces.
    // A locked file is thus refused only if add looks at the target itself.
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
    // A failed mount does not throw; its error text is kept, and mounted() then tells the test to
    // skip. The mount hides whatever the folder held before.
    explicit SmallFileSystem(const QString& folder, const char* options) : folder_(QFile::encodeName(folder))
    {
        QDir().mkpath(folder);
        if (::mount("tmpfs", folder_.constData(), "tmpfs", 0, options) != 0)
            failure_ = std::strerror(errno);
    }
    // Detaching works even while something in the mount is still in use. As a local of the test,
    // the object goes before the fixture's folder does, so the mount is gone by then.
    ~SmallFileSystem()
    {
        if (mounted())
            ::umount2(folder_.constData(), MNT_DETACH);
    }
    bool mounted() const { return failure_.empty(); }
    std::string failure() const { return failure_; }
    // A remount changes only the flags of the existing mount, so source and type can be null and
    // the files already written stay readable.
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
    // 64 KiB against a document of 20000 lines, which takes about 289,000 bytes with CR LF breaks:
    // the space runs out midway through the temporary.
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
    SKIP_WHERE_WINDOWS_LACKS(folderPermissions);
    dir.write("ro/Creature.xdb", "old");
#ifdef Q_OS_LINUX
    // Root writes into any folder whatever its mode; a read-only mount stops it.
    std::unique_ptr<SmallFileSystem> disk;
    if (::geteuid() == 0) {
        disk = std::make_unique<SmallFileSystem>(dir.file("ro"), "size=64k");
        if (!disk->mounted())
            GTEST_SKIP() << "running as root and cannot mount a read-only tmpfs: " << disk->failure();
        // Written again, since the mount now hides the copy made above. It must come before the
        // remount, after which nothing can be written.
        dir.write("ro/Creature.xdb", "old");
        ASSERT_TRUE(disk->makeReadOnly());
    } else
#endif
    {
        // On Linux this block is the else of the root check; elsewhere it stands alone and is what
        // makes the folder read-only. Read and execute stay, so the file can still be listed and
        // read below.
        ASSERT_TRUE(QFile::setPermissions(dir.file("ro"), QFile::ReadOwner | QFile::ExeOwner));
    }
    // Either add or commit may report the error. In both cases it must name the first file, and
    // the second must not have been created.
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
    // Gives back write permission, without which the folder's contents could not be deleted. On
    // the read-only mount the call changes nothing, and its result is not checked.
    QFile::setPermissions(dir.file("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

namespace {

// A work folder with a folder outside it, for saves that must stay inside.
class WorkFolderCommitTest : public testing::Test {
protected:
    // The tests below look for English phrases in the messages; TearDown returns to Polish for the
    // tests that follow.
    void SetUp() override { text::setEnglish(true); }
    void TearDown() override
    {
        FileCommit::failRenameForTesting(0);
        text::setEnglish(false);
    }

    QString work() const { return dir.file("work"); }
    QString inWork(const QString& relative) const { return dir.file("work/" + relative); }
    // Giving the commit the work folder is what confines it: targets are then checked to lie
    // inside, which a commit made without a folder does not do for links.
    void save(const QString& relative, const LineDocument& doc) const
    {
        FileCommit commit(work());
        commit.add(inWork(relative), doc);
        commit.commit();
    }

    TempFolder dir;
};

TEST_F(WorkFolderCommitTest, NoLinkLeadsASaveOutOfTheWorkFolder)
{
    SKIP_WHERE_WINDOWS_LACKS(symbolicLinks);
    // The message must name the link, not just the file saved. In the deeper case that is
    // Creature, though the file lies in a Haven folder below it. The dangling link shows that the
    // check cannot depend on the target existing.
    const struct {
        const char* what;
        const char* link;   // in the work folder
        const char* target; // what it points at, under the test's folder
        const char* saved;  // the file the save names, in the work folder
        const char* named;  // the message names this
    } cases[] = {
        {"a file", "GameMechanics/Peasant.xdb", "outside/victim.xdb", "GameMechanics/Peasant.xdb", "Peasant.xdb"},
        {"a folder", "GameMechanics", "outside", "GameMechanics/Peasant.xdb", "GameMechanics"},
        {"a folder deeper down", "GameMechanics/Creature", "outside", "GameMechanics/Creature/Haven/Peasant.xdb",
         "Creature"},
        {"a dangling link", "GameMechanics/Peasant.xdb", "outside/none/new.xdb", "GameMechanics/Peasant.xdb",
         "Peasant.xdb"},
        {"a link to the program folder", "GameMechanics", "program/GameMechanics", "GameMechanics/Peasant.xdb",
         "GameMechanics"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder, because one case's link stands where the next
        // needs a real folder: GameMechanics is a link in the second case and a plain folder in
        // the third.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        dir.write("outside/victim.xdb", "outside");
        dir.write("program/GameMechanics/Peasant.xdb", "game");
        const QString link = inWork(QString::fromLatin1(c.link));
        QDir().mkpath(QFileInfo(link).path());
        ASSERT_TRUE(QFile::link(dir.file(QString::fromLatin1(c.target)), link));
        try {
            save(QString::fromLatin1(c.saved), lines(2, "new"));
            ADD_FAILURE() << "wrote through the link";
        } catch (const KeldorianError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.named))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("leads out of the work folder")) << e.message().toStdString();
        }
        EXPECT_EQ(dir.read("outside/victim.xdb"), "outside");
        // The listing matters as much as the content: a temporary staged beside the link's target
        // would already have been a write outside.
        EXPECT_EQ(everything(dir.file("outside")), QStringList{"victim.xdb"});
        EXPECT_EQ(dir.read("program/GameMechanics/Peasant.xdb"), "game");
        EXPECT_EQ(everything(dir.file("program/GameMechanics")), QStringList{"Peasant.xdb"});
    }
}

TEST_F(WorkFolderCommitTest, ALinkThatStaysInsideIsWrittenThrough)
{
    SKIP_WHERE_WINDOWS_LACKS(symbolicLinks);
    dir.write("work/Shared/Peasant.xdb", "old");
    QDir().mkpath(inWork("GameMechanics"));
    ASSERT_TRUE(QFile::link(inWork("Shared"), inWork("GameMechanics/Haven")));
    // What counts is where the path ends up. This link leads to another folder of the work folder,
    // so the save follows it and keeps it a link.
    save("GameMechanics/Haven/Peasant.xdb", lines(1, "new"));
    EXPECT_EQ(dir.read("work/Shared/Peasant.xdb"), "new0\r\n");
    EXPECT_TRUE(QFileInfo(inWork("GameMechanics/Haven")).isSymLink());
}

TEST_F(WorkFolderCommitTest, AFailedRenamePutsBackEveryFileAlreadyReplaced)
{
    // The fault: the system refuses a rename (an immutable file), or a folder stands where the
    // last file goes by the time it is renamed.
    for (const bool folderInTheWay : {false, true}) {
        SCOPED_TRACE(folderInTheWay ? "a folder in the way" : "a refused rename");
        QDir(work()).removeRecursively();
        for (int i = 0; i < 4; ++i)
            dir.write(QStringLiteral("work/GameMechanics/F%1.xdb").arg(i), "old " + QByteArray::number(i));
        try {
            FileCommit commit(work());
            for (int i = 0; i < 5; ++i) // F4 is new
                commit.add(inWork(QStringLiteral("GameMechanics/F%1.xdb").arg(i)), lines(1, "new"));
            commit.add(inWork("GameMechanics/New/G.xdb"), lines(1, "new"));
            // The folder is put in the way only after the add, since add itself refuses a target
            // that is a folder. In the other case the refused rename is the sixth, that of G.xdb,
            // after F0 to F4 have gone in place.
            if (folderInTheWay)
                dir.write("work/GameMechanics/New/G.xdb/inside.txt", "x");
            else
                FileCommit::failRenameForTesting(6);
            commit.commit();
            ADD_FAILURE() << "the commit reported success";
        } catch (const KeldorianError& e) {
            EXPECT_TRUE(e.message().contains("G.xdb")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("Nothing was changed")) << e.message().toStdString();
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(dir.read(QStringLiteral("work/GameMechanics/F%1.xdb").arg(i)), "old " + QByteArray::number(i));
        // F4.xdb is absent: it had no old version to put back, so undoing means removing it. The
        // New folder made for G.xdb goes too, unless the test's own inside.txt keeps it.
        QStringList expected{"F0.xdb", "F1.xdb", "F2.xdb", "F3.xdb"};
        if (folderInTheWay)
            expected << "New";
        EXPECT_EQ(everything(inWork("GameMechanics")), expected);
        EXPECT_EQ(everything(work()), QStringList{"GameMechanics"}); // nothing left for the next run to undo
    }
}

TEST_F(WorkFolderCommitTest, TemporariesAreRecognisedFitAnyNameAndAreClearedByTheNextSave)
{
    // With ".xdb" this is 242 bytes. The dot, random part and suffix of a temporary add 24, which
    // passes the usual limit of 255, so the name must be shortened. The third name has only 124
    // characters but 244 bytes in UTF-8, so the cut has to count bytes.
    const QString longName = QString(238, QLatin1Char('n')) + ".xdb";
    for (const QString& name : {QStringLiteral("A.xdb"), longName, QString(120, QChar(0x17C)) + ".xdb"}) {
        SCOPED_TRACE(name.size());
        FileCommit commit(work());
        commit.add(inWork("GameMechanics/" + name), lines(1, "x"));
        const QStringList present = everything(inWork("GameMechanics"));
        ASSERT_EQ(present.size(), 1);
        EXPECT_TRUE(FileCommit::isTemporary(present.first())) << present.first().toStdString();
        // The pattern and isTemporary must agree on what a temporary is.
        EXPECT_TRUE(QDir::match(FileCommit::temporaryPattern(), present.first()));
        EXPECT_EQ(commit.commit(), QStringList{inWork("GameMechanics/" + name)});
        EXPECT_EQ(everything(inWork("GameMechanics")), QStringList{name});
        // Removed so that the next round again finds its temporary alone in the folder.
        QFile::remove(inWork("GameMechanics/" + name));
    }
    EXPECT_FALSE(FileCommit::isTemporary("Peasant.xdb"));
    // Hidden and ending in .tmp is not enough. Without the full suffix the file may be the user's
    // own, and clearing must leave it.
    EXPECT_FALSE(FileCommit::isTemporary(".Peasant.xdb.tmp"));

    // What a crashed run leaves: a temporary beside the file it was for, in another folder too.
    dir.write("work/GameMechanics/A.xdb", "old");
    dir.write("work/GameMechanics/.A.xdb.0123abcd.keldorian-tmp", "half");
    dir.write("work/MapObjects/.B.xdb.0123abcd.keldorian-tmp", "half");
    save("GameMechanics/A.xdb", lines(1, "new"));
    EXPECT_EQ(everything(inWork("GameMechanics")), QStringList{"A.xdb"});
    // Only the folders a save writes into are cleared.
    EXPECT_EQ(everything(inWork("MapObjects")), QStringList{".B.xdb.0123abcd.keldorian-tmp"});
    EXPECT_EQ(everything(work()), QStringList({"GameMechanics", "MapObjects"})); // no lock file stays
}

TEST_F(WorkFolderCommitTest, RefusesAPathOutsideTheWorkFolder)
{
    // The second path begins with the work folder's own path and leaves it through "..", so
    // comparing the start of the text would accept it.
    for (const QString& path : {dir.file("elsewhere/A.xdb"), inWork("GameMechanics/../../elsewhere/A.xdb")}) {
        SCOPED_TRACE(path.toStdString());
        FileCommit commit(work());
        EXPECT_THROW(commit.add(path, lines(1, "x")), KeldorianError);
    }
    // The refusal comes before any folder is made for the target.
    EXPECT_FALSE(dir.exists("elsewhere"));
}

} // namespace
