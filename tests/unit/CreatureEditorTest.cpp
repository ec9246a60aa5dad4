/*
 * Writes creature files line by line, loads them in a CreatureEditor and checks where each field
 * is found, how spells are added and removed, and what a save puts in the work folder. The editor
 * works on numbered lines, counted from 0, and the fields after the known spells move with the
 * size of that block, so much here is line arithmetic. LoadedCreature holds a program folder to
 * load from, a work folder to save into and the editor between them. Expected files come from the
 * same creatureLines builder as the input, which lets whole files be compared byte for byte.
 */
#include "core/base/Error.h"
#include "core/database/Database.h"
#include "core/database/Workspace.h"
#include "core/editors/CreatureEditor.h"
#include "core/editors/SpellTables.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// The order matters: values() returns the fields in this order, and Values lists are matched to
// the keys by position. The first eight lie before the known spells and keep their lines; from
// "mana" on they move with the block.
const QStringList keys{"attack", "defence", "shots", "min-damage", "max-damage", "speed", "initiative",
                       "hit-points", "mana", "ability-uses", "gate", "element-1", "element-2",
                       "weekly-growth", "wood", "ore", "mercury", "crystals", "sulphur", "gems", "gold"};

// One value per key, each different, so a value read from the wrong line shows.
using Values = QList<QByteArray>;
const Values stored{"11", "12", "13", "14", "15", "16", "17", "18", "21", "22", "23", "ELEMENT_FIRE",
                    "ELEMENT_WATER", "26", "31", "32", "33", "34", "35", "36", "37"};
// Differs from the stored list at every position, so a field the save skipped would show. Many
// texts also change length, such as "13" to "0" or "11" to "111", so a value cannot simply be
// written over the old bytes.
const Values edited{"111", "112", "0", "114", "115", "116", "117", "118", "121", "122", "0", "ELEMENT_AIR",
                    "ELEMENT_EARTH", "126", "131", "132", "133", "134", "135", "136", "137"};

struct Spell {
    QByteArray id;
    QByteArray mastery;
};

// A creature file laid out as the game writes them.
QList<QByteArray> creatureLines(const QList<Spell>& spells, const Values& v)
{
    QList<QByteArray> lines{
        R"(<?xml version="1.0" encoding="UTF-8"?>)",
        R"(<Creature ObjectRecordID="7">)",
        "\t<AttackSkill>" + v[0] + "</AttackSkill>",
        "\t<DefenceSkill>" + v[1] + "</DefenceSkill>",
        "\t<Shots>" + v[2] + "</Shots>",
        "\t<MinDamage>" + v[3] + "</MinDamage>",
        "\t<MaxDamage>" + v[4] + "</MaxDamage>",
        "\t<Speed>" + v[5] + "</Speed>",
        "\t<Initiative>" + v[6] + "</Initiative>",
        "\t<Flying>false</Flying>",
        "\t<Health>" + v[7] + "</Health>",
    };
    if (spells.isEmpty()) {
        lines << "\t<KnownSpells/>";
    } else {
        lines << "\t<KnownSpells>";
        for (const Spell& s : spells)
            lines << "\t\t<Item>" << "\t\t\t<Spell>" + s.id + "</Spell>" << "\t\t\t<Mastery>" + s.mastery + "</Mastery>"
                  << "\t\t</Item>";
        lines << "\t</KnownSpells>";
    }
    lines << "\t<SpellPoints>" + v[8] + "</SpellPoints>" << "\t<SpellPoints1>" + v[9] + "</SpellPoints1>"
          << "\t<SpellPoints2>" + v[10] + "</SpellPoints2>" << "\t<Exp>40</Exp>" << "\t<Power>300</Power>"
          << "\t<TimeToCommand>0</TimeToCommand>" << "\t<CreatureTier>3</CreatureTier>"
          << "\t<Upgrade>false</Upgrade>" << "\t<PairCreature>CREATURE_KNIGHT_PAIR</PairCreature>"
          << "\t<CreatureTown>TOWN_HEAVEN</CreatureTown>" << "\t<MagicElement>" << "\t\t<First>" + v[11] + "</First>"
          << "\t\t<Second>" + v[12] + "</Second>" << "\t</MagicElement>"
          << "\t<WeeklyGrowth>" + v[13] + "</WeeklyGrowth>" << "\t<Cost>" << "\t\t<Wood>" + v[14] + "</Wood>"
          << "\t\t<Ore>" + v[15] + "</Ore>" << "\t\t<Mercury>" + v[16] + "</Mercury>"
          << "\t\t<Crystal>" + v[17] + "</Crystal>" << "\t\t<Sulfur>" + v[18] + "</Sulfur>"
          << "\t\t<Gem>" + v[19] + "</Gem>" << "\t\t<Gold>" + v[20] + "</Gold>" << "\t</Cost>"
          << "\t<Range>0</Range>" << "</Creature>";
    return lines;
}

QByteArray fileText(const QList<QByteArray>& lines, const char* lineBreak)
{
    // The last line gets its break too, since join only puts breaks between lines. Comparisons
    // with a saved file count on that final break.
    return lines.join(lineBreak) + lineBreak;
}

QList<Spell> someSpells(int count)
{
    // Steps of 7 through the spell table give different spells, which matters because the editor
    // refuses a spell twice. Rows run 0, 7, 14 and so on, so with 64 spells count may be at most
    // 10 (row 63). The four masteries repeat from the fifth spell on.
    QList<Spell> spells;
    for (int i = 0; i < count; ++i)
        spells.append({creatureSpells().idAt(i * 7), masteryLevels().idAt(i % 4)});
    return spells;
}

FieldValues asFieldValues(const Values& v)
{
    // Pairs by position, so v must hold a value for each key, in the order of keys.
    FieldValues out;
    for (int i = 0; i < keys.size(); ++i)
        out.append({keys[i], v[i]});
    return out;
}

// The folder decides where a save goes: this one ends in Haven, which suits the default town row
// 0. A save then writes to the same relative path under the work folder.
const QString havenFile = QStringLiteral("GameMechanics/Creature/Creatures/Haven/Knight.xdb");

struct LoadedCreature {
    TempFolder program;
    TempFolder work;
    CreatureEditor editor;

    // A file the editor refuses makes this constructor throw, so tests of a refused load either
    // load a good creature first or use a bare editor.
    explicit LoadedCreature(const QByteArray& bytes, const QString& relative = havenFile, int townRow = 0)
    {
        program.write(relative, bytes);
        editor.load(program.file(relative), townRow);
    }
    // The work folder is passed to save with a trailing slash.
    QString workFolder() const { return work.path() + '/'; }
};

} // namespace

TEST(CreatureEditor, FieldsFollowTheKnownSpellsBlock)
{
    const struct {
        int spells;
        int spellPoints;
    } cases[] = {{0, 12}, {1, 17}, {2, 21}, {5, 33}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spells);
        LoadedCreature creature(fileText(creatureLines(someSpells(c.spells), stored), "\n"));
        const CreatureEditor& editor = creature.editor;
        const int p = c.spellPoints;
        EXPECT_EQ(editor.spellPointsLine(), p);
        EXPECT_EQ(editor.knownSpellCount(), c.spells);
        const QStringList moving{"mana", "ability-uses", "gate", "element-1", "element-2", "weekly-growth", "wood",
                                 "ore", "mercury", "crystals", "sulphur", "gems", "gold"};
        // Distances from the SpellPoints line, in the order of the names above. The jump from 2 to
        // 11 passes lines that are no fields, such as Exp and Power, and the steps over 13 and 15
        // pass the closing MagicElement and the opening Cost.
        const int offsets[] = {0, 1, 2, 11, 12, 14, 16, 17, 18, 19, 20, 21, 22};
        for (int i = 0; i < moving.size(); ++i)
            EXPECT_EQ(editor.lineOf(moving[i]), p + offsets[i]) << moving[i].toStdString();
        const FieldValues values = editor.values();
        ASSERT_EQ(values.size(), keys.size());
        for (int i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(values[i].first, keys[i]);
            EXPECT_EQ(values[i].second, stored[i]) << keys[i].toStdString();
        }
    }
}

TEST(CreatureEditor, NoSpellsMeansManaAt12AndGoldAt34)
{
    LoadedCreature creature(fileText(creatureLines({}, stored), "\r\n"));
    // The same layout with CR LF breaks, checked against plain numbers: 12 + 11 is 23 for the
    // first element and 12 + 22 is 34 for the gold. Health stays at 10, as it lies before the
    // block.
    EXPECT_EQ(creature.editor.lineOf("mana"), 12);
    EXPECT_EQ(creature.editor.lineOf("element-1"), 23);
    EXPECT_EQ(creature.editor.lineOf("element-2"), 24);
    EXPECT_EQ(creature.editor.lineOf("weekly-growth"), 26);
    EXPECT_EQ(creature.editor.lineOf("wood"), 28);
    EXPECT_EQ(creature.editor.lineOf("gold"), 34);
    EXPECT_EQ(creature.editor.lineOf("hit-points"), 10);
}

TEST(CreatureEditor, FileWithoutItsSpellPointsLineIsRefused)
{
    QList<QByteArray> good = creatureLines(someSpells(2), stored);
    QList<QByteArray> missing = good;
    // With two spells the SpellPoints line is 13 + 4 * 2 = 21. The short file below ends after
    // Shots, well before that line could come.
    missing.removeAt(21);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"no spell-points line", fileText(missing, "\n")},
        {"a short file", fileText(good.mid(0, 5), "\n")},
        {"an empty file", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadedCreature creature(fileText(creatureLines({}, stored), "\n"));
        creature.program.write("Bad.xdb", c.bytes);
        try {
            creature.editor.load(creature.program.file("Bad.xdb"), 0);
            // ADD_FAILURE lets the test go on, so the checks after the catch still run for this
            // case and the loop reaches the next.
            ADD_FAILURE() << "loaded";
        } catch (const KeldorianError& e) {
            EXPECT_TRUE(e.message().contains("<SpellPoints>")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("Bad.xdb"));
        }
        // The creature loaded before stays, untouched.
        EXPECT_TRUE(creature.editor.path().endsWith("Knight.xdb"));
        EXPECT_EQ(creature.editor.spellPointsLine(), 12);
        EXPECT_EQ(creature.editor.value("gold"), "37");
    }
}

TEST(CreatureEditor, ASpellPointsLineTheProbeMissesIsFoundByItsTag)
{
    // Here the line sits where two spells put it, at 21, but starts with spaces. In the other file
    // it starts with a tab and sits at 13, a place no number of spells gives: the layout allows
    // 12, 17, 21 and so on.
    QList<QByteArray> blanks = creatureLines(someSpells(2), stored);
    blanks[21] = "    <SpellPoints>21</SpellPoints>";
    QList<QByteArray> offGrid = creatureLines({}, stored);
    offGrid.insert(11, "\t<Extra>1</Extra>"); // the line lands at 13, which the probe never tries
    const struct {
        const char* what;
        QList<QByteArray> lines;
        int mana;
    } cases[] = {{"spaces instead of a tab", blanks, 21}, {"one more header line", offGrid, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadedCreature creature(fileText(c.lines, "\n"));
        EXPECT_EQ(creature.editor.lineOf("mana"), c.mana);
        EXPECT_EQ(creature.editor.lineOf("gold"), c.mana + 22);
        EXPECT_EQ(creature.editor.value("ability-uses"), "22");
        // Only the gold is passed, so the other lines must come out as they were, the odd indent
        // and the extra line included. The gold is found 22 lines below the line the tag gave: 43
        // in the first case, 35 in the second.
        const QString written = creature.editor.save({{"gold", "5"}}, creature.workFolder());
        QList<QByteArray> expected = c.lines;
        expected[c.mana + 22] = "\t\t<Gold>5</Gold>";
        EXPECT_EQ(creature.work.read(havenFile), fileText(expected, "\r\n"));
        EXPECT_EQ(written, creature.work.file(havenFile));
    }
}

TEST(CreatureEditor, FieldLineWithoutItsValueIsRefused)
{
    QList<QByteArray> lines = creatureLines({}, stored);
    lines[34] = "\t\t<Gold>";
    TempFolder program;
    program.write("Knight.xdb", fileText(lines, "\n"));
    CreatureEditor editor;
    try {
        editor.load(program.file("Knight.xdb"), 0);
        // FAIL leaves the test at once. The check after the catch is only for an editor whose load
        // was refused, and as nothing was loaded before, it has to be left empty.
        FAIL() << "loaded";
    } catch (const KeldorianError& e) {
        EXPECT_TRUE(e.message().contains("35")) << e.message().toStdString(); // shown 1-based
    }
    EXPECT_FALSE(editor.isLoaded());
}

TEST(CreatureEditor, FirstSpellCreatesTheBlockLaterOnesGoFirst)
{
    LoadedCreature creature(fileText(creatureLines({}, stored), "\n"));
    CreatureEditor& editor = creature.editor;
    const int lines = editor.document().count();

    editor.addSpell(26, 0);
    const QList<QByteArray> block{"\t<KnownSpells>", "\t\t<Item>", "\t\t\t<Spell>SPELL_FIREBALL</Spell>",
                                  "\t\t\t<Mastery>MASTERY_BASIC</Mastery>", "\t\t</Item>", "\t</KnownSpells>"};
    for (int i = 0; i < block.size(); ++i)
        EXPECT_EQ(editor.document().line(11 + i), block[i]);
    EXPECT_EQ(editor.document().count(), lines + 5);
    EXPECT_EQ(editor.spellPointsLine(), 17);
    EXPECT_EQ(editor.knownSpellCount(), 1);
    EXPECT_EQ(editor.lineOf("mana"), 17);
    EXPECT_EQ(editor.lineOf("gold"), 39);

    // The block exists now, so only four lines go in, straight after its opening line. The
    // fireball's Spell line moves from 13 to 17 and SpellPoints from 17 to 21.
    editor.addSpell(55, 3);
    const QList<QByteArray> item{"\t\t<Item>", "\t\t\t<Spell>SPELL_SLOW</Spell>",
                                 "\t\t\t<Mastery>MASTERY_EXTRA_EXPERT</Mastery>", "\t\t</Item>"};
    for (int i = 0; i < item.size(); ++i)
        EXPECT_EQ(editor.document().line(12 + i), item[i]);
    EXPECT_EQ(editor.document().line(17), "\t\t\t<Spell>SPELL_FIREBALL</Spell>");
    EXPECT_EQ(editor.spellPointsLine(), 21);
    EXPECT_EQ(editor.knownSpellCount(), 2);
    // This "21" is the stored mana and only by chance equals the line number checked above.
    // Reading values after both inserts shows that the field lines moved along with the text.
    EXPECT_EQ(editor.value("mana"), "21");
    EXPECT_EQ(editor.value("gold"), "37");
}

TEST(CreatureEditor, SpellAddedToTwoKnownSpellsLandsAt12)
{
    LoadedCreature creature(fileText(creatureLines(someSpells(2), stored), "\n"));
    creature.editor.addSpell(QByteArray("SPELL_HASTE"), QByteArray("MASTERY_EXPERT"));
    EXPECT_EQ(creature.editor.document().line(13), "\t\t\t<Spell>SPELL_HASTE</Spell>");
    EXPECT_EQ(creature.editor.document().line(14), "\t\t\t<Mastery>MASTERY_EXPERT</Mastery>");
    EXPECT_EQ(creature.editor.spellPointsLine(), 25);
    EXPECT_EQ(creature.editor.knownSpellCount(), 3);
}

TEST(CreatureEditor, SpellIsNotAddedWhereLine11IsNoKnownSpellsElement)
{
    QList<QByteArray> lines = creatureLines({}, stored);
    lines[11] = "\t<Flying>false</Flying>";
    LoadedCreature creature(fileText(lines, "\n"));
    const QByteArray before = creature.editor.document().toBytes();
    EXPECT_THROW(creature.editor.addSpell(0, 0), KeldorianError);
    EXPECT_EQ(creature.editor.document().toBytes(), before);
    EXPECT_EQ(creature.editor.spellPointsLine(), 12);
    EXPECT_EQ(creature.editor.knownSpellCount(), 0);
}

// Saved file = the loaded one with the new spell lines first in the block, the
// rewritten values and CR LF line breaks; nothing else changes.
TEST(CreatureEditor, SavedFileDiffersOnlyInNewSpellsValuesAndLineBreaks)
{
    // Neither spell is among those someSpells gives for up to five, so no add is refused as a
    // duplicate.
    const QList<Spell> added{{"SPELL_WASP_SWARM", "MASTERY_ADVANCED"}, {"SPELL_MAGIC_FIST", ""}};
    for (int known : {0, 1, 2, 5}) {
        for (int adding : {0, 1, 2}) {
            SCOPED_TRACE(QStringLiteral("%1 known, %2 added").arg(known).arg(adding).toStdString());
            LoadedCreature creature(fileText(creatureLines(someSpells(known), stored), "\n"));
            QList<Spell> expected = someSpells(known);
            for (int i = 0; i < adding; ++i) {
                creature.editor.addSpell(added[i].id, added[i].mastery);
                // Each new spell goes to the front of the block, so after two adds the second one
                // comes first. Prepending builds the expected list in the same order.
                expected.prepend(added[i]);
            }
            // The same formula as in the file builder, where known and added spells count alike: 5
            // known and 2 added give 13 + 4 * 7 = 41.
            EXPECT_EQ(creature.editor.spellPointsLine(), (known + adding == 0 ? 12 : 13 + 4 * (known + adding)));

            const QString written = creature.editor.save(asFieldValues(edited), creature.workFolder());
            EXPECT_EQ(written, creature.work.file(havenFile));
            EXPECT_EQ(creature.work.read(havenFile), fileText(creatureLines(expected, edited), "\r\n"));
            // The save keeps what it wrote: a second one writes the same spells once.
            creature.editor.save({}, creature.workFolder());
            EXPECT_EQ(creature.work.read(havenFile), fileText(creatureLines(expected, edited), "\r\n"));
        }
    }
}

TEST(CreatureEditor, EveryElementSurvivesLoadAndSave)
{
    for (const QString& id : CreatureEditor::firstElements().ids()) {
        SCOPED_TRACE(id.toStdString());
        Values v = stored;
        // Both element fields get the same identifier, so one pass tries it in each of the two
        // tables.
        v[11] = v[12] = id.toUtf8();
        // Built with CR LF because a save writes those breaks. Only then can the saved file equal
        // the loaded one byte for byte.
        const QByteArray original = fileText(creatureLines({}, v), "\r\n");
        LoadedCreature creature(original);
        ASSERT_TRUE(CreatureEditor::firstElements().rowOf(creature.editor.value("element-1")));
        ASSERT_TRUE(CreatureEditor::secondElements().rowOf(creature.editor.value("element-2")));
        creature.editor.save(creature.editor.values(), creature.workFolder());
        EXPECT_EQ(creature.work.read(havenFile), original);
    }
}

TEST(CreatureEditor, ValueTables)
{
    EXPECT_EQ(creatureSpells().size(), 64);
    EXPECT_EQ(creatureSpells().captionAt(38), QStringLiteral("Pięść Gniewu"));
    EXPECT_EQ(creatureSpells().idAt(38), "SPELL_MAGIC_FIST");
    EXPECT_NE(creatureSpells().captionAt(38), creatureSpells().captionAt(36));
    const struct {
        int row;
        const char* id;
    } spells[] = {{0, "SPELL_ANIMATE_DEAD"}, {17, "SPELL_EMPOWERED_FIREBALL"}, {26, "SPELL_FIREBALL"},
                  {27, "SPELL_FIREWALL"},    {43, "SPELL_MASS_DISPEL"},       {48, "SPELL_MASS_SLOW"},
                  {55, "SPELL_SLOW"},        {63, "SPELL_WEAKNESS"}};
    for (const auto& s : spells)
        EXPECT_EQ(creatureSpells().idAt(s.row), s.id) << s.row;
    // Rows run in the alphabetical order of their identifiers.
    QStringList ids = creatureSpells().ids();
    // The identifiers are compared with a sorted copy of themselves, so a spell put in at the
    // wrong row fails here even if it is not in the list above. Rows are passed to addSpell as
    // numbers, so a shifted row would add another spell.
    QStringList sorted = ids;
    sorted.sort();
    EXPECT_EQ(ids, sorted);
    EXPECT_EQ(masteryLevels().ids(), (QStringList{"MASTERY_BASIC", "MASTERY_ADVANCED", "MASTERY_EXPERT",
                                                  "MASTERY_EXTRA_EXPERT"}));
    // The two element tables share their identifiers but not their captions: the first one's ends
    // in a space here. Code that matches the two has to go by identifier.
    EXPECT_EQ(CreatureEditor::firstElements().captionAt(2), QStringLiteral("Wiatr "));
    EXPECT_EQ(CreatureEditor::secondElements().captionAt(2), QStringLiteral("Wiatr"));
    EXPECT_EQ(CreatureEditor::firstElements().ids(), CreatureEditor::secondElements().ids());
}

TEST(CreatureEditor, DestinationFollowsTheFolderSuffixWithTwoVetoes)
{
    const QString base = QStringLiteral("/games/h5/GameMechanics/Creature/Creatures/");
    // The folder's ending picks the town, and the row can only refuse it. Haven is refused for row
    // 8 and Haven/Renegates for row 0, while another row, such as 5 for Haven or 3 for the
    // renegates, changes nothing. A trailing slash is ignored, but case counts, so INFERNO names
    // no town.
    const struct {
        QString folder;
        int townRow;
        std::optional<QString> town;
    } cases[] = {
        {base + "Haven", 0, "Haven"},
        {base + "Haven", 5, "Haven"},
        {base + "Haven", 8, std::nullopt},
        {base + "Haven/Renegates", 8, "Haven/Renegates"},
        {base + "Haven/Renegates", 3, "Haven/Renegates"},
        {base + "Haven/Renegates", 0, std::nullopt},
        {base + "Preserve", 1, "Preserve"},
        {base + "Inferno", 2, "Inferno"},
        {base + "Necropolis", 3, "Necropolis"},
        {base + "Dungeon", 4, "Dungeon"},
        {base + "Academy", 5, "Academy"},
        {base + "Dwarf", 6, "Dwarf"},
        {base + "Neutrals", 7, "Neutrals"},
        {base + "Neutrals", 0, "Neutrals"},
        {base + "Inferno/", 2, "Inferno"},
        {base + "INFERNO", 2, std::nullopt},
        {"/games/h5", 7, std::nullopt},
        {"/home/steven", 0, "Haven"}, // only the last three characters count
        {"", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CreatureEditor::destinationTown(c.folder, c.townRow), c.town)
            << c.folder.toStdString() << " row " << c.townRow;
    }
}

TEST(CreatureEditor, SaveWritesNothingWhenTheFolderNamesNoTown)
{
    // The file loads from any folder; the town is asked for only on saving. "Other" ends in "her",
    // which fits no town, so the save throws NothingWritten and the work folder stays empty.
    LoadedCreature creature(fileText(creatureLines({}, stored), "\n"), "Other/Knight.xdb");
    EXPECT_THROW(creature.editor.save(asFieldValues(edited), creature.workFolder()), NothingWritten);
    EXPECT_TRUE(QDir(creature.work.path()).isEmpty());
    // Nothing is half done: the document keeps the values it had.
    EXPECT_EQ(creature.editor.value("attack"), "11");
}

TEST(CreatureEditor, RenegatesSaveUnderHavenRenegates)
{
    const QString relative = QStringLiteral("GameMechanics/Creature/Creatures/Haven/Renegates/Champion.xdb");
    // Row 8 is needed: with the default row 0 this folder would be refused. The saved path must
    // keep the Renegates part below Haven.
    LoadedCreature creature(fileText(creatureLines({}, stored), "\r\n"), relative, 8);
    creature.editor.save({}, creature.workFolder());
    EXPECT_TRUE(creature.work.exists(relative));
}

TEST(CreatureEditor, ListFolderFollowsTheWorkMode)
{
    TempFolder program;
    TempFolder work;
    Workspace state;
    state.programFolder = program.path();
    state.workFolder = work.path() + '/';
    const QString renegates = QStringLiteral("GameMechanics/Creature/Creatures/Haven/Renegates");

    // Checked in the mode a new Workspace starts with, where lists come from the program folder.
    // source() is called again after the mode changes, so the second check uses the source for the
    // new mode.
    EXPECT_EQ(state.source()->location(CreatureEditor::listFolder(8)), program.file(renegates));
    // In editor mode the work folder's copy, also before it exists: never the program folder.
    state.workMode = WorkMode::Editor;
    EXPECT_EQ(state.source()->location(CreatureEditor::listFolder(8)), work.file(renegates));
}

TEST(CreatureEditor, KnownSpellsAreListedNeverTwiceAndRemovedLineForLine)
{
    const QList<Spell> three = someSpells(3);
    // The null entry stands for a file that has its spells from the start. The list type is
    // spelled out because it cannot be deduced from string literals mixed with nullptr.
    for (const char* emptyForm : std::initializer_list<const char*>{"\t<KnownSpells/>", "\t<KnownSpells />", nullptr}) {
        SCOPED_TRACE(emptyForm ? emptyForm : "loaded with spells");
        QList<QByteArray> lines = creatureLines(emptyForm ? QList<Spell>{} : three, stored);
        if (emptyForm)
            lines[11] = emptyForm;
        const QByteArray original = fileText(lines, "\r\n");
        LoadedCreature creature(original);
        if (emptyForm) {
            for (const Spell& spell : three)
                creature.editor.addSpell(spell.id, spell.mastery);
        }
        const QList<CreatureEditor::KnownSpell> known = creature.editor.knownSpells();
        ASSERT_EQ(known.size(), 3);
        // Spells added one by one each go to the front, so the three stand in reverse and the
        // first one added is at index 2. Loaded from the file they keep their order. The middle
        // spell is the same either way.
        EXPECT_EQ(known[emptyForm ? 2 : 0].spell, three[0].id);
        EXPECT_EQ(known[1].mastery, three[1].mastery);

        // A spell it knows already: refused, nothing changes.
        const QByteArray before = creature.editor.document().toBytes();
        // The mastery differs from the one the creature has, so the refusal goes by the spell
        // alone. Removing a spell it does not know is refused as well.
        EXPECT_THROW(creature.editor.addSpell(three[1].id, "MASTERY_BASIC"), KeldorianError);
        EXPECT_THROW(creature.editor.act("remove-spell", "SPELL_UNKNOWN"), KeldorianError);
        EXPECT_EQ(creature.editor.document().toBytes(), before);

        // The middle one goes with exactly its four lines; the fields move up with it.
        QList<QByteArray> expected = creature.editor.document().toBytes().split('\n');
        expected.remove(16, 4);
        creature.editor.act("remove-spell", QString::fromUtf8(known[1].spell));
        EXPECT_EQ(creature.editor.document().toBytes(), expected.join('\n'));
        EXPECT_EQ(creature.editor.spellPointsLine(), 21);
        // After the first removal the remaining spell moves to index 0, so the same call takes it
        // too. With it the opening and closing lines fold back into one, and SpellPoints returns
        // to 12.
        creature.editor.removeSpell(0);
        creature.editor.removeSpell(0);
        EXPECT_TRUE(creature.editor.knownSpells().isEmpty());
        EXPECT_EQ(creature.editor.spellPointsLine(), 12);
        EXPECT_THROW(creature.editor.removeSpell(0), KeldorianError);

        // The last one brings back the file's own empty form: an untouched file once more.
        creature.editor.save(asFieldValues(stored), creature.workFolder());
        QList<QByteArray> empty = creatureLines({}, stored);
        if (emptyForm)
            empty[11] = emptyForm;
        EXPECT_EQ(creature.work.read(havenFile), fileText(empty, "\r\n"));
    }
}
