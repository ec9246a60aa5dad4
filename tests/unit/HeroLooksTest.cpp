// A hero's look, stand and trail: rows of tables of whole lines, recognised by a key.

#include "core/editors/HeroEditor.h"
#include "core/editors/HeroLooks.h"
#include "core/editors/HeroTables.h"
#include "support/FileChecks.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using herolooks::Group;

// Takes the town row as a number, unlike a lookup by town name, so a caller has to pass the row
// that fits the folder: 0 for Haven, 5 for Academy.
HeroEditor loaded(const QString& relative, int townRow)
{
    HeroEditor editor;
    editor.load(QStringLiteral(KELDORIAN_SAMPLE) + '/' + relative, townRow);
    return editor;
}

} // namespace

// Row numbers are used as plain indices throughout these tests, so a row added or dropped in a
// table would shift their meaning. The last look is row 28 and the last stand, the empty one, is
// row 8.
TEST(HeroLooks, TablesHaveTheirRows)
{
    EXPECT_EQ(herolooks::rowCount(Group::Look), 29);
    EXPECT_EQ(herolooks::rowCount(Group::Stand), 9);
    EXPECT_EQ(herolooks::rowCount(Group::Trail), 7);
    EXPECT_EQ(heroSpecializations().size(), 70);
    EXPECT_EQ(heroSkills().size(), 19);
    EXPECT_EQ(heroPerks().size(), 152);
    EXPECT_EQ(heroSpells().size(), 80);
    EXPECT_EQ(herolooks::captions(Group::Look).value(28), QStringLiteral("Markal (Nekromanta)"));
    EXPECT_EQ(herolooks::names(Group::Stand).last(), QStringLiteral("None"));
}

// Walks through all rows of all groups. Two rows whose lines lead to the same key would show up
// here, as one would be recognised as the other.
TEST(HeroLooks, EveryWrittenRowIsRecognisedAgain)
{
    for (const Group group : herolooks::groups) {
        for (int row = 0; row < herolooks::rowCount(group); ++row) {
            SCOPED_TRACE(herolooks::names(group).at(row).toStdString());
            // Loaded anew for each row, so the comparison is with the file's own look and not with
            // the row written before.
            HeroEditor editor = loaded("MapObjects/Haven/Duncan.(AdvMapHeroShared).xdb", 0);
            const QList<QByteArray> before = linesOf(editor.document());
            editor.setAppearance(group, row);
            EXPECT_EQ(editor.appearance(group), row);
            // Only the group's own lines changed, each to its row's line.
            const QList<QByteArray> after = linesOf(editor.document());
            // Has to stop the test on a mismatch, because the loop below reads both lists with one
            // index.
            ASSERT_EQ(after.size(), before.size());
            QList<QByteArray> changed;
            for (int i = 0; i < after.size(); ++i) {
                if (after[i] != before[i])
                    changed << after[i];
            }
            // Writing the row that the file already has changes nothing, which leaves this list
            // empty and passes.
            for (const QByteArray& line : changed)
                EXPECT_TRUE(herolooks::lines(group, row).contains(line)) << line.toStdString();
        }
    }
}

// Pins the exact bytes, leading tabs included: rows 0 and 2 have lines without a tab, while rows 7
// and 17 begin with one. Evening them out would change the files that get written.
TEST(HeroLooks, RowsAreWrittenAsTheTablesGiveThem)
{
    const QList<QByteArray> knight = herolooks::lines(Group::Look, 0);
    EXPECT_EQ(knight, (QList<QByteArray>{
                          R"x(<Model href="/_(Model)/Heroes/Knight_LOD.(Model).xdb#xpointer(/Model)"/>)x",
                          R"x(<AnimSet href="/_(AnimSet)/Heroes/Knight_LOD-adv.(AnimSet).xdb#xpointer(/AnimSet)"/>)x",
                          R"x(<HeroCharacterArena href="/Characters/Heroes/Knight.(Character).xdb#xpointer(/Character)"/>)x",
                          R"x(<HeroCharacterAdventure href="/Characters/Heroes/Knight_LOD.(Character).xdb#xpointer(/Character)"/>)x",
                          R"x(<CombatVisual href="/GameMechanics/CreatureVisual/Heroes/Knight.xdb#xpointer(/CreatureVisual)"/>)x",
                      }));
    EXPECT_EQ(herolooks::lines(Group::Look, 7).first(),
              R"x(	<Model href="/Characters/Heroes/Duncan_LOD.xdb#xpointer(/Model)"/>)x");
    EXPECT_EQ(herolooks::lines(Group::Look, 17).first(),
              R"x(	<Model href="/Characters/Heroes/Lord_Giovanni.xdb#xpointer(/Model)"/>)x");
    EXPECT_EQ(herolooks::lines(Group::Look, 2).value(1),
              R"x(<AnimSet href="/_(AnimSet)/Heroes/DemonLord-adv.(AnimSet).xdb#xpointer(/AnimSet)"/>)x");
    // Choosing no stand still writes a line, the empty element, so the file keeps its number of
    // lines.
    EXPECT_EQ(herolooks::lines(Group::Stand, 8), QList<QByteArray>{"\t<Selection/>"});
    EXPECT_EQ(herolooks::lines(Group::Stand, 7).first(),
              R"x(	<Selection href="/_(Model)/Heroes/Collector_Edition_Path/Collectors_Edition_Symbol.xdb#xpointer(/Model)"/>)x");
    EXPECT_EQ(herolooks::lines(Group::Trail, 6).first(),
              R"x(	<Trace href="/MapObjects/_(AdvMapHeroTraceSet)/Fortress.(AdvMapHeroTraceSet).xdb#xpointer(/AdvMapHeroTraceSet)"/>)x");
}

TEST(HeroLooks, TheKeyScanLooksAtTheFirst200Positions)
{
    // Positions count from 1: for 200, 199 dots come first and the key starts at byte index 199.
    // The dots after it keep the key from being the end of the line.
    const auto padded = [](int position, const char* key) {
        return QByteArray(position - 1, '.') + key + "......";
    };
    EXPECT_EQ(herolooks::scan(Group::Look, padded(200, "Duncan")), 7);
    EXPECT_EQ(herolooks::scan(Group::Look, padded(201, "Duncan")), std::nullopt);
    // The limit differs by group. A stand key is found up to position 199, a look or trail key up
    // to 200.
    EXPECT_EQ(herolooks::scan(Group::Stand, padded(199, "Collec")), 7);
    EXPECT_EQ(herolooks::scan(Group::Stand, padded(200, "Collec")), std::nullopt);
    EXPECT_EQ(herolooks::scan(Group::Trail, padded(200, "Fortre")), 6);
    // The first position that holds a key wins; at one position, table order does.
    EXPECT_EQ(herolooks::scan(Group::Look, "/Heroes/Markal(Berein).(Character).xdb"), 28);
    // Wizard starts at position 2 and Knight at 8, so the earlier one decides, although row 0 with
    // its Knight lines comes first in the table.
    EXPECT_EQ(herolooks::scan(Group::Look, "xWizardKnight"), 5);
    EXPECT_EQ(herolooks::scan(Group::Look, "knight"), std::nullopt);
    EXPECT_EQ(herolooks::scan(Group::Look, "Knigh"), std::nullopt);
    // An empty element is a known answer, no stand, in both spellings. A stand that is not in the
    // table gives no value at all, so the two cases can be told apart.
    EXPECT_EQ(herolooks::recognise(Group::Stand, "\t<Selection/>"), herolooks::noStandRow);
    EXPECT_EQ(herolooks::recognise(Group::Stand, "\t<Selection />"), herolooks::noStandRow);
    EXPECT_EQ(herolooks::recognise(Group::Stand, R"x(	<Selection href="/Stands/Other.xdb"/>)x"), std::nullopt);
    EXPECT_EQ(herolooks::rowNamed(Group::Trail, "Rampart"), 1);
    EXPECT_EQ(herolooks::rowNamed(Group::Trail, "rampart"), std::nullopt);
}

TEST(HeroLooks, TheTrailIsFoundByItsOwnLine)
{
    // The expansion's layout puts a line between the stand and the trail.
    HeroEditor editor = loaded("MapObjects/Academy/Nathir.(AdvMapHeroShared).xdb", 5);
    const QList<QByteArray> before = linesOf(editor.document());
    // The prefix also fits the SelectionScale line, but the search stops at the first match, and
    // the stand comes before it.
    const int stand = static_cast<int>(std::find_if(before.begin(), before.end(), [](const QByteArray& line) {
                                           return line.startsWith("\t<Selection");
                                       }) - before.begin());
    // Makes sure that the sample has the extra line; without it the index two below would not be
    // the trail.
    ASSERT_TRUE(before.value(stand + 1).startsWith("\t<SelectionScale>"));
    editor.setAppearance(Group::Stand, 8);
    editor.setAppearance(Group::Trail, 1);
    QList<QByteArray> expected = before;
    expected[stand] = "\t<Selection/>";
    // A trail written right under the stand, at stand + 1, would overwrite the scale line.
    expected[stand + 2] = herolooks::lines(Group::Trail, 1).first();
    EXPECT_EQ(linesOf(editor.document()), expected);

    // Tabless class-look lines are found and replaced again.
    editor.setAppearance(Group::Look, 3);
    // Each change must find the lines that the previous one wrote, whatever their indentation.
    // Lines that were missed would be left over or doubled, which the line count at the end would
    // show.
    editor.setAppearance(Group::Look, 12);
    EXPECT_EQ(editor.appearance(Group::Look), 12);
    editor.setAppearance(Group::Look, 0);
    const QList<QByteArray> classLook = linesOf(editor.document());
    EXPECT_TRUE(classLook.contains(herolooks::lines(Group::Look, 0).first()));
    EXPECT_EQ(classLook.size(), before.size());
}
