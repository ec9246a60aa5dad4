/*
 * Tests the editing of hero class chances in one table shared by all classes, where values are
 * found and replaced line by line. A test puts a table into the program folder, opens one class by
 * its id, saves pairs of key and value, and compares the copy written to the work folder. A class
 * has to be opened before its values are read or saved. Once a work copy exists, the next open
 * starts from it, so saves for several classes add up in one file. Refused saves throw, and the
 * tests then check that no work file has appeared.
 */
#include "core/base/Error.h"
#include "core/database/Workspace.h"
#include "core/document/LineGrammar.h"
#include "core/editors/HeroClassEditor.h"
#include "support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

const QString heroClassTable = QStringLiteral("GameMechanics/RefTables/HeroClass.xdb");

// Googletest builds a new fixture for each test, so every test begins with an empty work folder
// and an unedited sample table.
class HeroClassEditorTest : public testing::Test {
protected:
    void SetUp() override
    {
        program.write(heroClassTable, sampleFile(heroClassTable));
        state.programFolder = program.path();
        // The table's relative path itself begins with GameMechanics, so it is written relative to
        // the program folder, and this folder then contains it.
        state.databaseFolder = program.file("GameMechanics");
        state.workFolder = work.path() + '/';
    }

    QByteArray saved() const { return work.read(heroClassTable); }

    TempFolder program;
    TempFolder work;
    Workspace state;
};

TEST_F(HeroClassEditorTest, EveryClassLoadsAndSavesEveryChanceAtItsLine)
{
    // The sample ends its lines with \r\n, so splitting at \n leaves a \r on each piece. That is
    // why lines are chopped by one before they are compared or rewritten, and get the \r back
    // afterwards.
    const QList<QByteArray> before = sampleFile(heroClassTable).split('\n');
    const QStringList entries = HeroClassEditor::entries();
    ASSERT_EQ(entries.size(), 7);
    HeroClassEditor table;
    QMap<int, QByteArray> expected;
    for (int p = 0; p < entries.size(); ++p) {
        SCOPED_TRACE(entries[p].toStdString());
        table.open(state, entries[p]);
        // Line indexes count from 0. In the sample each record takes 66 lines and the first starts
        // at index 17, so the seventh (p = 6) starts at 17 + 396 = 413 and its racial chance is at
        // 413 + 14 = 427.
        const int base = 17 + 66 * p;
        EXPECT_EQ(table.lineOf("racial"), base + 14);
        FieldValues values;
        for (const Field& field : table.fields()) {
            const int line = table.lineOf(field.key);
            // A negative line means that this record has no such chance. It must stay out of the
            // values, because saving a key the record lacks is refused.
            if (line < 0)
                continue;
            ASSERT_GT(line, base);
            ASSERT_LT(line, base + 66);
            // Each chance follows its own skill's line, inside this record.
            if (field.place.rule == Place::Rule::After && field.tag == "Prob") {
                EXPECT_EQ(before[line - 1].chopped(1), field.place.text);
            }
            EXPECT_EQ(table.value(field.key), linegrammar::value(before[line]).value());
            // Small chances keep both sums at 100 or less.
            const QByteArray value = QByteArray::number(p + 1);
            values.append({field.key, value});
            // Each class gets its own number, 1 to 7, so a chance written into the wrong record
            // would show up. The map collects the expected lines of all classes, since the file is
            // compared only once, after the last save.
            expected[line] = *linegrammar::rewrite(before[line].chopped(1), field.tag, value) + '\r';
        }
        // Each save has to keep what the earlier rounds wrote, or the final comparison fails for
        // their classes.
        table.save(values, state);
    }
    EXPECT_EQ(table.lineOf("racial"), 427); // the rune priest
    const QList<QByteArray> after = saved().split('\n');
    ASSERT_EQ(after.size(), before.size());
    // Lines without an expected edit fall back to the original, so a change anywhere else in the
    // file is caught as well. Equal sizes were asserted first, which keeps after[line] in range.
    for (int line = 0; line < before.size(); ++line)
        EXPECT_EQ(after[line], expected.value(line, before[line])) << "line " << line + 1;
    EXPECT_EQ(program.read(heroClassTable), sampleFile(heroClassTable));
}

TEST_F(HeroClassEditorTest, AnUnchangedSaveOnlyMakesLineBreaksCrLf)
{
    const QByteArray crlf = sampleFile(heroClassTable);
    // The replacement works on a copy, leaving crlf as it was for the comparison at the end.
    program.write(heroClassTable, QByteArray(crlf).replace("\r\n", "\n"));
    HeroClassEditor table;
    table.open(state, "HERO_CLASS_KNIGHT");
    // All values go back as they were read, so no line's content changes and the saved file equals
    // the sample with \r\n again.
    table.save(table.values(), state);
    EXPECT_EQ(saved(), crlf);
}

TEST_F(HeroClassEditorTest, ASkillTheRecordLacksIsNeverTakenFromTheNextClass)
{
    HeroClassEditor table;
    // The rune priest's record comes later in the table and does hold light magic, so a search
    // that ran past the end of the warlock's record would find that one. An absent key reads as an
    // empty value, and has() tells it apart from a key that is there.
    table.open(state, "HERO_CLASS_WARLOCK");
    EXPECT_FALSE(table.has("light-magic"));
    EXPECT_EQ(table.value("light-magic"), "");
    EXPECT_TRUE(table.has("luck"));
    EXPECT_THROW(table.save({{"light-magic", "5"}}, state), KeldorianError);
    EXPECT_FALSE(work.exists(heroClassTable));
    // The rune priest's own light magic stays where it is.
    table.open(state, "HERO_CLASS_RUNEMAGE");
    EXPECT_EQ(table.value("light-magic"), "8");
}

TEST_F(HeroClassEditorTest, SumsAbove100AndChancesOutsideZeroTo100AreNeverWritten)
{
    HeroClassEditor table;
    table.open(state, "HERO_CLASS_RANGER");
    const FieldValues sums = table.readOnlyValues();
    // These sums are worked out from the record's chances and are no fields to edit. The ranger's
    // 99 and 100 leave room for one more point in skills and none in attributes, which the cases
    // below use.
    EXPECT_EQ(sums, (FieldValues{{"skill-sum", "99"}, {"attribute-sum", "100"}}));

    // Each case is saved alone. A sum above 100 is refused with the sum in the message, a bad
    // single chance with its key. "1 5" and an empty value are no numbers, so they are refused
    // like -1 and 101.
    const struct {
        FieldValues values;
        const char* refusal;
    } refused[] = {
        {{{"racial", "12"}}, "101"},             // skills: 99 - 10 + 12
        {{{"attack", "41"}}, "101"},             // attributes: 100 - 40 + 41
        {{{"racial", "101"}}, "racial"},
        {{{"luck", "-1"}}, "luck"},
        {{{"knowledge", "1 5"}}, "knowledge"},
        {{{"sorcery", ""}}, "sorcery"},
    };
    for (const auto& c : refused) {
        try {
            table.save(c.values, state);
            ADD_FAILURE() << c.refusal;
        } catch (const KeldorianError& e) {
            EXPECT_TRUE(e.message().contains(c.refusal)) << e.message().toStdString();
        }
        EXPECT_FALSE(work.exists(heroClassTable));
        // A refused save must leave the open record as it was, otherwise the next case would start
        // from other sums.
        EXPECT_EQ(table.value("racial"), "10");
    }
    // Exactly 100 is still allowed: skills become 99 - 10 + 11, and the attributes 0 + 100 + 0 +
    // 0. The bounds 0 and 100 are valid for a single chance too.
    table.save({{"racial", "11"}, {"attack", "0"}, {"defence-points", "100"}, {"spell-power", "0"},
                {"knowledge", "0"}}, state);
    EXPECT_EQ(table.readOnlyValues(), (FieldValues{{"skill-sum", "100"}, {"attribute-sum", "100"}}));

    // A class above 100 in the table itself is shown as it is, but saved only once it fits.
    table.open(state, "HERO_CLASS_WIZARD");
    EXPECT_EQ(table.readOnlyValues().first().second, "101");
    // Even a save without edits checks the sums, so the 101 already in the record blocks it.
    EXPECT_THROW(table.save({}, state), NothingWritten);
    table.save({{"racial", "9"}}, state);
    // This 11 is the ranger's racial chance from the save above, which the wizard's save has to
    // carry along.
    EXPECT_TRUE(saved().contains("<Prob>11</Prob>"));
}

// Builds one skill entry with the chance on the line right after the skill's id, which is where
// the editor looks for it. The tabs matter as well, because lines are matched with their
// indentation.
QByteArray skill(const QByteArray& id, int chance)
{
    return "\t\t\t\t\t<Item>\n\t\t\t\t\t\t<SkillID>" + id + "</SkillID>\n\t\t\t\t\t\t<Prob>" + QByteArray::number(chance)
           + "</Prob>\n\t\t\t\t\t</Item>\n";
}

// Builds a record of 15 lines plus 4 for each skill, so 3 skills give 27 lines where the sample's
// records have 66. The four attributes add up to 100, so a test can lower one but not raise one
// alone. The last parameter replaces the line that opens the attributes, for the case where its
// indentation differs.
QByteArray heroClass(const QByteArray& id, const QByteArray& skills, const QByteArray& attributes = "\t\t\t\t<AttributeProbs>\n")
{
    return "\t\t<Item>\n\t\t\t<ID>" + id + "</ID>\n\t\t\t<obj>\n\t\t\t\t<NameFileRef href=\"/Name.txt\"/>\n"
           "\t\t\t\t<SkillsProbs>\n" + skills + "\t\t\t\t</SkillsProbs>\n" + attributes
           + "\t\t\t\t\t<OffenceProb>25</OffenceProb>\n\t\t\t\t\t<DefenceProb>25</DefenceProb>\n"
             "\t\t\t\t\t<SpellpowerProb>25</SpellpowerProb>\n\t\t\t\t\t<KnowledgeProb>25</KnowledgeProb>\n"
             "\t\t\t\t</AttributeProbs>\n\t\t\t\t<PreferredSpellsFromSpellShop/>\n\t\t\t</obj>\n\t\t</Item>\n";
}

TEST_F(HeroClassEditorTest, RecordsOfVaryingLengthAreFoundByTheirIdOrRefused)
{
    // The knight takes 27 lines and the ranger 31, and their skills stand in different orders, so
    // neither a fixed record length nor a fixed skill position would find the ranger's chances.
    const QByteArray knight = heroClass("HERO_CLASS_KNIGHT", skill("HERO_SKILL_LEADERSHIP", 30)
                                                                 + skill("HERO_SKILL_TRAINING", 20)
                                                                 + skill("HERO_SKILL_LUCK", 10));
    const QByteArray ranger = heroClass("HERO_CLASS_RANGER", skill("HERO_SKILL_AVENGER", 15) + skill("HERO_SKILL_LUCK", 20)
                                                                 + skill("HERO_SKILL_LEADERSHIP", 5)
                                                                 + skill("HERO_SKILL_LOGISTICS", 9));
    // Each case sets either expected or refusal. In the second one the knight behind the ranger
    // has luck, so a search leaving the ranger's record would change the knight instead of
    // failing.
    const struct {
        const char* what;
        QByteArray classes;
        QByteArray expected; // the ranger after racial=16, luck=21, attack=24, or empty: refused
        const char* refusal;
    } cases[] = {
        {"a mod's classes of their own lengths", knight + ranger,
         knight + heroClass("HERO_CLASS_RANGER", skill("HERO_SKILL_AVENGER", 16) + skill("HERO_SKILL_LUCK", 21)
                                                     + skill("HERO_SKILL_LEADERSHIP", 5) + skill("HERO_SKILL_LOGISTICS", 9))
             .replace("<OffenceProb>25<", "<OffenceProb>24<"),
         nullptr},
        {"a ranger without luck, whose search must not reach the knight after it",
         heroClass("HERO_CLASS_RANGER", skill("HERO_SKILL_AVENGER", 15)) + knight, {}, "luck"},
        {"a skill no key stands for, kept as it is",
         heroClass("HERO_CLASS_RANGER", skill("HERO_SKILL_AVENGER", 15) + skill("HERO_SKILL_SNIPE", 5)
                                            + skill("HERO_SKILL_LUCK", 20)),
         heroClass("HERO_CLASS_RANGER", skill("HERO_SKILL_AVENGER", 16) + skill("HERO_SKILL_SNIPE", 5)
                                            + skill("HERO_SKILL_LUCK", 21))
             .replace("<OffenceProb>25<", "<OffenceProb>24<"),
         nullptr},
        {"no racial skill: the record opens, its racial chance cannot be set",
         heroClass("HERO_CLASS_RANGER", skill("HERO_SKILL_LUCK", 15)), {}, "racial"},
        {"attribute chances indented otherwise",
         heroClass("HERO_CLASS_RANGER", skill("HERO_SKILL_AVENGER", 15) + skill("HERO_SKILL_LUCK", 20),
                   "    <AttributeProbs>\n"),
         {}, "AttributeProbs"},
    };
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Table_HeroClassDesc_HeroClass>\n\t<objects>\n";
    const QByteArray tail = "\t</objects>\n</Table_HeroClassDesc_HeroClass>\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        program.write(heroClassTable, head + c.classes + tail);
        // Without this, the copy saved by an earlier case would be opened in place of the new
        // table, and the check that a refusal writes nothing would find the old file.
        QDir(work.file("GameMechanics")).removeRecursively();
        HeroClassEditor table;
        // Opening and saving share one try block because a refusal may come from either; the
        // message alone shows which rule applied.
        try {
            table.open(state, "HERO_CLASS_RANGER");
            const FieldValues edits{{"racial", "16"}, {"luck", "21"}, {"attack", "24"}};
            table.save(edits, state);
            EXPECT_EQ(c.refusal, nullptr);
            EXPECT_EQ(saved(), QByteArray(head + c.expected + tail).replace("\n", "\r\n"));
        } catch (const KeldorianError& e) {
            // Stops here when no refusal was expected, since the next line needs a real string to
            // search for.
            ASSERT_NE(c.refusal, nullptr) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.refusal)) << e.message().toStdString();
            EXPECT_FALSE(work.exists(heroClassTable));
        }
    }
}

// Records shaped as a published mod's: classes with no skill of their own, with their own one,
// and with two skills that are none of the common twelve (another class's among them).
TEST_F(HeroClassEditorTest, RecordsOpenWhateverSkillsTheyHold)
{
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Table_HeroClassDesc_HeroClass>\n\t<objects>\n";
    const QByteArray tail = "\t</objects>\n</Table_HeroClassDesc_HeroClass>\n";
    const QByteArray table = head
        + heroClass("HERO_CLASS_KNIGHT", skill("HERO_SKILL_LEADERSHIP", 30) + skill("HERO_SKILL_LUCK", 10))
        + heroClass("HERO_CLASS_RANGER", skill("HERO_SKILL_AVENGER", 15) + skill("HERO_SKILL_LUCK", 20))
        + heroClass("HERO_CLASS_WIZARD", skill("HERO_SKILL_LEADERSHIP", 30) + skill("HERO_SKILL_ARTIFICIER", 10)
                                             + skill("HERO_SKILL_TRAINING", 7) + skill("HERO_SKILL_GATING", 5))
        + heroClass("HERO_CLASS_WARLOCK", skill("HERO_SKILL_TRAINING", 12) + skill("HERO_SKILL_GATING", 8)
                                              + skill("HERO_SKILL_DARK_MAGIC", 40))
        + tail;
    program.write(heroClassTable, table);
    // One key for each class's own skill. Another class may hold such a skill too, and then it is
    // reached through this key, as the wizard's gating is.
    const QStringList ownKeys{"training", "avenger", "artificier", "gating", "necromancy", "invocation", "runelore"};
    const struct {
        const char* entry;
        FieldValues skills; // the skill keys the record has, with their values
        const char* sum;
    } cases[] = {
        {"HERO_CLASS_KNIGHT", {{"leadership", "30"}, {"luck", "10"}}, "40"},
        {"HERO_CLASS_RANGER", {{"racial", "15"}, {"luck", "20"}}, "35"},
        {"HERO_CLASS_WIZARD", {{"racial", "10"}, {"leadership", "30"}, {"training", "7"}, {"gating", "5"}}, "52"},
        {"HERO_CLASS_WARLOCK", {{"dark-magic", "40"}, {"training", "12"}, {"gating", "8"}}, "60"},
    };
    HeroClassEditor editor;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        editor.open(state, c.entry);
        FieldValues skills;
        // values() also holds keys that are no skills, such as the attributes, so only skill keys
        // are kept for the comparison.
        for (const auto& [key, value] : editor.values()) {
            if (HeroClassEditor::skillKeys().contains(key))
                skills.append({key, value});
        }
        EXPECT_EQ(skills, c.skills);
        EXPECT_EQ(editor.readOnlyValues().value(0), (QPair<QString, QByteArray>{"skill-sum", c.sum}));
        EXPECT_EQ(editor.unlistedSkills(), FieldValues());
        // A class's own skill is "racial" alone.
        const QByteArray own = HeroClassEditor::classes()[HeroClassEditor::entries().indexOf(c.entry)].racialSkill;
        // mid(11) cuts off "HERO_SKILL_", so HERO_SKILL_AVENGER becomes "avenger". The ranger must
        // not offer that key beside "racial", or one line could be set through two keys.
        EXPECT_FALSE(editor.has(QString::fromLatin1(own.mid(11)).toLower()));
    }

    // The wizard's two skills of other classes are saved at their own lines; one it lacks is refused.
    editor.open(state, "HERO_CLASS_WIZARD");
    EXPECT_THROW(editor.save({{"necromancy", "1"}}, state), KeldorianError);
    // The result would be 107. The save further down reaches only 52 + 1 + 2 + 1 = 56 and goes
    // through.
    EXPECT_THROW(editor.save({{"gating", "60"}}, state), NothingWritten); // skills: 52 - 5 + 60
    EXPECT_FALSE(work.exists(heroClassTable));
    editor.save({{"gating", "6"}, {"training", "9"}, {"racial", "11"}}, state);
    QByteArray expected = table;
    // The search text spans the skill's id and its old chance, so each replacement hits one place:
    // the warlock also has training and gating, but with 12 and 8.
    expected.replace("<SkillID>HERO_SKILL_ARTIFICIER</SkillID>\n\t\t\t\t\t\t<Prob>10<",
                     "<SkillID>HERO_SKILL_ARTIFICIER</SkillID>\n\t\t\t\t\t\t<Prob>11<");
    expected.replace("<SkillID>HERO_SKILL_TRAINING</SkillID>\n\t\t\t\t\t\t<Prob>7<",
                     "<SkillID>HERO_SKILL_TRAINING</SkillID>\n\t\t\t\t\t\t<Prob>9<");
    expected.replace("<SkillID>HERO_SKILL_GATING</SkillID>\n\t\t\t\t\t\t<Prob>5<",
                     "<SkillID>HERO_SKILL_GATING</SkillID>\n\t\t\t\t\t\t<Prob>6<");
    EXPECT_EQ(saved(), expected.replace("\n", "\r\n"));
    for (const QString& key : ownKeys)
        EXPECT_TRUE(HeroClassEditor::skillKeys().contains(key)) << key.toStdString();
}

TEST_F(HeroClassEditorTest, SumsNeverWrapAndHugeChancesNeverPassTheCheck)
{
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Table_HeroClassDesc_HeroClass>\n\t<objects>\n";
    const QByteArray tail = "\t</objects>\n</Table_HeroClassDesc_HeroClass>\n";
    // The knight's four chances add up to 3999999996, which in a signed 32-bit number would wrap
    // to -294967300 and slip under the limit of 100. The replace in the wizard's row acts on that
    // record before it is joined to the others, so the ranger's own chance of 1 stays.
    program.write(heroClassTable,
                  head
                      + heroClass("HERO_CLASS_KNIGHT", skill("HERO_SKILL_TRAINING", 999999999)
                                                           + skill("HERO_SKILL_LEADERSHIP", 999999999)
                                                           + skill("HERO_SKILL_LUCK", 999999999)
                                                           + skill("HERO_SKILL_GATING", 999999999))
                      + heroClass("HERO_CLASS_RANGER", skill("HERO_SKILL_AVENGER", 1) + skill("HERO_SKILL_SNIPE", 999999999))
                      + heroClass("HERO_CLASS_WIZARD", skill("HERO_SKILL_ARTIFICIER", 1)).replace("<Prob>1<", "<Prob>99999999999999999999999<")
                      + tail);
    HeroClassEditor editor;
    const struct {
        const char* entry;
        const char* sum;
    } cases[] = {
        {"HERO_CLASS_KNIGHT", "3999999996"},
        {"HERO_CLASS_RANGER", "1000000000"},    // a skill no key stands for counts too
        {"HERO_CLASS_WIZARD", "1000000000000"}, // more digits than any number: counted as a trillion
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        editor.open(state, c.entry);
        const FieldValues shown = editor.readOnlyValues();
        EXPECT_TRUE(shown.contains(QPair<QString, QByteArray>{"skill-sum", c.sum}));
        try {
            // Nothing is edited, so the refusal can come only from the sums already in the table,
            // and its message has to show the full number.
            editor.save({}, state);
            ADD_FAILURE() << "saved";
        } catch (const NothingWritten& e) {
            EXPECT_TRUE(e.message().contains(c.sum)) << e.message().toStdString();
        }
        EXPECT_FALSE(work.exists(heroClassTable));
    }
    // 2147483648 is one more than a signed 32-bit number can hold. A negative chance counts as 0,
    // so it cannot pull a sum that is too high back under 100.
    EXPECT_EQ(HeroClassEditor::chance("2147483648"), 2147483648LL);
    EXPECT_EQ(HeroClassEditor::chance("-5"), 0);
}

} // namespace
