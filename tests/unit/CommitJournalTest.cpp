#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/document/CommitJournal.h"
#include "core/document/FileCommit.h"
#include "core/document/LineDocument.h"
#include "core/document/WorkFolderLock.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Every name under folder, hidden ones included, with the content of each file.
QMap<QString, QByteArray> contents(const QString& folder)
{
    QMap<QString, QByteArray> found;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        if (entry.isDir() && !entry.isSymLink()) {
            const QMap<QString, QByteArray> inside = contents(entry.filePath());
            for (auto it = inside.cbegin(); it != inside.cend(); ++it)
                found.insert(entry.fileName() + '/' + it.key(), it.value());
        } else {
            QFile file(entry.filePath());
            found.insert(entry.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"));
        }
    }
    return found;
}

// A work folder where a commit of three replaced files (A, B, C) and a new one (N) was cut
// short: the test lays out each file's state as the kill left it, with the commit's journal.
class CommitRecovery : public testing::Test {
protected:
    void SetUp() override
    {
        text::setEnglish(true);
        QDir().mkpath(dir.file("work"));
        root = QFileInfo(dir.file("work")).canonicalFilePath();
        for (const char* name : {"A", "B", "C", "N"}) {
            const QString target = root + "/GameMechanics/" + name + ".xdb";
            files.append({target, root + "/GameMechanics/." + name + ".xdb.0000000a.keldorian-tmp",
                          name[0] == 'N' ? QString() : root + "/GameMechanics/." + name + ".xdb.0000000b.keldorian-tmp"});
        }
    }
    void TearDown() override { text::setEnglish(false); }

    static QByteArray oldOf(const commitjournal::File& file) { return "old " + QFileInfo(file.target).fileName().toUtf8(); }
    static QByteArray newOf(const commitjournal::File& file) { return "new " + QFileInfo(file.target).fileName().toUtf8(); }
    static void put(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // One letter per file, in the order A, B, C, N:
    //   w  waiting: the target as it was, the new version under its temporary name;
    //   k  the same, and the old version's kept copy made;
    //   r  renamed: the new version in place, the old one kept;
    //   d  done: the new version in place, its kept copy removed;
    //   b  put back: the old version in place (a new file gone), nothing else.
    void layOut(const char* states)
    {
        for (qsizetype i = 0; i < files.size(); ++i) {
            const commitjournal::File& file = files[i];
            const bool existed = !file.kept.isEmpty();
            switch (states[i]) {
            case 'k':
                put(file.kept, oldOf(file));
                [[fallthrough]];
            case 'w':
                put(file.temporary, newOf(file));
                if (existed)
                    put(file.target, oldOf(file));
                break;
            case 'r':
                if (existed)
                    put(file.kept, oldOf(file));
                [[fallthrough]];
            case 'd':
                put(file.target, newOf(file));
                break;
            case 'b':
                if (existed)
                    put(file.target, oldOf(file));
                break;
            }
        }
    }
    QMap<QString, QByteArray> allOld() const
    {
        QMap<QString, QByteArray> expected;
        for (const commitjournal::File& file : files) {
            if (!file.kept.isEmpty())
                expected.insert("GameMechanics/" + QFileInfo(file.target).fileName(), oldOf(file));
        }
        return expected;
    }
    QMap<QString, QByteArray> allNew() const
    {
        QMap<QString, QByteArray> expected;
        for (const commitjournal::File& file : files)
            expected.insert("GameMechanics/" + QFileInfo(file.target).fileName(), newOf(file));
        return expected;
    }
    QString journal() const { return root + '/' + commitjournal::fileName(); }

    TempFolder dir;
    QString root;
    QList<commitjournal::File> files;
};

TEST_F(CommitRecovery, TheNextRunFinishesACommitWhoseFilesWereAllRenamedAndUndoesAnyOther)
{
    const struct {
        const char* what;
        const char* states; // A, B, C, N
        bool finished;      // every file ends new, else every file ends old
    } cases[] = {
        {"killed before any rename", "wwww", false},
        {"killed after a kept copy was made, before its rename", "kwww", false},
        {"killed half-way", "rrkw", false},
        {"killed half-way, the new file renamed", "rwwr", false},
        {"killed after the last rename", "rrrr", true},
        {"killed while the kept copies were removed", "drdr", true},
        {"killed while putting back", "brwr", false},
        {"killed while the temporaries were removed after putting back", "bbwb", false},
        {"killed before the journal was removed after putting back", "bbbb", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(root).removeRecursively();
        QDir().mkpath(root);
        layOut(c.states);
        commitjournal::begin(root, files);
        ASSERT_TRUE(QFileInfo::exists(journal()));
        // The next run saves another file into the same folder: what it finds is settled first,
        // before its save clears the folder's temporaries.
        {
            FileCommit commit(root);
            commit.add(root + "/GameMechanics/Other.xdb", LineDocument::fromBytes("other"));
            commit.commit();
        }
        QMap<QString, QByteArray> expected = c.finished ? allNew() : allOld();
        expected.insert("GameMechanics/Other.xdb", "other");
        EXPECT_EQ(contents(root), expected);
    }
}

TEST_F(CommitRecovery, AFileThatCannotBePutBackKeepsItsOldCopyAndTheJournalUntilItCan)
{
    layOut("rrwr");
    commitjournal::begin(root, files);
    // A folder now stands where B's old version must go back.
    QFile::remove(files[1].target);
    put(files[1].target + "/in the way.txt", "x");
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            FileCommit commit(root);
            ADD_FAILURE() << "a run wrote while a file could not be put back";
        } catch (const KeldorianError& e) {
            EXPECT_TRUE(e.message().contains("was cut short")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("its old content is in \"" + QDir::toNativeSeparators(files[1].kept) + '"')) << e.message().toStdString();
        }
        EXPECT_EQ(dir.read("work/GameMechanics/.B.xdb.0000000b.keldorian-tmp"), "old B.xdb");
        EXPECT_TRUE(QFileInfo::exists(journal()));
        EXPECT_TRUE(QFileInfo::exists(files[2].temporary)); // tells the next run to put back
    }
    EXPECT_EQ(dir.read("work/GameMechanics/A.xdb"), "old A.xdb");
    QDir(files[1].target).removeRecursively();
    { const WorkFolderLock lock(root); }
    EXPECT_EQ(contents(root), allOld());
}

TEST_F(CommitRecovery, AJournalThatCannotBeUsedTouchesNothing)
{
    dir.write("outside/victim.xdb", "outside");
    // What a journal that reaches out would put in the victim's place.
    dir.write("outside/.A.xdb.0000000b.keldorian-tmp", "kept outside");
    dir.write("outside/.victim.xdb.0000000b.keldorian-tmp", "kept outside");
    const QString outside = QFileInfo(dir.file("outside")).canonicalFilePath();
    const QMap<QString, QByteArray> outsideBefore = contents(outside);
    const auto entry = [](const QString& target, const QString& temporary, const QString& kept) {
        return QStringLiteral("{\"target\":\"%1\",\"temporary\":\"%2\",\"kept\":\"%3\"}").arg(target, temporary, kept);
    };
    const QString temporary = ".A.xdb.0000000a.keldorian-tmp";
    const QString kept = ".A.xdb.0000000b.keldorian-tmp";
    const QString whole = "{\"version\":1,\"files\":[" + entry("GameMechanics/A.xdb", temporary, kept) + "]}";
    const struct {
        const char* what;
        QString journal;
        const char* link = nullptr; // made in the work folder, leading to the outside folder
    } cases[] = {
        {"cut short", whole.left(whole.size() / 2)},
        {"empty", ""},
        {"no journal of ours", "{\"files\":[]}"},
        {"a file without its names", "{\"version\":1,\"files\":[{\"target\":\"GameMechanics/A.xdb\"}]}"},
        {"a path up and out",
         "{\"version\":1,\"files\":[" + entry("../outside/victim.xdb", temporary, ".victim.xdb.0000000b.keldorian-tmp") + "]}"},
        {"an absolute path",
         "{\"version\":1,\"files\":[" + entry(outside + "/victim.xdb", temporary, ".victim.xdb.0000000b.keldorian-tmp") + "]}"},
        {"a temporary in another folder",
         "{\"version\":1,\"files\":[" + entry("GameMechanics/A.xdb", "../../outside/" + temporary, kept) + "]}"},
        {"a kept copy that is a game file",
         "{\"version\":1,\"files\":[" + entry("GameMechanics/A.xdb", temporary, "B.xdb") + "]}"},
        {"a folder that became a link",
         "{\"version\":1,\"files\":[" + entry("Linked/victim.xdb", temporary, ".victim.xdb.0000000b.keldorian-tmp") + "]}",
         "Linked"},
        {"a target that became a link", "{\"version\":1,\"files\":[" + entry("GameMechanics/A.xdb", temporary, "") + "]}",
         "GameMechanics/A.xdb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(root).removeRecursively();
        put(root + "/GameMechanics/B.xdb", "game file");
        put(root + "/GameMechanics/" + kept, "kept");
#ifdef Q_OS_WIN
        if (c.link)
            continue; // the link cases are for the systems that have links
#endif
        if (c.link) {
            QFile::remove(root + '/' + c.link);
            ASSERT_TRUE(QFile::link(c.link == QLatin1String("Linked") ? outside : outside + "/victim.xdb",
                                    root + '/' + c.link));
        } else {
            put(root + "/GameMechanics/A.xdb", "new");
        }
        put(journal(), c.journal.toUtf8());
        const QMap<QString, QByteArray> before = contents(root);
        try {
            const WorkFolderLock lock(root);
            ADD_FAILURE() << "the journal was used";
        } catch (const KeldorianError& e) {
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(journal()))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("Nothing was written")) << e.message().toStdString();
        }
        EXPECT_EQ(contents(root), before);
        EXPECT_EQ(contents(outside), outsideBefore);
    }
    // A journal that is itself a link is not followed either (where the system has links).
#ifndef Q_OS_WIN
    QDir(root).removeRecursively();
    QDir().mkpath(root);
    put(outside + "/journal", whole.toUtf8());
    ASSERT_TRUE(QFile::link(outside + "/journal", journal()));
    EXPECT_THROW(WorkFolderLock{root}, KeldorianError);
    EXPECT_TRUE(QFileInfo(journal()).isSymLink());
#endif
}

} // namespace
