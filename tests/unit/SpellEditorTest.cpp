/*
 * Checks the spell editor, which finds each field by the beginning of its line instead of by a
 * fixed distance. Files are written under program, loaded, and saved under work, where the result
 * is compared with the original line by line or byte by byte. The folder a spell was loaded from
 * decides where it is saved, so fixtures must lie in a real spell folder when a save is expected.
 * The sample files, made-up spells and the spell kind's listing are each put to the test, refusals
 * included.
 */
#include "core/base/Error.h"
#include "core/database/Workspace.h"
#include "core/document/LineGrammar.h"
#include "core/editors/Kinds.h"
#include "core/editors/MagicTables.h"
#include "core/editors/SpellEditor.h"
#include "support/FileChecks.h"
#include "support/TempFolder.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Written out here and not taken from the editor, so that a wrong prefix in the editor cannot
// confirm itself. The single tab is part of the match and keeps deeper lines out.
const QList<QPair<QString, QByteArray>> prefixes{
    {"level", "\t<Level>"},
    {"school", "\t<MagicSchool>"},
    {"required-hero-level", "\t<RequiredHeroLevel>"},
    {"mana", "\t<TrainedCost>"},
    {"element", "\t<Element>"},
};

// A spell file as the game writes them; before goes above the level line.
QByteArray spell(const QByteArray& school = "MAGIC_SCHOOL_LIGHT", const QByteArray& element = "ELEMENT_AIR",
                 const QByteArray& before = "\t<CombatLogTexts/>\r\n", const QByteArray& level = "2")
{
    // Four lines stand above before, so the default single line puts the level at index 5, the
    // school at 6 and the element at 11. Text passed as before has to end in CRLF, or the level
    // tag would join its last line.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Spell>\r\n"
           "\t<NameFileRef href=\"/Text/Game/Spells/Name.txt\"/>\r\n"
           "\t<SpellBookPredictions/>\r\n" + before +
           "\t<Level>" + level + "</Level>\r\n"
           "\t<MagicSchool>" + school + "</MagicSchool>\r\n"
           "\t<RequiredHeroLevel>3</RequiredHeroLevel>\r\n"
           "\t<IsAimed>true</IsAimed>\r\n"
           "\t<TrainedCost>8</TrainedCost>\r\n"
           "\t<damage/>\r\n"
           "\t<Element>" + element + "</Element>\r\n"
           "</Spell>\r\n";
}

// The first line from 1 on that begins with prefix, found here independently of the editor.
int firstLineBeginning(const QByteArray& file, const QByteArray& prefix)
{
    // Starts at 1 to pass over the XML declaration. The answer is -1 when no line fits.
    const QList<QByteArray> lines = linesOf(file);
    for (int i = 1; i < lines.size(); ++i) {
        if (lines[i].startsWith(prefix))
            return i;
    }
    return -1;
}

// Gives each test a fresh source folder, program, and a fresh target folder, work.
class SpellEditorTest : public testing::Test {
protected:
    QString workFolder() const { return work.path() + '/'; }
    // A fixture file in the light magic folder of program.
    QString write(const QByteArray& bytes, const QString& name = QStringLiteral("Haste.xdb")) const
    {
        // The folder matters: the editor derives the save path from it, and the tests look for
        // Haste.xdb at this same relative path under work.
        const QString relative = "GameMechanics/Spell/Combat_Spells/LightMagic/" + name;
        program.write(relative, bytes);
        return program.file(relative);
    }

    TempFolder program;
    TempFolder work;
};

} // namespace

TEST_F(SpellEditorTest, EverySampleSpellLoadsFromItsPrefixLinesAndSavesUnchangedBesideItself)
{
    // RunicMagic is not in this list, because runes have an editor of their own.
    const QStringList spells = sampleFilesUnder(QStringLiteral("GameMechanics/Spell/Adventure_Spells"))
                             + sampleFilesUnder(QStringLiteral("GameMechanics/Spell/Combat_Spells/DarkMagic"))
                             + sampleFilesUnder(QStringLiteral("GameMechanics/Spell/Combat_Spells/DestructiveMagic"))
                             + sampleFilesUnder(QStringLiteral("GameMechanics/Spell/Combat_Spells/LightMagic"))
                             + sampleFilesUnder(QStringLiteral("GameMechanics/Spell/Combat_Spells/SummoningMagic"));
    // Without this an empty sample would let the loop pass unchecked.
    ASSERT_GE(spells.size(), 10);
    QSet<QByteArray> levels, elements;
    QSet<int> levelLines;
    for (const QString& relative : spells) {
        SCOPED_TRACE(relative.toStdString());
        const QByteArray original = sampleFile(relative);
        program.write(relative, original);
        SpellEditor editor;
        editor.load(program.file(relative));
        for (const auto& [key, prefix] : prefixes)
            EXPECT_EQ(editor.lineOf(key), firstLineBeginning(original, prefix)) << key.toStdString();
        levels << editor.value("level");
        elements << editor.value("element");
        levelLines << editor.lineOf("level");

        // Saves the values just read; the file must land at its own relative path and differ from
        // the original in nothing but line breaks.
        EXPECT_EQ(editor.save(editor.values(), workFolder()), work.file(relative));
        EXPECT_EQ(work.read(relative), withCrLf(original));
    }
    // The sample holds every level and element, and its level lines lie at differing indices.
    for (const QString& id : magicLevels().ids())
        EXPECT_TRUE(levels.contains(id.toUtf8())) << id.toStdString();
    // Makes sure the loop above met each identifier the editor offers, so none goes untested on
    // real files.
    for (const QString& id : magicElements().ids())
        EXPECT_TRUE(elements.contains(id.toUtf8())) << id.toStdString();
    // With at least three different places for the level line, an editor that used one fixed index
    // could not have passed.
    EXPECT_GE(levelLines.size(), 3);
}

TEST_F(SpellEditorTest, EachFieldIsRewrittenAtItsOwnLineAndNoOther)
{
    // Three log text lines instead of one move the level to index 7, away from the place it has in
    // a default fixture.
    const QByteArray original = spell("MAGIC_SCHOOL_LIGHT", "ELEMENT_AIR", "\t<CombatLogTexts>\r\n\t\t<Item/>\r\n"
                                                                         "\t</CombatLogTexts>\r\n");
    const struct {
        const char* key;
        QByteArray value;
    } cases[] = {
        {"level", "5"},          {"school", "MAGIC_SCHOOL_DARK"}, {"required-hero-level", "0"},
        {"mana", "1234"}, {"element", "ELEMENT_WATER"},
    };
    // Each new value differs from the fixture's. Lengths change too, as with a mana cost going
    // from 8 to 1234, and the neighbouring lines must still stay as they were.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        SpellEditor one;
        one.load(write(original));
        // Each case starts again from a file of its own over the last case's copy.
        one.save({{c.key, c.value}}, workFolder(), true);
        const QByteArray saved = work.read("GameMechanics/Spell/Combat_Spells/LightMagic/Haste.xdb");
        // Asks the editor for the line after the save, so the field must still be known at the
        // place where the change was found.
        EXPECT_EQ(changedLines(original, saved), QList<int>{one.lineOf(c.key)});
        EXPECT_EQ(linegrammar::value(linesOf(saved).value(one.lineOf(c.key))), c.value);
    }
}

TEST_F(SpellEditorTest, EveryElementAndLevelSurvivesALoadAndSave)
{
    // Goes through each pairing of element and level, so a value that is misread in one field
    // shows up whatever the other holds.
    for (const QString& element : magicElements().ids()) {
        for (const QString& level : magicLevels().ids()) {
            const QByteArray original = spell("MAGIC_SCHOOL_DARK", element.toUtf8(), "\t<CombatLogTexts/>\r\n",
                                              level.toUtf8());
            SpellEditor editor;
            editor.load(write(original));
            EXPECT_EQ(editor.value("element"), element.toUtf8());
            EXPECT_EQ(editor.value("level"), level.toUtf8());
            // Each case starts again from a file of its own over the last case's copy.
            editor.save(editor.values(), workFolder(), true);
            // The fixture already has CRLF line breaks, so the saved bytes can be compared with it
            // directly.
            EXPECT_EQ(work.read("GameMechanics/Spell/Combat_Spells/LightMagic/Haste.xdb"), original);
        }
    }
    // The water row's caption keeps its blank; the rows stand for the identifiers in order.
    EXPECT_EQ(magicElements().captions(), (QStringList{"Ziemia", "Ogień", "Powietrze", "Woda ", "Brak"}));
    // Captions and identifiers are matched by position: the fourth caption belongs to
    // ELEMENT_WATER. Reordering one list without the other would write the wrong element.
    EXPECT_EQ(magicElements().ids(),
              (QStringList{"ELEMENT_EARTH", "ELEMENT_FIRE", "ELEMENT_AIR", "ELEMENT_WATER", "ELEMENT_NONE"}));
}

TEST_F(SpellEditorTest, AnAdventureSpellKeepsItsSchool)
{
    SpellEditor editor;
    editor.load(write(spell("MAGIC_SCHOOL_ADVENTURE")));
    EXPECT_TRUE(editor.isAdventureSpell());
    // Taken before the refused edit, to prove that a refusal leaves the whole document as it was.
    const QByteArray before = editor.document().toBytes();
    try {
        // The mana change is allowed by itself. It comes along with the forbidden school to show
        // that an edit is taken whole or not at all.
        editor.edit({{"mana", "1"}, {"school", "MAGIC_SCHOOL_DARK"}});
        FAIL() << "a school was given to an adventure-map spell";
    } catch (const UsageError&) {
        // Handlers are tried in order, so this one stands before the general one, which could
        // otherwise accept a usage error as the expected refusal.
        FAIL() << "refused as a usage error";
    } catch (const KeldorianError& refusal) {
        EXPECT_TRUE(refusal.message().contains("MAGIC_SCHOOL_ADVENTURE")) << refusal.message().toStdString();
    }
    // Equal bytes mean that the mana cost of 1 was not applied either.
    EXPECT_EQ(editor.document().toBytes(), before);
    // Its own school, written back as the page writes it, and every other field are taken.
    editor.save({{"school", "MAGIC_SCHOOL_ADVENTURE"}, {"mana", "1"}}, workFolder());
    EXPECT_EQ(editor.value("mana"), "1");
    EXPECT_EQ(editor.value("school"), "MAGIC_SCHOOL_ADVENTURE");
}

TEST_F(SpellEditorTest, ASpellIsSavedIntoTheFolderItWasLoadedFromUnderItsOwnName)
{
    const struct {
        const char* listed;
        const char* saved; // empty: nothing written
    } cases[] = {
        {"GameMechanics/Spell/Adventure_Spells/Town Portal.xdb", "GameMechanics/Spell/Adventure_Spells/Town Portal.xdb"},
        {"GameMechanics/Spell/Combat_Spells/SummoningMagic/Wasps.XDB",
         "GameMechanics/Spell/Combat_Spells/SummoningMagic/Wasps.XDB"},
        {"GameMechanics/Spell/Combat_Spells/RunicMagic/Wasps.xdb", ""},
        {"Spells/Wasps.xdb", ""},
    };
    // The first two cases are saved where they were listed, with the blank in the name and the
    // capital ending kept. The last two load without complaint and are refused when a destination
    // is needed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listed);
        program.write(c.listed, spell());
        SpellEditor editor;
        editor.load(program.file(c.listed));
        // Tests the first character, so the empty text selects the branch that expects a refusal.
        if (*c.saved) {
            // A save without any changed field still writes the file.
            EXPECT_EQ(editor.save({}, workFolder()), work.file(c.saved));
            EXPECT_TRUE(work.exists(c.saved));
        } else {
            // The destination can be asked for without saving, and it has to refuse in the same
            // way as the save does.
            EXPECT_THROW(editor.destination(workFolder()), NothingWritten);
            EXPECT_THROW(editor.save({}, workFolder()), NothingWritten);
        }
    }
    EXPECT_THROW(SpellEditor().destination(workFolder()), NothingWritten);
}

TEST_F(SpellEditorTest, ALineMissingItsPrefixStopsTheLoadAndKeepsTheSpellShown)
{
    SpellEditor editor;
    // Loaded first, so that there is a spell to keep when the next load fails.
    editor.load(write(spell("MAGIC_SCHOOL_DARK", "ELEMENT_FIRE"), "Slow.xdb"));
    // The replacement swaps the tab for four blanks; the tag and its value stay, so nothing but
    // the indentation makes the line unacceptable.
    QByteArray broken = spell();
    // Indented otherwise, so it does not begin with the prefix.
    broken.replace("\t<TrainedCost>8</TrainedCost>", "    <TrainedCost>8</TrainedCost>");
    const QString path = write(broken, "Broken.xdb");
    try {
        editor.load(path);
        FAIL() << "loaded without a mana line";
    } catch (const KeldorianError& refusal) {
        EXPECT_TRUE(refusal.message().contains("Broken.xdb")) << refusal.message().toStdString();
        // The message spells the tab as a backslash and a t, so the reader can see which character
        // was expected.
        EXPECT_TRUE(refusal.message().contains("\\t<TrainedCost>")) << refusal.message().toStdString();
    }
    // Path, value and line all still belong to Slow.xdb, so the failed load replaced none of them.
    EXPECT_TRUE(editor.path().endsWith("Slow.xdb"));
    EXPECT_EQ(editor.value("element"), "ELEMENT_FIRE");
    // The default spell has another school and element but the same number of lines, so the
    // element's index is the same.
    EXPECT_EQ(editor.lineOf("element"), firstLineBeginning(spell(), "\t<Element>"));
}

TEST_F(SpellEditorTest, OnlyLinesThatBeginWithTheTabbedTagCount)
{
    // A nested <Level> above the spell's own, and the declaration line, are never taken.
    const QByteArray file = spell("MAGIC_SCHOOL_DARK", "ELEMENT_NONE",
                                  "\t<SpellBookPredictions>\r\n\t\t<Level>9</Level>\r\n\t</SpellBookPredictions>\r\n");
    SpellEditor editor;
    editor.load(write(file));
    // The nested level of 9 lies at index 5 behind two tabs. Taking it would show 9 here instead
    // of 2.
    EXPECT_EQ(editor.value("level"), "2");
    // Four fixed lines and the three lines of the predictions block come first, hence 7.
    EXPECT_EQ(editor.lineOf("level"), 7);
}

TEST(SpellKind, ListsEachFolderAndNamesEntriesBySchool)
{
    TempFolder work;
    Workspace state;
    state.programFolder = QStringLiteral(KELDORIAN_SAMPLE);
    state.workFolder = work.path() + '/';
    const EditorKind& kind = editorKind("spell");
    // The school argument is the name of a folder, not the identifier stored in the file.
    EXPECT_EQ(kind.list(state, {{"school", "DarkMagic"}}), (QStringList{"Berserk.xdb", "Slow.xdb"}));
    EXPECT_THROW(kind.list(state, {{"school", "RunicMagic"}}), UsageError);
    // A bare name does not say which folder is meant, and a path that starts at Combat_Spells says
    // too much; the accepted form is the school folder and the file name.
    EXPECT_THROW(kind.open(state, "Slow.xdb"), UsageError);
    EXPECT_THROW(kind.open(state, "Combat_Spells/DarkMagic/Slow.xdb"), UsageError);
    EXPECT_EQ(kind.open(state, "DarkMagic/Slow.xdb")->value("level"), "1");
    // Editor mode lists the work folder's copy, which does not exist yet.
    state.workMode = WorkMode::Editor;
    // The work folder is empty, so an empty list proves that the mode changes where the files are
    // looked for.
    EXPECT_TRUE(kind.list(state, {{"school", "DarkMagic"}}).isEmpty());
}
