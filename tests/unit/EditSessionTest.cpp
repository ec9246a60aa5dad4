// The edit session: what it reads of the work folder, once, against what the disk holds, and
// what its refusals carry.

#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/database/Workspace.h"
#include "core/document/LineDocument.h"
#include "core/document/WorkFolder.h"
#include "core/editors/ArtifactEditor.h"
#include "core/editors/ArtifactTableEditor.h"
#include "core/editors/EditSession.h"
#include "support/TempFolder.h"
#include "support/WindowsLacks.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Spellings of game paths a save may name, against a work folder that holds some of them in
// other cases, once, twice or not at all.
const char* const named[] = {
    "GameMechanics/Artifact/Boots.xdb",     "GAMEMECHANICS/artifact/BOOTS.XDB", "GameMechanics/Artifact/Sword.xdb",
    "gamemechanics/artifact/sword.xdb",     "GameMechanics/Creature/Peasant.xdb",
    "gamemechanics/CREATURE/peasant.xdb",   "MapObjects/Haven/Żółw.xdb",        "mapobjects/HAVEN/żÓŁW.XDB",
    "MapObjects/Haven/Hero/Hero.xdb",       "mapobjects/haven/HERO/hero.xdb",   "GameMechanics/Artifact/Crown.xdb",
};

void write(const TempFolder& work, const char* relative)
{
    work.write(QString::fromUtf8(relative), "copy");
}

// What the session gives for every spelling is what a look at the disk now gives.
void expectSameAsTheDisk(EditSession& session, const QString& workFolder, const char* when)
{
    SCOPED_TRACE(when);
    for (const char* each : named) {
        const QString relative = QString::fromUtf8(each);
        const workfolder::WorkCopy fresh = workfolder::workCopy(workFolder, relative);
        const workfolder::WorkCopy kept = session.workCopy(relative);
        EXPECT_EQ(kept.path, fresh.path) << each;
        EXPECT_EQ(kept.copies, fresh.copies) << each;
        EXPECT_EQ(session.note(kept.path), fresh.note()) << each;
    }
}

// A session reads each folder once; the folders and files its own commit makes are in what it
// read, so every later look-up in it finds the copy a fresh look finds.
TEST(EditSession, WhatItReadFollowsWhatItsCommitMakes)
{
    SKIP_WHERE_WINDOWS_LACKS(namesInOtherCase);
    TempFolder work;
    const QString folder = work.path() + '/';
    write(work, "gamemechanics/ARTIFACT/bOOts.xdb");
    write(work, "gamemechanics/ARTIFACT/crown.xdb/inside.txt"); // a folder of a file's name
    write(work, "GameMechanics/artifact/Sword.xdb");
    write(work, "GameMechanics/Artifact/sword.XDB");
    EditSession session(folder);
    expectSameAsTheDisk(session, folder, "before any write");

    // New folders in one case and new files: staged, the folders are there and the files not.
    const QString peasant = session.workCopy("gamemechanics/CREATURE/peasant.xdb").path;
    const QString hero = session.workCopy("MapObjects/Haven/Hero/Hero.xdb").path;
    const QString boots = session.workCopy("GameMechanics/Artifact/Boots.xdb").path;
    session.add(peasant, LineDocument::fromBytes("p"));
    session.add(hero, LineDocument::fromBytes("h"));
    session.add(boots, LineDocument::fromBytes("b"));
    expectSameAsTheDisk(session, folder, "staged");

    EXPECT_EQ(session.commit(), QStringList({peasant, hero, boots}));
    EXPECT_EQ(peasant, work.file("GameMechanics/CREATURE/peasant.xdb")); // the first folder by name
    EXPECT_EQ(boots, work.file("gamemechanics/ARTIFACT/bOOts.xdb"));
    EXPECT_EQ(work.read("gamemechanics/ARTIFACT/bOOts.xdb"), "b");
    expectSameAsTheDisk(session, folder, "committed");
    // The two spellings of the sword are both named, as a fresh look names them.
    EXPECT_EQ(session.workCopy("GAMEMECHANICS/ARTIFACT/SWORD.XDB").copies.size(), 2);
}

// A refusal carries the copy at stake and when it was saved, in the user's language, and leaves
// the ways out (an option, a button) to whoever offers them.
TEST(EditSession, ARefusalSaysWhatIsAtStakeAndNamesNoWayOut)
{
    TempFolder program;
    TempFolder work;
    program.write("GameMechanics/RefTables/Artifacts.xdb", sampleFile("GameMechanics/RefTables/Artifacts.xdb"));
    program.write("GameMechanics/Artifact/Wand.xdb", sampleFile("GameMechanics/Artifact/WandOfSparks.xdb"));
    Workspace state;
    state.programFolder = program.path();
    state.databaseFolder = program.file("GameMechanics");
    state.workFolder = work.path() + '/';

    ArtifactEditor earlier;
    earlier.load(program.file("GameMechanics/Artifact/Wand.xdb"));
    const QString wand = earlier.save({{"price", "1"}}, state.workFolder);
    ArtifactTableEditor earlierTable;
    earlierTable.open(state, "RING_OF_LIFE");
    const QString table = earlierTable.save({{"price", "111"}}, state);
    const int ringPriceLine = int(work.read("GameMechanics/RefTables/Artifacts.xdb").left(
                                      work.read("GameMechanics/RefTables/Artifacts.xdb").indexOf("<CostOfGold>111<"))
                                  .count('\n'))
                            + 1;

    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Polish");
        text::setEnglish(english);
        ArtifactEditor later;
        later.load(program.file("GameMechanics/Artifact/Wand.xdb"));
        try {
            later.save({{"price", "2"}}, state.workFolder);
            ADD_FAILURE() << "saved over an earlier run's copy";
        } catch (const EarlierEditsAtStake&) {
            ADD_FAILURE() << "a file of one object has no table's edits at stake";
        } catch (const EditedCopyAtStake& stake) {
            EXPECT_EQ(stake.target(), wand);
            EXPECT_EQ(stake.savedAt(), QFileInfo(wand).lastModified());
            EXPECT_TRUE(stake.message().contains(QDir::toNativeSeparators(wand))) << stake.message().toStdString();
            EXPECT_TRUE(stake.message().contains(text::date(stake.savedAt()))) << stake.message().toStdString();
            EXPECT_FALSE(stake.message().contains("--")) << stake.message().toStdString();
        }

        ArtifactTableEditor laterTable;
        laterTable.open(state, "MOONBLADE");
        try {
            laterTable.save({{"price", "222"}}, state);
            ADD_FAILURE() << "undid an earlier run's edits";
        } catch (const EarlierEditsAtStake& stake) {
            EXPECT_EQ(stake.target(), table);
            EXPECT_EQ(stake.savedAt(), QFileInfo(table).lastModified());
            EXPECT_EQ(stake.line(), ringPriceLine);
            EXPECT_TRUE(stake.message().contains(QString::number(ringPriceLine))) << stake.message().toStdString();
            EXPECT_FALSE(stake.message().contains("--")) << stake.message().toStdString();
        }
    }
    text::setEnglish(false);
    EXPECT_TRUE(work.read("GameMechanics/Artifact/Wand.xdb").contains("<CostOfGold>1<"));
    EXPECT_TRUE(work.read("GameMechanics/RefTables/Artifacts.xdb").contains("<CostOfGold>111<"));
}

TEST(EditSession, NeedsAWorkFolder)
{
    EXPECT_THROW(EditSession{QString()}, KeldorianError);
}

} // namespace
