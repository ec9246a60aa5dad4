/*
 * These tests pack a temporary work folder into an .h5m archive, then check the outcome, the
 * message and the files left in the target folder. planPacking comes first and can refuse by
 * throwing; ModPacking then carries out the plan with a given archiver, through run() for a
 * finished result or start() under the event loop. Tests that need real archive contents use the
 * 7z found on the machine and skip without one. Those that need a chosen exit code or a hang put a
 * small shell script in its place.
 */
#include "core/base/Error.h"
#include "core/mods/ModArchive.h"
#include "core/mods/ModPacking.h"
#include "support/ArchiveEntries.h"
#include "support/StandInProgram.h"
#include "support/TempFolder.h"
#include "support/WindowsLacks.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Every file below folder, relative path -> bytes.
QMap<QString, QByteArray> filesBelow(const QString& folder)
{
    QMap<QString, QByteArray> files;
    // Only files are listed, so an empty folder does not show up in a comparison; hidden files are
    // included so that a stray one does.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        file.open(QIODevice::ReadOnly);
        // Keys are relative to the folder given, which lets two trees in different temporary
        // folders compare equal when names and bytes match.
        files.insert(QDir(folder).relativeFilePath(file.fileName()), file.readAll());
    }
    return files;
}

// Direct children only, sorted by name. Hidden files count, so a leftover whose name starts with a
// dot would also break the exact lists the tests expect.
QStringList filesIn(const TempFolder& folder)
{
    return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Blocks without a time limit and passes no exit code back; the caller learns of a failed
// extraction from the files that are not there.
void run7z(const QString& archiver, const QStringList& arguments)
{
    QProcess process;
    process.start(archiver, arguments);
    process.waitForFinished(-1);
}

// QProcess and applicationDirPath() want an application object.
class ModPackingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt allows one application object at a time, so one is made only if none exists. In that
        // case app_ owns it, and otherwise app_ stays null and TearDown's reset does nothing.
        if (!QCoreApplication::instance())
            app_ = std::make_unique<QCoreApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

    // A work folder with CR LF, binary bytes and nested folders.
    void fillWorkFolder(bool withMapObjects = true)
    {
        work_.write("GameMechanics/Artifact/Sword.xdb", "<?xml version=\"1.0\"?>\r\n<Artifact>\r\n</Artifact>\r\n");
        // The size is given because the bytes start with a zero: taken as a C string, the literal
        // would end up empty instead of six bytes long.
        work_.write("GameMechanics/RefTables/Table.bin", QByteArray("\x00\x01\xff\r\n\x7f", 6));
        if (withMapObjects)
            work_.write("MapObjects/Haven/Hero.xdb", "<Hero/>");
        work_.write("Unrelated.txt", "not packed");
    }
    QString workFolder() const { return work_.path() + '/'; }
    QString targetFolder() const { return target_.path() + '/'; }
    PackPlan plan(const QString& name = "Mod") const
    {
        return modpacking::planPacking(targetFolder(), name, workFolder());
    }
    // An archiver that writes what it is told into the archive it is given
    // (its third argument), prints report and ends with exitCode.
    QString standInArchiver(const QByteArray& archiveBytes, const QByteArray& report, int exitCode) const
    {
        // Both texts land inside single quotes in the script, so neither may contain one. printf
        // '%s' adds no newline, which lets the tests compare the archive with the exact bytes.
        // Every call writes to the same name, "7z" in tools_.
        return writeStandIn(tools_, "7z",
                            "printf '%s' '" + archiveBytes + "' > \"$3\"\necho '" + report + "'\nexit "
                                + QByteArray::number(exitCode) + "\n");
    }

    // The script lives in a folder of its own, so listing target_ shows only what the test and the
    // packing put there.
    TempFolder work_;
    TempFolder target_;
    TempFolder tools_;
    const QString archiver_ = modarchive::findArchiver(QString());

private:
    // QCoreApplication keeps a reference to argc and uses argv for its whole life. These members
    // are declared before app_, so they are destroyed after it.
    int argc_ = 1;
    char name_[8] = "tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QCoreApplication> app_;
};

} // namespace

TEST_F(ModPackingTest, PacksBothTreesAtTheRootByteForByte)
{
    if (archiver_.isEmpty())
        GTEST_SKIP() << "no 7z on this machine";
    fillWorkFolder();
    // Blanks, brackets, quotes and non-ASCII letters: the name has to reach the archiver as one
    // unaltered argument.
    const QString name = "Mój MOD [v2] 'x' ąę";

    const ModPacking::Result result = ModPacking(archiver_, plan(name)).run();

    ASSERT_EQ(result.outcome, ModPacking::Outcome::Packed) << result.message.toStdString();
    EXPECT_EQ(result.archivePath, target_.file(name + ".h5m"));
    EXPECT_TRUE(result.message.contains(name + ".h5m"));
    // Nothing but the archive is left in the target folder.
    EXPECT_EQ(filesIn(target_), QStringList{name + ".h5m"});

    // Entries at the root are the two trees and nothing else.
    QSet<QString> roots;
    // Keeps the part before the first slash, so "GameMechanics/Artifact/Sword.xdb" gives
    // "GameMechanics"; the set folds the repeats.
    for (const QString& path : archiveEntries(archiver_, result.archivePath))
        roots.insert(path.section('/', 0, 0));
    EXPECT_EQ(roots, (QSet<QString>{"GameMechanics", "MapObjects"}));

    TempFolder unpacked;
    // 7z wants the output folder joined to -o with no blank between them.
    run7z(archiver_, {"x", "-o" + unpacked.path(), result.archivePath});
    QMap<QString, QByteArray> expected = filesBelow(work_.path());
    expected.remove("Unrelated.txt");
    EXPECT_EQ(filesBelow(unpacked.path()), expected);
}

TEST_F(ModPackingTest, AWorkFolderWithOneTreePacksThatTreeWithoutAWarning)
{
    if (archiver_.isEmpty())
        GTEST_SKIP() << "no 7z on this machine";
    fillWorkFolder(false);

    const ModPacking::Result result = ModPacking(archiver_, plan()).run();

    ASSERT_EQ(result.outcome, ModPacking::Outcome::Packed) << result.message.toStdString();
    // The archive lists folders as entries of their own, so two files give five paths.
    EXPECT_EQ(archiveEntries(archiver_, result.archivePath),
              (QStringList{"GameMechanics", "GameMechanics/Artifact", "GameMechanics/Artifact/Sword.xdb",
                           "GameMechanics/RefTables", "GameMechanics/RefTables/Table.bin"}));
}

TEST_F(ModPackingTest, AWorkFolderWithNeitherTreeIsRefusedBeforeAnythingRuns)
{
    work_.write("Unrelated.txt", "not packed");
    try {
        // The refusal comes from planning itself, before a ModPacking exists.
        plan();
        FAIL() << "an empty work folder was accepted";
    } catch (const KeldorianError& refused) {
        EXPECT_TRUE(refused.message().contains("GameMechanics")) << refused.message().toStdString();
        EXPECT_TRUE(refused.message().contains(QDir::toNativeSeparators(work_.path())));
    }
    EXPECT_EQ(filesIn(target_), QStringList());
}

TEST_F(ModPackingTest, AnOlderArchiveIsReplacedOnlyWhenTheNewOneIsMade)
{
    SKIP_WHERE_WINDOWS_LACKS(unixPrograms);
    fillWorkFolder();
    target_.write("Mod.h5m", "the older archive");
    // One plan serves all three runs below. The first two must leave the older archive in place,
    // so what the plan recorded about replacing still holds for the third.
    const PackPlan replacing = plan();
    EXPECT_TRUE(replacing.replaces);

    // A full disk, say: the archiver fails after writing part of its file.
    const ModPacking::Result failed =
        ModPacking(standInArchiver("partial", "ERROR: not enough space on the disk", 2), replacing).run();
    EXPECT_EQ(failed.outcome, ModPacking::Outcome::Failed);
    EXPECT_TRUE(failed.message.contains("not enough space")) << failed.message.toStdString();
    EXPECT_TRUE(failed.message.contains(target_.file("Mod.h5m"))) << failed.message.toStdString();
    EXPECT_EQ(target_.read("Mod.h5m"), "the older archive");
    EXPECT_EQ(filesIn(target_), QStringList{"Mod.h5m"});

    // The archiver says it is done but made nothing.
    writeStandIn(tools_, "7z", "exit 0\n");
    // Exit code 0 alone is not taken as success: with no new archive made, the outcome is Failed
    // and the old one stays.
    EXPECT_EQ(ModPacking(tools_.file("7z"), replacing).run().outcome, ModPacking::Outcome::Failed);
    EXPECT_EQ(target_.read("Mod.h5m"), "the older archive");

    const ModPacking::Result replaced = ModPacking(standInArchiver("new archive", "Everything is Ok", 0), replacing).run();
    EXPECT_EQ(replaced.outcome, ModPacking::Outcome::Packed) << replaced.message.toStdString();
    EXPECT_EQ(target_.read("Mod.h5m"), "new archive");
    EXPECT_EQ(filesIn(target_), QStringList{"Mod.h5m"});
}

TEST_F(ModPackingTest, AWarningOfTheArchiverStillGivesTheArchive)
{
    SKIP_WHERE_WINDOWS_LACKS(unixPrograms);
    fillWorkFolder();
    // 7-Zip ends with 1 for a warning and 2 for a fatal error, hence 1 here and 2 in the failing
    // run above.
    const QString archiver = standInArchiver("archive", "WARNING: Permission denied: Table.bin", 1);

    const ModPacking::Result result = ModPacking(archiver, plan()).run();

    EXPECT_EQ(result.outcome, ModPacking::Outcome::PackedWithWarning);
    EXPECT_TRUE(result.ok());
    EXPECT_TRUE(result.message.contains(QDir::toNativeSeparators(target_.file("Mod.h5m"))))
        << result.message.toStdString();
    EXPECT_TRUE(result.message.contains("Permission denied")) << result.message.toStdString();
    EXPECT_EQ(target_.read("Mod.h5m"), "archive");
}

TEST_F(ModPackingTest, FailuresCarryTheArchiversReport)
{
    if (archiver_.isEmpty())
        GTEST_SKIP() << "no 7z on this machine";
    fillWorkFolder();

    // A target folder that cannot be written: a file stands in its way.
    target_.write("NotAFolder", "x");
    // The trailing slash makes the path name a folder, while a plain file already has that name.
    // Planning accepts this; the run is what fails.
    const PackPlan blocked = modpacking::planPacking(target_.file("NotAFolder") + '/', "Mod", workFolder());
    const ModPacking::Result unwritable = ModPacking(archiver_, blocked).run();
    EXPECT_EQ(unwritable.outcome, ModPacking::Outcome::Failed);
    EXPECT_TRUE(unwritable.message.contains("NotAFolder")) << unwritable.message.toStdString();
    EXPECT_EQ(filesIn(target_), QStringList{"NotAFolder"});
}

TEST_F(ModPackingTest, NoArchiverOrOneThatCannotStartIsAFailure)
{
    fillWorkFolder();
    const ModPacking::Result none = ModPacking(QString(), plan()).run();
    EXPECT_EQ(none.outcome, ModPacking::Outcome::Failed);
    EXPECT_TRUE(none.message.contains("7-Zip"));

    // Nothing was written under this name, so the process cannot start, and the message has to
    // name the path that was tried.
    const ModPacking::Result broken = ModPacking(target_.file("missing-7z"), plan()).run();
    EXPECT_EQ(broken.outcome, ModPacking::Outcome::Failed);
    EXPECT_TRUE(broken.message.contains("missing-7z")) << broken.message.toStdString();
    EXPECT_EQ(filesIn(target_), QStringList());
}

TEST_F(ModPackingTest, StoppingAPackingLeavesNoUnfinishedFile)
{
    SKIP_WHERE_WINDOWS_LACKS(unixPrograms);
    fillWorkFolder();
    // exec puts sleep in the shell's own process, so ending that process ends the sleep too and
    // leaves no child running.
    const QString archiver = writeStandIn(tools_, "7z", "printf 'part' > \"$3\"\nexec sleep 30\n");
    QElapsedTimer clock;
    clock.start();
    {
        ModPacking packing(archiver, plan());
        packing.start();
        // The unfinished archive, beside the lock the packing holds on it.
        while (filesIn(target_).filter(QRegularExpression("\\.tmp$")).isEmpty() && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // Also catches the loop giving up after ten seconds without a .tmp file.
        ASSERT_EQ(filesIn(target_).size(), 2);
    }
    // The packing was destroyed at the end of the block above. Staying under 20 seconds, when the
    // script sleeps for 30, shows that the destructor stopped the archiver and did not wait for
    // it.
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_EQ(filesIn(target_), QStringList());
}
