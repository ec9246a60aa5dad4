#include "core/base/Error.h"
#include "core/database/Workspace.h"
#include "core/editors/BuildingEditor.h"
#include "core/editors/DwellingCreatures.h"
#include "core/editors/Kinds.h"
#include "core/editors/Towns.h"
#include "support/FileChecks.h"
#include "support/TempFolder.h"

#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

const QString buildingsFolder = QStringLiteral("GameMechanics/TownBuildingSharedStats/");
// Kept in the order of the lines inside the Cost block, since a key's position here is added to 7
// to get its expected line.
const QStringList costKeys{"wood", "ore", "mercury", "crystals", "sulphur", "gems", "gold"};

// A town building file; between goes between the cost block and the two searched lines.
QByteArray building(const QByteArray& creature = "CREATURE_PEASANT", const QByteArray& between = "\t<Requirements/>\r\n",
                    bool creatureFirst = false)
{
    // One leading tab marks this as a direct child of the root; the nested lines of the same tag
    // used further down have three.
    const QByteArray level = "\t<DevLevelNeeded>2</DevLevelNeeded>\r\n";
    const QByteArray recruit = "\t<Creature>" + creature + "</Creature>\r\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<TownBuildingSharedStats>\r\n"
           "\t<NameFileRef href=\"/Text/Name.txt\"/>\r\n"
           "\t<DescriptionFileRef href=\"/Text/Description.txt\"/>\r\n"
           "\t<Icon href=\"/Icons/Hut.xdb#xpointer(/Texture)\"/>\r\n"
           "\t<Type>TB_DWELLING_1</Type>\r\n"
           "\t<Cost>\r\n\t\t<Wood>1</Wood>\r\n\t\t<Ore>2</Ore>\r\n\t\t<Mercury>3</Mercury>\r\n"
           "\t\t<Crystal>4</Crystal>\r\n\t\t<Sulfur>5</Sulfur>\r\n\t\t<Gem>6</Gem>\r\n\t\t<Gold>700</Gold>\r\n"
           "\t</Cost>\r\n" + between + (creatureFirst ? recruit + level : level + recruit) +
           "</TownBuildingSharedStats>\r\n";
}

// The two folders are separate, so a file found under work can only come from a save, and its
// absence shows that a refused save left nothing behind. Both last for a whole test, so cases of
// one loop that use the same path share the file.
class BuildingEditorTest : public testing::Test {
protected:
    QString workFolder() const { return work.path() + '/'; }
    // Returns the full path under program; a save is expected to repeat the same relative path
    // under work.
    QString write(const QByteArray& bytes, const QString& folder = QStringLiteral("Haven/Dwelling_1"),
                  const QString& name = QStringLiteral("Hut.xdb")) const
    {
        const QString relative = buildingsFolder + folder + '/' + name;
        program.write(relative, bytes);
        return program.file(relative);
    }

    TempFolder program;
    TempFolder work;
};

} // namespace

TEST(BuildingFolders, TwoTownsNameOneBuildingFolderTheirOwnWay)
{
    // Asserted rather than expected, because the rows are indexed directly below.
    ASSERT_EQ(towns::rows(towns::Kind::Buildings).size(), 8);
    ASSERT_EQ(BuildingEditor::buildings().size(), 21);
    for (int town = 0; town < 8; ++town) {
        SCOPED_TRACE(towns::rows(towns::Kind::Buildings)[town].folder.toStdString());
        // Row 10 is spelled without the underscore for town 1 alone, and row 20 with it for town 0
        // alone, so a folder name has meaning only together with its town.
        EXPECT_EQ(BuildingEditor::buildingFolder(town, 10), town == 1 ? "MagicGuild" : "Magic_Guild");
        EXPECT_EQ(BuildingEditor::buildingFolder(town, 20), town == 0 ? "Town_Hall" : "TownHall");
        EXPECT_EQ(BuildingEditor::buildingFolder(town, 0), "Dwelling_1");
        EXPECT_EQ(BuildingEditor::buildingFolder(town, 12), "Shipyard");
        EXPECT_EQ(BuildingEditor::buildingFolder(town, 18), "Special_6");
        EXPECT_TRUE(BuildingEditor::isBuildingOf(town, BuildingEditor::buildingFolder(town, 10)));
    }
    // The other town's spelling must be refused, not treated as an alias.
    EXPECT_FALSE(BuildingEditor::isBuildingOf(1, "Magic_Guild"));
    EXPECT_FALSE(BuildingEditor::isBuildingOf(0, "MagicGuild"));
    EXPECT_FALSE(BuildingEditor::isBuildingOf(0, "TownHall"));
    EXPECT_FALSE(BuildingEditor::isBuildingOf(2, "Town_Hall"));
    // The trailing space is part of the expected caption.
    EXPECT_EQ(towns::rows(towns::Kind::Buildings)[2].caption, "Inferno ");
    EXPECT_EQ(towns::rows(towns::Kind::Buildings)[3].folder, "Necromancy");
    EXPECT_EQ(towns::rows(towns::Kind::Buildings)[6].folder, "Dwarves");
}

TEST(BuildingFolders, TheDwellingCreatureTableHasItsRowsInOrder)
{
    const ValueTable& creatures = dwellingCreatures();
    ASSERT_EQ(creatures.size(), 116);
    // The rows are picked where a shift or swap would show: "Imp" at row 15 belongs to
    // CREATURE_FAMILIAR, while CREATURE_IMP is row 16 under another caption. The last one, 115, is
    // the end of the 116 rows.
    const struct {
        int row;
        const char* caption;
        const char* id;
    } rows[] = {
        {0, "Brak", "CREATURE_UNKNOWN"},     {1, "Chłop", "CREATURE_PEASANT"},
        {15, "Imp", "CREATURE_FAMILIAR"},    {16, "Chowaniec", "CREATURE_IMP"},
        {33, "Duch", "CREATURE_MANES"},      {34, "Widmo", "CREATURE_GHOST"},
        {99, "Egzekutor", "CREATURE_LANDLORD"}, {115, "Mumia", "CREATURE_MUMMY"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(creatures.captionAt(r.row), QString::fromUtf8(r.caption));
        EXPECT_EQ(creatures.idAt(r.row), r.id);
    }
    const QStringList ids = creatures.ids();
    // A set drops duplicates, so a size of 116 proves that no ID stands in two rows and a lookup
    // by ID has one answer.
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 116);
}

TEST_F(BuildingEditorTest, EverySampleBuildingLoadsAndSavesUnchangedWhereItCameFrom)
{
    const QStringList buildings = sampleFilesUnder(buildingsFolder);
    QSet<QString> towns;
    QSet<int> levelLines, creatureLines;
    QSet<QByteArray> creatures;
    for (const QString& relative : buildings) {
        SCOPED_TRACE(relative.toStdString());
        const QByteArray original = sampleFile(relative);
        program.write(relative, original);
        BuildingEditor editor;
        editor.load(program.file(relative));
        for (int i = 0; i < costKeys.size(); ++i)
            EXPECT_EQ(editor.lineOf(costKeys[i]), 7 + i);
        // Section 2 of the relative path is the town folder, after GameMechanics and
        // TownBuildingSharedStats.
        towns << relative.section('/', 2, 2);
        levelLines << editor.lineOf("required-level");
        creatureLines << editor.lineOf("creature");
        creatures << editor.value("creature");
        EXPECT_EQ(editor.save(editor.values(), workFolder()), work.file(relative));
        // The sample is brought to CRLF line ends before comparing, so a difference in line ends
        // alone does not count as a change.
        EXPECT_EQ(work.read(relative), withCrLf(original));
    }
    // These counts also fail if the sample list comes back empty, when the loop above would check
    // nothing.
    EXPECT_EQ(towns.size(), 7);
    // At least three different positions in the samples show why these two lines are searched for
    // instead of being read at a fixed number.
    EXPECT_GE(levelLines.size(), 3);
    EXPECT_GE(creatureLines.size(), 3);
    EXPECT_TRUE(creatures.contains("CREATURE_UNKNOWN"));
    EXPECT_TRUE(creatures.contains("CREATURE_PEASANT"));
    // At least one sample names a creature that has no row in the table, yet it went through the
    // same unchanged load and save above.
    EXPECT_TRUE(std::any_of(creatures.begin(), creatures.end(),
                            [](const QByteArray& id) { return !dwellingCreatures().rowOf(id); }));
}

TEST_F(BuildingEditorTest, SearchedLinesAreRewrittenWhereTheSearchFoundThem)
{
    // Decoys: the same two tags, nested deeper and placed before the real lines. A search that
    // ignored the indentation would stop here and read 9 and CREATURE_ANGEL.
    const QByteArray requirements = "\t<Requirements>\r\n\t\t<Item>\r\n\t\t\t<Type>TB_FORT</Type>\r\n"
                                    "\t\t\t<DevLevelNeeded>9</DevLevelNeeded>\r\n\t\t\t<Creature>CREATURE_ANGEL</Creature>\r\n"
                                    "\t\t</Item>\r\n\t</Requirements>\r\n";
    for (const bool creatureFirst : {false, true}) {
        SCOPED_TRACE(creatureFirst);
        const QByteArray original = building("CREATURE_GRIFFIN", requirements, creatureFirst);
        BuildingEditor editor;
        editor.load(write(original));
        EXPECT_EQ(editor.value("required-level"), "2");
        EXPECT_EQ(editor.value("creature"), "CREATURE_GRIFFIN");
        // Each case starts again from a file of its own over the last case's copy.
        editor.save({{"required-level", "4"}, {"creature", "CREATURE_ROYAL_GRIFFIN"}, {"gold", "1"}}, workFolder(), true);
        const QByteArray saved = work.read(buildingsFolder + "Haven/Dwelling_1/Hut.xdb");
        EXPECT_EQ(editor.lineOf("creature"), creatureFirst ? 22 : 23);
        EXPECT_EQ(changedLines(original, saved), (QList<int>{13, 22, 23}));
        EXPECT_TRUE(saved.contains("\t<DevLevelNeeded>4</DevLevelNeeded>\r\n"));
        EXPECT_TRUE(saved.contains("\t<Creature>CREATURE_ROYAL_GRIFFIN</Creature>\r\n"));
        EXPECT_TRUE(saved.contains("\t\t\t<DevLevelNeeded>9</DevLevelNeeded>\r\n"));
    }
}

TEST_F(BuildingEditorTest, EveryDwellingCreatureSurvivesALoadAndSave)
{
    for (const QString& id : dwellingCreatures().ids()) {
        const QByteArray original = building(id.toUtf8());
        BuildingEditor editor;
        editor.load(write(original));
        // Going from ID to row and back to ID fails if the loaded value finds a different row.
        EXPECT_EQ(dwellingCreatures().idAt(*dwellingCreatures().rowOf(editor.value("creature"))), id.toUtf8());
        // Each case starts again from a file of its own over the last case's copy.
        editor.save(editor.values(), workFolder(), true);
        EXPECT_EQ(work.read(buildingsFolder + "Haven/Dwelling_1/Hut.xdb"), original) << id.toStdString();
    }
}

TEST_F(BuildingEditorTest, ABuildingThatRecruitsNothingKeepsIt)
{
    BuildingEditor editor;
    editor.load(write(building("CREATURE_UNKNOWN"), "Haven/Town_Hall", "TownHall.xdb"));
    EXPECT_TRUE(editor.recruitsNothing());
    // A usage error is caught first so that it cannot pass for the expected refusal. FAIL returns
    // from the test, so the checks after the try block run only when the right refusal came.
    try {
        editor.save({{"creature", "CREATURE_ANGEL"}}, workFolder());
        FAIL() << "a building that recruits nothing was given a creature";
    } catch (const UsageError&) {
        FAIL() << "refused as a usage error";
    } catch (const KeldorianError& refusal) {
        EXPECT_TRUE(refusal.message().contains("CREATURE_UNKNOWN")) << refusal.message().toStdString();
    }
    EXPECT_FALSE(work.exists(buildingsFolder + "Haven/Town_Hall/TownHall.xdb"));
    // Naming the creature it already has is no change, so the save goes through and the wood cost
    // can still be edited.
    editor.save({{"creature", "CREATURE_UNKNOWN"}, {"wood", "0"}}, workFolder());
    EXPECT_EQ(editor.value("creature"), "CREATURE_UNKNOWN");
    EXPECT_EQ(editor.value("wood"), "0");
}

TEST_F(BuildingEditorTest, ABuildingIsSavedIntoTheFoldersItWasLoadedFrom)
{
    // The refused folders fail for different reasons: a spelling that belongs to other towns, a
    // town folder that is not in the table, and a building folder that is not. The file name plays
    // no part, as Hall.xdb is used throughout.
    const struct {
        const char* folder;
        bool saved;
    } cases[] = {
        {"Haven/Town_Hall", true},   {"Preserve/MagicGuild", true}, {"Inferno/TownHall", true},
        {"Haven/TownHall", false},   {"Preserve/Magic_Guild", false}, {"Castle/Dwelling_1", false},
        {"Haven/Dwelling_8", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        BuildingEditor editor;
        editor.load(write(building(), c.folder, "Hall.xdb"));
        const QString relative = buildingsFolder + c.folder + "/Hall.xdb";
        if (c.saved) {
            // An empty set of changes still writes the file.
            EXPECT_EQ(editor.save({}, workFolder()), work.file(relative));
        } else {
            // Loading such a file works; it is the save that refuses.
            EXPECT_THROW(editor.save({}, workFolder()), NothingWritten);
            EXPECT_FALSE(work.exists(relative));
        }
    }
    // A file of a building folder that is not under the building tree goes nowhere either.
    program.write("Elsewhere/Haven/Dwelling_1/Hut.xdb", building());
    BuildingEditor stray;
    stray.load(program.file("Elsewhere/Haven/Dwelling_1/Hut.xdb"));
    // The path ends in a valid town and building folder, so matching its tail alone would accept
    // it. Asking for the destination is enough to be refused, without a save.
    EXPECT_THROW(stray.destination(workFolder()), NothingWritten);
}

TEST_F(BuildingEditorTest, AMissingSearchedLineStopsTheLoadAndKeepsTheBuildingShown)
{
    BuildingEditor editor;
    editor.load(write(building("CREATURE_ARCHER")));
    QByteArray broken = building();
    // Requirements is empty in this file, so no nested line of the same tag remains either.
    broken.replace("\t<DevLevelNeeded>2</DevLevelNeeded>\r\n", "");
    try {
        editor.load(write(broken, "Haven/Dwelling_2", "Broken.xdb"));
        FAIL() << "loaded without a required-level line";
    } catch (const KeldorianError& refusal) {
        EXPECT_TRUE(refusal.message().contains("Broken.xdb")) << refusal.message().toStdString();
        // The message shows the tab as a backslash and a t, not as a real tab character.
        EXPECT_TRUE(refusal.message().contains("\\t<DevLevelNeeded>")) << refusal.message().toStdString();
    }
    // The failed load must replace neither the values nor the remembered path: the broken file
    // holds CREATURE_PEASANT, and the save below still goes to Dwelling_1 instead of Dwelling_2.
    EXPECT_EQ(editor.value("creature"), "CREATURE_ARCHER");
    EXPECT_EQ(editor.save({}, workFolder()), work.file(buildingsFolder + "Haven/Dwelling_1/Hut.xdb"));
}

TEST(BuildingKind, ListsAPairsFolderOrNothingAndRefusesUnknownNames)
{
    Workspace state;
    state.programFolder = QStringLiteral(KELDORIAN_SAMPLE);
    const EditorKind& kind = editorKind("building");
    EXPECT_EQ(kind.list(state, {{"town", "Haven"}, {"building", "Town_Hall"}}), QStringList{"TownHall.xdb"});
    EXPECT_EQ(kind.list(state, {{"town", "Preserve"}, {"building", "MagicGuild"}}), QStringList{"MagicGuild.xdb"});
    // A town without a shipyard lists nothing, in either work mode.
    EXPECT_TRUE(kind.list(state, {{"town", "Academy"}, {"building", "Shipyard"}}).isEmpty());
    state.workMode = WorkMode::Editor;
    // The same pair listed TownHall.xdb above, so the list depends on the work mode as well as on
    // the names.
    EXPECT_TRUE(kind.list(state, {{"town", "Haven"}, {"building", "Town_Hall"}}).isEmpty());
    state.workMode = WorkMode::Creator;
    // A valid pair without files gives an empty list, but a name outside the tables is an error.
    // That covers another town's spelling and Necropolis, whose folder is called Necromancy.
    EXPECT_THROW(kind.list(state, {{"town", "Haven"}, {"building", "TownHall"}}), UsageError);
    EXPECT_THROW(kind.list(state, {{"town", "Academy"}, {"building", "MagicGuild"}}), UsageError);
    EXPECT_THROW(kind.list(state, {{"town", "Necropolis"}, {"building", "Fort"}}), UsageError);
    // An entry needs town, building folder and file name; without the middle part it is refused.
    EXPECT_THROW(kind.open(state, "Haven/PeasantHut.xdb"), UsageError);
    EXPECT_EQ(kind.open(state, "Haven/Dwelling_1/PeasantHut.xdb")->value("creature"), "CREATURE_PEASANT");
}
