/*
 * Checks how a hero file is loaded, shown and saved: a document is loaded with a town row, its
 * values are read by key, and a save into a second folder is compared line by line. Most tests
 * start from one small hero text, change single lines by index and load the result through a
 * fixture that owns the folders and the editor. Others run over the sample's own hero files.
 * Refusals are tested on an editor that already holds a good hero, so that the same test shows
 * whether a failed load leaves that hero in place.
 */
#include "core/base/Error.h"
#include "core/document/LineGrammar.h"
#include "core/editors/HeroEditor.h"
#include "core/editors/HeroTables.h"
#include "core/editors/Towns.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>

namespace {

// Every hero file of the sample, relative to the sample folder, with its town row.
QList<QPair<QString, int>> sampleHeroes()
{
    QList<QPair<QString, int>> out;
    // The row goes along with the path because load() takes both, and the row, not the file's
    // content, decides the folder a save writes to.
    for (int row = 0; row < towns::rows(towns::Kind::Heroes).size(); ++row) {
        const QString folder = QStringLiteral("MapObjects/") + towns::rows(towns::Kind::Heroes)[row].folder;
        // A folder that does not exist gives an empty list here and no error, so a caller has to
        // check the number of heroes found. Sorting by name keeps the order of the run stable.
        for (const QString& name : QDir(QStringLiteral(KELDORIAN_SAMPLE) + '/' + folder).entryList({"*.xdb"}, QDir::Files, QDir::Name))
            out.append({folder + '/' + name, row});
    }
    return out;
}

QByteArray crLfLines(QByteArray bytes)
{
    // Existing CRLF pairs are first reduced to LF, or the second replace would turn them into CR
    // CR LF. For example "a\r\nb\n" becomes "a\nb\n" and then "a\r\nb\r\n".
    return bytes.replace("\r\n", "\n").replace("\n", "\r\n");
}

// Returns the value of the first pair with this key. A missing key records a failure of its own,
// since the empty result alone would pass wherever the expected value is empty.
QByteArray valueOf(const FieldValues& values, const QString& key)
{
    for (const auto& [name, value] : values) {
        if (name == key)
            return value;
    }
    ADD_FAILURE() << "no " << key.toStdString();
    return {};
}

// A small hero in the base layout; tests change its lines to make other layouts.
QList<QByteArray> heroLines()
{
    // Tests address these lines by their index from 0: Class is 9, PrimarySkill 11 with its two
    // lines at 12 and 13, FaceTexture 15, Offence 18, the skill list 22 to 27, the perk list 28 to
    // 30, spellIDs 31 and Ballista 32. A line added or moved here shifts the indexes used below.
    // The number of tabs matters too: Mastery and SkillID have two in the racial skill and four in
    // the skill list.
    return {
        R"(<?xml version="1.0" encoding="UTF-8"?>)",
        R"(<AdvMapHeroShared ObjectRecordID="3">)",
        R"x(	<Model href="/Characters/Heroes/Duncan_LOD.xdb#xpointer(/Model)"/>)x",
        R"x(	<AnimSet href="/Characters/Heroes/Duncan_LOD-adv.xdb#xpointer(/AnimSet)"/>)x",
        R"x(	<HeroCharacterArena href="/Characters/Heroes/Duncan.(Character).xdb#xpointer(/Character)"/>)x",
        R"x(	<HeroCharacterAdventure href="/Characters/Heroes/Duncan_LOD.(Character).xdb#xpointer(/Character)"/>)x",
        R"x(	<CombatVisual href="/GameMechanics/CreatureVisual/Heroes/Knight.xdb#xpointer(/CreatureVisual)"/>)x",
        R"x(	<Selection href="/_(Model)/Heroes/Knight_Path/Symbol.(Model).xdb#xpointer(/Model)"/>)x",
        R"x(	<Trace href="/MapObjects/_(AdvMapHeroTraceSet)/Haven.xdb#xpointer(/AdvMapHeroTraceSet)"/>)x",
        "\t<Class>HERO_CLASS_KNIGHT</Class>",
        "\t<Specialization>HERO_SPEC_ARCHERS</Specialization>",
        "\t<PrimarySkill>",
        "\t\t<Mastery>MASTERY_ADVANCED</Mastery>",
        "\t\t<SkillID>HERO_SKILL_TRAINING</SkillID>",
        "\t</PrimarySkill>",
        R"x(	<FaceTexture href="/Textures/Icons/Heroes/Haven/Duncan.(Texture).xdb#xpointer(/Texture)"/>)x",
        "\t<TownType>TOWN_HEAVEN</TownType>",
        "\t<Editable>",
        "\t\t<Offence>1</Offence>",
        "\t\t<Defence>2</Defence>",
        "\t\t<Spellpower>3</Spellpower>",
        "\t\t<Knowledge>4</Knowledge>",
        "\t\t<skills>",
        "\t\t\t<Item>",
        "\t\t\t\t<Mastery>MASTERY_BASIC</Mastery>",
        "\t\t\t\t<SkillID>HERO_SKILL_LUCK</SkillID>",
        "\t\t\t</Item>",
        "\t\t</skills>",
        "\t\t<perkIDs>",
        "\t\t\t<Item>HERO_SKILL_SCOUTING</Item>",
        "\t\t</perkIDs>",
        "\t\t<spellIDs/>",
        "\t\t<Ballista>true</Ballista>",
        "\t\t<FirstAidTent>false</FirstAidTent>",
        "\t\t<AmmoCart>1</AmmoCart>",
        "\t</Editable>",
        "</AdvMapHeroShared>",
    };
}

QByteArray fileText(const QList<QByteArray>& lines)
{
    // The last line gets a break as well, so splitting the text at LF gives one empty element
    // after the closing tag.
    return lines.join("\r\n") + "\r\n";
}

// One hero on disk with its editor. The file is read from one temporary folder and saved into
// another, so a save cannot overwrite the text it was loaded from.
struct LoadedHero {
    TempFolder program;
    TempFolder work;
    HeroEditor editor;

    // Writes the bytes into the folder of the given town and loads them with the same row. A
    // refused file makes the constructor throw, which lets a test put the whole construction
    // inside EXPECT_THROW.
    explicit LoadedHero(const QByteArray& bytes, const QString& name = "Duncan.(AdvMapHeroShared).xdb", int townRow = 0)
    {
        const QString relative =
            QStringLiteral("MapObjects/") + towns::rows(towns::Kind::Heroes)[townRow].folder + '/' + name;
        program.write(relative, bytes);
        editor.load(program.file(relative), townRow);
    }
    QString workFolder() const { return work.path() + '/'; }
    // Saves and reads the written file back. Splitting at LF leaves the CR at the end of each
    // line, which is why single lines are compared with "\r" at their end, while joining with LF
    // restores the exact bytes.
    QList<QByteArray> saved(const FieldValues& values = {})
    {
        const QString path = editor.save(values, workFolder());
        QFile in(path);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
        return in.readAll().split('\n');
    }
};

} // namespace

TEST(HeroEditor, EverySampleHeroSavesUnchangedExceptForLineBreaks)
{
    const QList<QPair<QString, int>> heroes = sampleHeroes();
    // Without this check a missing sample folder would give no heroes, and the loop below would
    // pass without testing one.
    ASSERT_GE(heroes.size(), 14);
    for (const auto& [relative, row] : heroes) {
        SCOPED_TRACE(relative.toStdString());
        HeroEditor editor;
        editor.load(QStringLiteral(KELDORIAN_SAMPLE) + '/' + relative, row);
        // Every field sits on a line of its own tag.
        for (const Field& field : HeroEditor::table())
            EXPECT_TRUE(linegrammar::holdsTag(editor.document().line(editor.lineOf(field.key)), field.tag)) << field.key.toStdString();
        // The save writes every recognised look, stand and trail again, and every field.
        for (const herolooks::Group group : herolooks::groups) {
            // A group with no recognised row is left alone. Its lines must then come through the
            // save as they were loaded.
            if (const std::optional<int> shown = editor.appearance(group))
                editor.setAppearance(group, *shown);
        }
        TempFolder work;
        const QString written = editor.save(editor.values(), work.path() + '/');
        EXPECT_EQ(written, work.file(relative));
        // The save writes CRLF throughout, so the sample is brought to the same breaks before the
        // comparison. Every other byte must match, even though all fields were written again.
        EXPECT_EQ(work.read(relative), crLfLines(sampleFile(relative)));
    }
}

TEST(HeroEditor, SampleHeroesShowTheirValues)
{
    const struct {
        const char* file;
        int town;
        // Only the listed keys are compared, so a case names just what is special about its hero.
        // Values are compared byte for byte: Duncan's "True" for ballista and "true" for ammo-cart
        // must each keep their case. For the stand, "None" is a shown name, while an empty text
        // means that nothing is shown.
        QList<QPair<const char*, const char*>> expected;
    } cases[] = {
        {"Duncan.(AdvMapHeroShared).xdb", 0,
         {{"class", "HERO_CLASS_KNIGHT"}, {"specialization", "HERO_SPEC_WAR_MACHINES"},
          {"racial-skill", "HERO_SKILL_TRAINING"}, {"racial-skill-level", "MASTERY_BASIC"}, {"town", "TOWN_HEAVEN"},
          {"attack", "2"}, {"ballista", "True"}, {"ammo-cart", "true"}, {"look", "Duncan"}, {"stand", "Knight"},
          {"trail", "Haven"}, {"name", "Duncan"},
          {"skills", "HERO_SKILL_WAR_MACHINES:MASTERY_ADVANCED,HERO_SKILL_LEADERSHIP:MASTERY_BASIC"},
          {"perks", "HERO_SKILL_BALLISTA,HERO_SKILL_RECRUITMENT"}, {"spells", ""}}},
        {"Isabel.(AdvMapHeroShared).xdb", 0,
         {{"name", "Isabel"}, {"look", "Isabel"}, {"skills", ""}, {"perks", ""}, {"spells", "SPELL_BLESS,SPELL_HASTE"}}},
        {"Vittorio.(AdvMapHeroShared).xdb", 0, {{"look", "Knight"}, {"stand", "Knight"}}},
        {"Talanar.(AdvMapHeroShared).xdb", 1,
         {{"specialization", ""}, {"look", ""}, {"stand", "None"}, {"trail", "Rampart"}, {"skills", ""}}},
        {"Nikolay.(AdvMapHeroShared).xdb", 3,
         {{"name", "Nikolay"}, {"look", "NikolayVampire"}, {"town", "TOWN_NECROMANCY"}}},
        {"Markal.(AdvMapHeroShared).xdb", 3, {{"look", "Markal(Berein)"}}},
        {"Yrbeth.(AdvMapHeroShared).xdb", 4,
         {{"specialization", "HERO_SPEC_BLOOD_PRIESTESS"}, {"racial-skill-level", "MASTERY_EXTRA_EXPERT"},
          {"look", ""}, {"stand", ""}, {"trail", ""}}},
        {"Nathir.(AdvMapHeroShared).xdb", 5,
         {{"class", "HERO_CLASS_ELEMENTALIST"}, {"specialization", ""}, {"racial-skill", "HERO_SKILL_ARTIFICIER"},
          {"look", ""}, {"stand", "Wizard"}, {"trail", "Academy"}}},
        {"Ingvar.(AdvMapHeroShared).xdb", 6, {{"look", "RuneMage"}, {"stand", "Collector"}, {"trail", "Fortress"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        HeroEditor editor;
        editor.load(QStringLiteral(KELDORIAN_SAMPLE) + "/MapObjects/" + towns::rows(towns::Kind::Heroes)[c.town].folder + '/' + c.file, c.town);
        // Joins both lists so that one lookup serves fields that can be edited and those that are
        // only shown.
        const FieldValues shown = editor.values() + editor.readOnlyValues();
        for (const auto& [key, value] : c.expected)
            EXPECT_EQ(valueOf(shown, key), QByteArray(value)) << key;
    }
}

TEST(HeroEditor, ShowsEveryKeyInOrder)
{
    LoadedHero hero(fileText(heroLines()));
    QStringList keys;
    for (const auto& [key, value] : hero.editor.values() + hero.editor.readOnlyValues())
        keys << key;
    // The order is part of the contract: the twelve editable keys come first, then the seven
    // read-only ones. Other tests read the read-only list by position, where index 6 is the
    // spells.
    EXPECT_EQ(keys, (QStringList{"class", "specialization", "racial-skill", "racial-skill-level", "town", "attack",
                                 "defence", "spell-power", "knowledge", "ballista", "first-aid-tent", "ammo-cart",
                                 "look", "stand", "trail", "name", "skills", "perks", "spells"}));
}

TEST(HeroEditor, EveryFieldIsWrittenAtItsLine)
{
    QList<QByteArray> lines = heroLines();
    LoadedHero hero(fileText(lines));
    // Covers all twelve editable keys, with edge values among them: an empty specialization, a
    // zero, and 2147483647, the largest signed 32-bit number.
    const FieldValues edited{
        {"class", "HERO_CLASS_WARLOCK"},   {"specialization", ""},         {"racial-skill", "HERO_SKILL_GATING"},
        {"racial-skill-level", "MASTERY_EXPERT"}, {"town", "TOWN_FORTRESS"}, {"attack", "9"},
        {"defence", "0"},                  {"spell-power", "12"},          {"knowledge", "2147483647"},
        {"ballista", "false"},             {"first-aid-tent", "true"},     {"ammo-cart", "true"},
    };
    const QList<QByteArray> saved = hero.saved(edited);
    // Each changed line keeps its indent and tag and only its text is replaced. The keys do not
    // always match the tags or their order: attack is the Offence line, and racial-skill-level at
    // 12 stands before racial-skill at 13.
    lines[9] = "\t<Class>HERO_CLASS_WARLOCK</Class>";
    lines[10] = "\t<Specialization></Specialization>";
    lines[12] = "\t\t<Mastery>MASTERY_EXPERT</Mastery>";
    lines[13] = "\t\t<SkillID>HERO_SKILL_GATING</SkillID>";
    lines[16] = "\t<TownType>TOWN_FORTRESS</TownType>";
    lines[18] = "\t\t<Offence>9</Offence>";
    lines[19] = "\t\t<Defence>0</Defence>";
    lines[20] = "\t\t<Spellpower>12</Spellpower>";
    lines[21] = "\t\t<Knowledge>2147483647</Knowledge>";
    lines[32] = "\t\t<Ballista>false</Ballista>";
    lines[33] = "\t\t<FirstAidTent>true</FirstAidTent>";
    lines[34] = "\t\t<AmmoCart>true</AmmoCart>";
    // Comparing the whole file also shows that no line outside the twelve fields was touched.
    EXPECT_EQ(QByteArray(saved.join('\n')), fileText(lines));
}

TEST(HeroEditor, RacialSkillLinesAreTheTwoAfterPrimarySkill)
{
    // A two-tab mastery and skill line before the racial skill must not take its values.
    QList<QByteArray> lines = heroLines();
    lines.insert(9, "\t<Extra>");
    lines.insert(10, "\t\t<Mastery>MASTERY_BASIC</Mastery>");
    lines.insert(11, "\t\t<SkillID>HERO_SKILL_LUCK</SkillID>");
    lines.insert(12, "\t</Extra>");
    LoadedHero hero(fileText(lines));
    EXPECT_EQ(hero.editor.value("racial-skill"), "HERO_SKILL_TRAINING");
    // The four inserted lines move PrimarySkill from 11 to 15, so its mastery is at 16 and its
    // skill at 17. A search for the first two-tab Mastery would have stopped at 10.
    EXPECT_EQ(hero.editor.lineOf("racial-skill-level"), 16);
    const QList<QByteArray> saved = hero.saved({{"racial-skill", "HERO_SKILL_GATING"}});
    EXPECT_EQ(saved.value(11), "\t\t<SkillID>HERO_SKILL_LUCK</SkillID>\r");
    EXPECT_EQ(saved.value(17), "\t\t<SkillID>HERO_SKILL_GATING</SkillID>\r");
}

TEST(HeroEditor, RacialSkillIsFoundInsidePrimarySkillOrRefused)
{
    // In the same order or the other, the two lines of <PrimarySkill> are found by their tags.
    QList<QByteArray> swapped = heroLines();
    // Now SkillID stands at 12 and Mastery at 13. Reading by position would swap the two values.
    std::swap(swapped[12], swapped[13]);
    LoadedHero hero(fileText(swapped));
    EXPECT_EQ(hero.editor.value("racial-skill"), "HERO_SKILL_TRAINING");
    EXPECT_EQ(hero.editor.value("racial-skill-level"), "MASTERY_ADVANCED");
    const QList<QByteArray> saved = hero.saved({{"racial-skill", "HERO_SKILL_GATING"}});
    EXPECT_EQ(saved.value(12), "\t\t<SkillID>HERO_SKILL_GATING</SkillID>\r");
    // The skill in the common list has the same tag at a deeper indent and must keep its value.
    EXPECT_EQ(saved.value(25), "\t\t\t\t<SkillID>HERO_SKILL_LUCK</SkillID>\r");

    // The hero's one common skill holds the tags the racial line lacks: it is never taken.
    const struct {
        const char* name;
        QList<QPair<int, QByteArray>> changed; // line, new text (empty: removed)
        int line;                              // the line the refusal names, from 1
        const char* expected;
    } cases[] = {
        {"misspelt skill", {{13, "\t\t<SkilID>HERO_SKILL_TRAINING</SkilID>"}}, 14, "<SkillID>"},
        {"misspelt mastery", {{12, "\t\t<Mastry>MASTERY_ADVANCED</Mastry>"}}, 13, "<Mastery>"},
        {"no skill line", {{13, {}}}, 14, "<SkillID>"},
        {"self-closing", {{14, {}}, {13, {}}, {12, {}}, {11, "\t<PrimarySkill/>"}}, 14, "<SkillID>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QByteArray> lines = heroLines();
        // Changes are applied in the order given. The self-closing case removes 14, 13 and 12 from
        // the bottom up, so the indexes still to come stay valid.
        for (const auto& [line, text] : c.changed) {
            if (text.isEmpty())
                lines.removeAt(line);
            else
                lines[line] = text;
        }
        // A good hero is loaded first, so that after the refusal the editor has something to keep.
        LoadedHero first(fileText(heroLines()));
        first.program.write("misspelt.xdb", fileText(lines));
        try {
            first.editor.load(first.program.file("misspelt.xdb"), 0);
            ADD_FAILURE() << "loaded with racial-skill " << first.editor.value("racial-skill").toStdString();
        } catch (const KeldorianError& refused) {
            const std::string message = refused.message().toStdString();
            EXPECT_TRUE(refused.message().contains("misspelt.xdb")) << message;
            // The line number counts from 1, so index 13 is reported as 14. In the self-closing
            // case that is the TownType line, the second one after PrimarySkill. The wording is
            // Polish, so this holds only while the program's texts are not switched to English.
            EXPECT_TRUE(refused.message().contains(QStringLiteral("wiersz %1:").arg(c.line))) << message;
            EXPECT_TRUE(refused.message().contains(c.expected)) << message;
        }
        EXPECT_EQ(first.editor.value("racial-skill"), "HERO_SKILL_TRAINING");
    }
}

TEST(HeroEditor, SelfClosingSpecializationOpensForAValue)
{
    QList<QByteArray> lines = heroLines();
    lines[10] = "\t<Specialization />";
    LoadedHero hero(fileText(lines));
    EXPECT_EQ(hero.editor.value("specialization"), "");
    // An empty value leaves the self-closing form exactly as it was, with the space before the
    // slash. A real value, as in the next check, replaces it by an opening and a closing tag.
    EXPECT_EQ(hero.saved({{"specialization", ""}}).value(10), "\t<Specialization />\r");
    EXPECT_EQ(hero.saved({{"specialization", "HERO_SPEC_HASTE"}}).value(10),
              "\t<Specialization>HERO_SPEC_HASTE</Specialization>\r");
}

TEST(HeroEditor, FileWithoutALineItNeedsIsRefusedNamingIt)
{
    const struct {
        const char* removed; // the start of the line taken out
        // The message shows a tab as a backslash and a t, hence the doubled backslash. The closing
        // bracket is left out of the expected text.
        const char* named;   // what the message names
    } cases[] = {
        {"\t<Class>", "\\t<Class"},
        {"\t<PrimarySkill>", "\\t<PrimarySkill"},
        {"\t\t<Offence>", "\\t\\t<Offence"},
        {"\t\t<Ballista>", "\\t\\t<Ballista"},
        {"\t<FaceTexture", "\\t<FaceTexture"},
        {"\t<TownType>", "\\t<TownType"},
        {"\t<Trace", "\\t<Trace"},
        {"\t<Model", "\\t<Model"},
        {"\t\t<perkIDs>", "\\t\\t<perkIDs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed);
        QList<QByteArray> lines = heroLines();
        // The prefix includes the tabs, so only a line at that depth goes. For PrimarySkill and
        // perkIDs just the opening line is removed, while their content and closing line stay.
        lines.removeIf([&](const QByteArray& line) { return line.startsWith(c.removed); });
        LoadedHero first(fileText(heroLines()));
        first.program.write("broken.xdb", fileText(lines));
        try {
            first.editor.load(first.program.file("broken.xdb"), 0);
            ADD_FAILURE() << "loaded";
        } catch (const KeldorianError& refused) {
            EXPECT_TRUE(refused.message().contains(c.named)) << refused.message().toStdString();
            EXPECT_TRUE(refused.message().contains("broken.xdb")) << refused.message().toStdString();
        }
        // The editor keeps the hero it had.
        EXPECT_TRUE(first.editor.path().endsWith("Duncan.(AdvMapHeroShared).xdb"));
        // Checks a value as well as the path, since a load that failed halfway could have kept one
        // and replaced the other.
        EXPECT_EQ(first.editor.value("attack"), "1");
    }
}

TEST(HeroEditor, AttributesFollowTheOffenceLineOrAreRefused)
{
    QList<QByteArray> swapped = heroLines();
    std::swap(swapped[19], swapped[20]); // Spellpower before Defence: found by their own tags
    LoadedHero hero(fileText(swapped));
    EXPECT_EQ(hero.editor.value("defence"), "2");
    EXPECT_EQ(hero.editor.value("spell-power"), "3");

    QList<QByteArray> doubled = heroLines();
    // Here the line after Offence has a foreign tag, and Defence occurs twice further down, before
    // the end of the perk list. The load must refuse this text.
    doubled[19] = "\t\t<Attack>2</Attack>";
    doubled.insert(30, "\t\t<Defence>5</Defence>");
    doubled.insert(30, "\t\t<Defence>6</Defence>");
    EXPECT_THROW(LoadedHero{fileText(doubled)}, KeldorianError);
}

TEST(HeroEditor, HeroNameComesFromTheFaceTexture)
{
    // The name is taken from the last part of the texture path. "Duncan.(Texture).xdb" gives
    // Duncan, and "Face_Isabel_128x128" gives Isabel, the part between the underscores. The
    // Vampire face gives the name from the hero's file instead, as do a missing href and a path
    // that ends in a slash. With a single underscore, "Face_128x128" gives Face.
    const struct {
        const char* face;
        const char* file;
        const char* name;
    } cases[] = {
        {R"x(	<FaceTexture href="/Textures/Icons/Heroes/Haven/Duncan.(Texture).xdb#xpointer(/Texture)"/>)x", "Godric", "Duncan"},
        {R"x(	<FaceTexture href="/Textures/Heroes/Face_Isabel_128x128.(Texture).xdb#xpointer(/Texture)"/>)x", "Godric", "Isabel"},
        {R"x(	<FaceTexture href="/Textures/Heroes/Face_Vampire_128x128.(Texture).xdb#xpointer(/Texture)"/>)x", "Nikolay", "Nikolay"},
        {R"x(	<FaceTexture href="/Textures/Heroes/Orrin.xdb#xpointer(/Texture)"/>)x", "Godric", "Orrin"},
        {"\t<FaceTexture/>", "Godric", "Godric"},
        {R"x(	<FaceTexture href="/Textures/Heroes/"/>)x", "Godric", "Godric"},
        {R"x(	<FaceTexture href="/Textures/Heroes/Face_128x128.xdb"/>)x", "Godric", "Face"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        QList<QByteArray> lines = heroLines();
        lines[15] = c.face;
        LoadedHero hero(fileText(lines), QString::fromLatin1(c.file) + ".(AdvMapHeroShared).xdb");
        // name() depends on the file name alone, so it stays the same whatever the texture says.
        EXPECT_EQ(hero.editor.name(), c.file);
        EXPECT_EQ(hero.editor.heroName(), c.name);
    }
}

TEST(HeroEditor, SavesUnderTheLoadedNameInTheListedTownFolder)
{
    // The same hero text, with TOWN_HEAVEN in it, is used for all cases, so the folder can only
    // come from the row passed to load(): 6 gives Dwarves and 2 gives Inferno. Names with and
    // without the type in brackets are kept as they are.
    const struct {
        const char* file;
        int town;
        const char* internalName;
        const char* written;
    } cases[] = {
        {"Godric.(AdvMapHeroShared).xdb", 6, "Godric", "MapObjects/Dwarves/Godric.(AdvMapHeroShared).xdb"},
        {"Hero.xdb", 2, "Hero", "MapObjects/Inferno/Hero.xdb"},
        {"X.xdb", 0, "X", "MapObjects/Haven/X.xdb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        LoadedHero hero(fileText(heroLines()), c.file, c.town);
        EXPECT_EQ(hero.editor.name(), c.internalName);
        EXPECT_EQ(hero.editor.save({}, hero.workFolder()), hero.work.file(c.written));
        EXPECT_TRUE(hero.work.exists(c.written));
    }
}
