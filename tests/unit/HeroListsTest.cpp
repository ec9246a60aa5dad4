// The hero's skill, perk and spell lists: each edit changes only its entry's lines.

#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/editors/HeroEditor.h"
#include "core/editors/HeroTables.h"
#include "core/editors/Towns.h"
#include "support/FileChecks.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <functional>

namespace {

using List = HeroEditor::List;
using Entry = HeroEditor::Entry;

// Loads a hero straight from the sample. The tests here edit it only in memory and never save, so
// the sample files stay as they are and each call starts from the same state.
HeroEditor loaded(const QString& town, const QString& name)
{
    HeroEditor editor;
    const std::optional<int> row = towns::rowOf(towns::Kind::Heroes, town);
    editor.load(QStringLiteral(KELDORIAN_SAMPLE) + "/MapObjects/" + town + '/' + name + ".(AdvMapHeroShared).xdb", row.value_or(0));
    return editor;
}

// A list's block written out: its opening line, the entries' lines and its closing line.
QList<QByteArray> block(const char* tag, const QList<QByteArray>& entryLines)
{
    // The tags stand at two tabs and the entries at three, and the lines carry no breaks, to match
    // what linesOf() returns.
    return QList<QByteArray>{"\t\t<" + QByteArray(tag) + '>'} + entryLines + QList<QByteArray>{"\t\t</" + QByteArray(tag) + '>'};
}

QList<QByteArray> skillLines(const QByteArray& skill, const QByteArray& mastery)
{
    // A skill takes four lines, with the mastery before the identifier. Tests that search for the
    // SkillID line step back two lines to reach the opening of the item.
    return {"\t\t\t<Item>", "\t\t\t\t<Mastery>" + mastery + "</Mastery>", "\t\t\t\t<SkillID>" + skill + "</SkillID>",
            "\t\t\t</Item>"};
}

// Indexed by the numeric value of List, so the order has to stay skills, perks, spells. Only a
// skill has a mastery; it is empty in the other two.
const Entry newEntry[] = {{"HERO_SKILL_LEARNING", "MASTERY_EXPERT"}, {"HERO_SKILL_PRAYER", {}}, {"SPELL_HASTE", {}}};

QList<QByteArray> newLines(List list)
{
    const Entry& entry = newEntry[static_cast<int>(list)];
    // A perk or a spell takes one line, a skill four, so the number of lines an add inserts
    // depends on the list.
    return list == List::Skills ? skillLines(entry.id, entry.mastery)
                                : QList<QByteArray>{"\t\t\t<Item>" + entry.id + "</Item>"};
}

const char* tagOf(List list)
{
    return list == List::Skills ? "skills" : list == List::Perks ? "perkIDs" : "spellIDs";
}

} // namespace

TEST(HeroLists, AddingAppendsOnlyTheEntryAndRemovingItGivesBackTheFile)
{
    const struct {
        const char* town;
        const char* hero;
    } heroes[] = {
        {"Haven", "Duncan"},   // open skills and perks, <spellIDs/>
        {"Haven", "Isabel"},   // <skills/>, <perkIDs />
        {"Preserve", "Talanar"}, // <skills />
        {"Inferno", "Agrael"}, // an open spell block without entries
        {"Dungeon", "Yrbeth"}, // perks past line 200
        {"Academy", "Nathir"}, // the expansion's layout
    };
    for (const auto& hero : heroes) {
        // A new editor is loaded for each list, so an edit of one list cannot hide a fault in the
        // next.
        for (const List list : herofile::lists) {
            SCOPED_TRACE(std::string(hero.hero) + ' ' + tagOf(list));
            HeroEditor editor = loaded(hero.town, hero.hero);
            const QList<QByteArray> before = linesOf(editor.document());
            const QList<Entry> entries = editor.entries(list);
            const int attack = editor.lineOf("attack");
            const int ballista = editor.lineOf("ballista");

            editor.add(list, newEntry[static_cast<int>(list)]);
            EXPECT_EQ(editor.entries(list), entries + QList<Entry>{newEntry[static_cast<int>(list)]});
            QList<QByteArray> expected = before;
            // The closing bracket is left out on purpose: the search has to find "<skills>",
            // "<skills/>" and "<skills />" alike.
            const QByteArray open = "\t\t<" + QByteArray(tagOf(list));
            const int at = static_cast<int>(std::find_if(before.begin(), before.end(), [&](const QByteArray& line) {
                                                return line.startsWith(open);
                                            }) - before.begin());
            if (before[at].endsWith("/>")) {
                // The empty form opens into a block around the one entry.
                expected.removeAt(at);
                const QList<QByteArray> opened = block(tagOf(list), newLines(list));
                for (int i = 0; i < opened.size(); ++i)
                    expected.insert(at + i, opened[i]);
            } else {
                // The new entry goes directly before the closing tag, after all entries already
                // there. The search starts at the opening line of the same list.
                const int closing = static_cast<int>(before.indexOf("\t\t</" + QByteArray(tagOf(list)) + '>', at));
                const QList<QByteArray> added = newLines(list);
                for (int i = 0; i < added.size(); ++i)
                    expected.insert(closing + i, added[i]);
            }
            EXPECT_EQ(linesOf(editor.document()), expected);
            // Fields before the list stay, fields after it follow it.
            EXPECT_EQ(editor.lineOf("attack"), attack);
            // The shift depends on the form of the list. A skill added to an open block moves
            // ballista by 4 lines. In the empty form one line becomes six, so it moves by 5; for a
            // perk or a spell the numbers are 1 and 2.
            EXPECT_EQ(editor.lineOf("ballista"), ballista + expected.size() - before.size());
            // Reads the value through the shifted line and compares it with a fresh load, which
            // shows that the moved index still points at the right line.
            EXPECT_EQ(editor.value("ballista"), loaded(hero.town, hero.hero).value("ballista"));

            // The old number of entries is the index of the one just appended. Removing it must
            // also bring back the empty form with its original spacing.
            editor.remove(list, static_cast<int>(entries.size()));
            EXPECT_EQ(linesOf(editor.document()), before);
            EXPECT_EQ(editor.lineOf("ballista"), ballista);
        }
    }
}

TEST(HeroLists, EntriesStayInGridOrderAndARemoveTakesOnlyItsEntry)
{
    HeroEditor editor = loaded("Haven", "Duncan");
    editor.add(List::Skills, {"HERO_SKILL_LUCK", "MASTERY_BASIC"});
    editor.add(List::Skills, {"HERO_SKILL_GATING", "MASTERY_EXTRA_EXPERT"});
    EXPECT_EQ(editor.entries(List::Skills),
              (QList<Entry>{{"HERO_SKILL_WAR_MACHINES", "MASTERY_ADVANCED"}, {"HERO_SKILL_LEADERSHIP", "MASTERY_BASIC"},
                            {"HERO_SKILL_LUCK", "MASTERY_BASIC"}, {"HERO_SKILL_GATING", "MASTERY_EXTRA_EXPERT"}}));
    const QList<QByteArray> before = linesOf(editor.document());
    // The SkillID line is the third of the four, so two lines back is where the item opens. The
    // four lines from there are what the remove must take.
    const int second = static_cast<int>(before.indexOf("\t\t\t\t<SkillID>HERO_SKILL_LEADERSHIP</SkillID>")) - 2;
    editor.remove(List::Skills, 1);
    QList<QByteArray> expected = before;
    expected.remove(second, 4);
    EXPECT_EQ(linesOf(editor.document()), expected);
    EXPECT_EQ(editor.entries(List::Skills).size(), 3);
}

TEST(HeroLists, TheLastRemoveLeavesTheFormTheListWasLoadedIn)
{
    // Loaded open with one perk: the block stays open; loaded as "<perkIDs />": it comes back.
    HeroEditor open = loaded("Preserve", "Talanar");
    const QList<QByteArray> before = linesOf(open.document());
    open.remove(List::Perks, 0);
    QList<QByteArray> expected = before;
    expected.removeOne("\t\t\t<Item>HERO_SKILL_TACTICS</Item>");
    EXPECT_EQ(linesOf(open.document()), expected);
    open.add(List::Perks, {"HERO_SKILL_PRAYER", {}});
    // The block stayed open after its only perk was removed, so the new perk goes in before the
    // closing tag and no tag line changes.
    expected.insert(static_cast<int>(expected.indexOf("\t\t</perkIDs>")), "\t\t\t<Item>HERO_SKILL_PRAYER</Item>");
    EXPECT_EQ(linesOf(open.document()), expected);

    HeroEditor empty = loaded("Haven", "Isabel");
    const QList<QByteArray> loadedLines = linesOf(empty.document());
    empty.add(List::Perks, {"HERO_SKILL_PRAYER", {}});
    empty.add(List::Perks, {"HERO_SKILL_SCHOLAR", {}});
    empty.remove(List::Perks, 0);
    // Index 0 again, because the first remove moved the second perk up. Only this last remove
    // turns the block back into its empty form.
    empty.remove(List::Perks, 0);
    EXPECT_EQ(linesOf(empty.document()), loadedLines);
    // Confirms that the file really had the form with the space, without which the comparison
    // above would not test it.
    EXPECT_TRUE(loadedLines.contains("\t\t<perkIDs />"));
}

TEST(HeroLists, AddsTakeOnlyTheTablesIdentifiersAndTheLevelLimit)
{
    HeroEditor editor = loaded("Haven", "Duncan");
    const QList<QByteArray> before = linesOf(editor.document());
    // A common skill cannot be added at the fourth level. The next four calls fail on identifiers:
    // an unknown skill, an unknown mastery, a spell offered as a perk and a perk offered as a
    // spell.
    EXPECT_THROW(editor.add(List::Skills, {"HERO_SKILL_LOGISTICS", "MASTERY_EXTRA_EXPERT"}), UsageError);
    EXPECT_THROW(editor.add(List::Skills, {"HERO_SKILL_FLYING", "MASTERY_BASIC"}), UsageError);
    EXPECT_THROW(editor.add(List::Skills, {"HERO_SKILL_LUCK", "MASTERY_SUPREME"}), UsageError);
    EXPECT_THROW(editor.add(List::Perks, {"SPELL_HASTE", {}}), UsageError);
    EXPECT_THROW(editor.add(List::Spells, {"HERO_SKILL_PRAYER", {}}), UsageError);
    EXPECT_EQ(linesOf(editor.document()), before);
    for (int skill = 0; skill < heroSkills().size(); ++skill) {
        // The table lists the common skills first and the racial ones from commonSkillCount on.
        // Level 3 is lowered to 2 for a common skill and kept for a racial one, and level 2 passes
        // for both. Where this function lowers the level, add() throws.
        const bool racial = skill >= commonSkillCount;
        EXPECT_EQ(limitedMastery(skill, 3), racial ? 3 : 2) << skill;
        EXPECT_EQ(limitedMastery(skill, 2), 2);
    }
    editor.add(List::Skills, {"HERO_SKILL_RUNELORE", "MASTERY_EXTRA_EXPERT"});
    EXPECT_EQ(editor.entries(List::Skills).last(), (Entry{"HERO_SKILL_RUNELORE", "MASTERY_EXTRA_EXPERT"}));
}

TEST(HeroLists, HandEditsOfASkillAreCheckedButNotLimited)
{
    HeroEditor editor = loaded("Haven", "Duncan");
    // The same pair of skill and level that add() refuses is accepted here, because an edit by
    // hand checks only that both identifiers are in the tables.
    editor.setSkill(1, {"HERO_SKILL_LOGISTICS", "MASTERY_EXTRA_EXPERT"});
    EXPECT_EQ(editor.entries(List::Skills).value(1), (Entry{"HERO_SKILL_LOGISTICS", "MASTERY_EXTRA_EXPERT"}));
    // Taken after the accepted edit, so the three refusals below must leave that edit in place.
    const QList<QByteArray> before = linesOf(editor.document());
    EXPECT_THROW(editor.setSkill(1, {"HERO_SKILL_LOGISTIC", "MASTERY_BASIC"}), UsageError);
    EXPECT_THROW(editor.setSkill(1, {"HERO_SKILL_LOGISTICS", "BASIC"}), UsageError);
    EXPECT_THROW(editor.setSkill(1, {"HERO_<SKILL>", "MASTERY_BASIC"}), UsageError);
    EXPECT_EQ(linesOf(editor.document()), before);
}

// What the page's edits refuse is said in the window's language, each check alike.
TEST(HeroLists, RefusedEditsSpeakTheLanguageOfTheRun)
{
    HeroEditor editor = loaded("Haven", "Duncan");
    // Returns the text of the refusal. An accepted edit gives a text that matches none of the
    // expected ones, so it fails the check too.
    const auto refusal = [](const std::function<void()>& edit) {
        try {
            edit();
        } catch (const UsageError& failure) {
            return failure.message();
        }
        return QStringLiteral("(accepted)");
    };
    const struct {
        bool english;
        const char* mastery;
        const char* row;
    } languages[] = {{false, "nie jest poziomem", "Tabela nie ma wiersza 99."}, {true, "is not a mastery", "There is no row 99."}};
    for (const auto& language : languages) {
        // The language is a setting for the whole program. The message is put together when the
        // edit is refused, so one editor can serve both languages without a new load.
        text::setEnglish(language.english);
        EXPECT_TRUE(refusal([&] { editor.add(List::Skills, {"HERO_SKILL_LUCK", "MASTERY_SUPREME"}); }).contains(language.mastery));
        EXPECT_TRUE(refusal([&] { editor.setSkill(1, {"HERO_SKILL_LUCK", "BASIC"}); }).contains(language.mastery));
        EXPECT_EQ(refusal([&] { editor.setAppearance(herolooks::groups[0], 99); }), QString::fromUtf8(language.row));
    }
    // Polish is set again because tests elsewhere compare Polish messages. EXPECT checks do not
    // leave the test, so this line is reached even after one has failed.
    text::setEnglish(false);
}

TEST(HeroLists, ScriptActionsAddAndRemoveByIdentifier)
{
    HeroEditor editor = loaded("Necropolis", "Nikolay");
    const QList<QByteArray> before = linesOf(editor.document());
    editor.act("add-spell", "SPELL_CURSE");
    // A skill is given as identifier and mastery with a colon between them, while its removal
    // below takes the identifier alone.
    editor.act("add-skill", "HERO_SKILL_NECROMANCY:MASTERY_EXTRA_EXPERT");
    editor.act("add-perk", "HERO_SKILL_DEATH_TREAD");
    // Index 6 of the read-only values is the spell list. The hero already had SPELL_CURSE, and a
    // second one is accepted and appended.
    EXPECT_EQ(editor.readOnlyValues().value(6).second, "SPELL_CURSE,SPELL_ANIMATE_DEAD,SPELL_CURSE");
    // A remove takes the first entry of that identifier.
    editor.act("remove-spell", "SPELL_CURSE");
    EXPECT_EQ(editor.readOnlyValues().value(6).second, "SPELL_ANIMATE_DEAD,SPELL_CURSE");
    editor.act("remove-skill", "HERO_SKILL_NECROMANCY");
    editor.act("remove-perk", "HERO_SKILL_DEATH_TREAD");
    // After the earlier removal the list is ANIMATE_DEAD, CURSE. Taking ANIMATE_DEAD out and
    // adding it again puts it last, which gives CURSE, ANIMATE_DEAD, the order in the file. Only
    // then can the lines equal those from before.
    editor.act("remove-spell", "SPELL_ANIMATE_DEAD");
    editor.act("add-spell", "SPELL_ANIMATE_DEAD");
    EXPECT_EQ(linesOf(editor.document()), before);

    const struct {
        const char* action;
        const char* value;
        // Tells apart two kinds of refusal. A malformed or unknown action or value is a usage
        // error, while a known identifier that the hero does not have is an error about the file.
        bool usage; // else a file error: nothing to remove
    } refused[] = {
        {"add-skill", "HERO_SKILL_LUCK", true},
        {"add-skill", "HERO_SKILL_LUCK:MASTERY_EXTRA_EXPERT", true},
        {"add-skill", "HERO_SKILL_WINGS:MASTERY_BASIC", true},
        {"add-perk", "HERO_SKILL_LUCK", true},
        {"add-spell", "", true},
        {"remove-skill", "HERO_SKILL_LUCK", false},
        {"remove-perk", "HERO_SKILL_PRAYER", false},
        {"remove-spell", "SPELL_HASTE", false},
        {"look", "Sandro", true},
        {"stand", "", true},
        {"remove-everything", "x", true},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(std::string(r.action) + '=' + r.value);
        try {
            editor.act(r.action, r.value);
            ADD_FAILURE() << "accepted";
        } catch (const UsageError&) {
            // Handlers are tried in order, so the one below sees only refusals that are not usage
            // errors.
            EXPECT_TRUE(r.usage);
        } catch (const KeldorianError&) {
            EXPECT_FALSE(r.usage);
        }
    }
    EXPECT_EQ(linesOf(editor.document()), before);
}

TEST(HeroLists, ListsThatAreNotWholeAreRefusedAtLoad)
{
    const QByteArray good = sampleFile("MapObjects/Haven/Duncan.(AdvMapHeroShared).xdb");
    // Each case changes one place in a good file. If the searched text were not in the sample, the
    // file would stay good, the load would succeed and the test would fail, so a case cannot pass
    // without its change.
    const struct {
        const char* what;
        QByteArray from;
        QByteArray to;
    } cases[] = {
        {"a skill without its SkillID line", "\t\t\t\t<SkillID>HERO_SKILL_LEADERSHIP</SkillID>\r\n", ""},
        {"a perk line that is no item", "\t\t\t<Item>HERO_SKILL_BALLISTA</Item>", "\t\t\t<Perk>HERO_SKILL_BALLISTA</Perk>"},
        {"a perk list never closed", "\t\t</perkIDs>\r\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder program;
        QByteArray broken = good;
        program.write("MapObjects/Haven/Duncan.xdb", broken.replace(c.from, c.to));
        HeroEditor editor;
        EXPECT_THROW(editor.load(program.file("MapObjects/Haven/Duncan.xdb"), 0), KeldorianError);
        // The editor held no hero before, so after the refusal it must still report none.
        EXPECT_FALSE(editor.isLoaded());
    }
}
