// The artifact table editor, and with it the run's table that both central tables share.

#include "core/base/Error.h"
#include "core/database/Workspace.h"
#include "core/document/LineGrammar.h"
#include "core/editors/ArtifactTableEditor.h"
#include "support/TempFolder.h"
#include "support/WindowsLacks.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

const QString artifactTable = QStringLiteral("GameMechanics/RefTables/Artifacts.xdb");

// The field recordOffsets from a record's base line, in table order.
const int recordOffsets[] = {5, 6, 8, 9, 10, 12, 13, 14, 15, 16, 17};

QList<QByteArray> splitLines(const QByteArray& bytes)
{
    return bytes.split('\n');
}

class ArtifactTableEditorTest : public testing::Test {
protected:
    void SetUp() override
    {
        program.write(artifactTable, sampleFile(artifactTable));
        state.programFolder = program.path();
        state.databaseFolder = program.file("GameMechanics");
        state.workFolder = work.path() + '/';
    }

    QByteArray saved() const { return work.read(artifactTable); }
    QByteArray original() const { return program.read(artifactTable); }

    TempFolder program;
    TempFolder work;
    Workspace state;
};

TEST_F(ArtifactTableEditorTest, EveryRecordLoadsAndSavesEveryFieldAtItsLine)
{
    const QList<QByteArray> before = splitLines(original());
    ArtifactTableEditor table;
    const QStringList& entries = ArtifactTableEditor::entries();
    ASSERT_EQ(entries.size(), 87);
    QMap<int, QByteArray> expected; // line -> the line the save must leave there
    for (int p = 0; p < entries.size(); ++p) {
        SCOPED_TRACE(entries[p].toStdString());
        table.open(state, entries[p]);
        const int base = 27 + 23 * p;
        FieldValues values;
        for (int f = 0; f < table.fields().size(); ++f) {
            const Field& field = table.fields()[f];
            const int line = base + recordOffsets[f];
            ASSERT_EQ(table.lineOf(field.key), line) << field.key.toStdString();
            EXPECT_EQ(table.value(field.key), linegrammar::value(before[line].trimmed()).value());
            // A value of this record alone, valid for the field.
            const QByteArray value = field.codec == Codec::Rows ? field.rows->idAt(p % field.rows->size())
                                   : field.codec == Codec::Flag ? QByteArray(p % 2 ? "true" : "false")
                                   : field.form == NumberForm::SignedWhole ? QByteArray::number(p * 100 + f - 50)
                                                                            : QByteArray::number(p * 100 + f);
            values.append({field.key, value});
            expected[line] = *linegrammar::rewrite(before[line].chopped(1), field.tag, value) + '\r';
        }
        table.save(values, state);
    }
    EXPECT_EQ(table.lineOf("class"), 2010); // TAROT_DECK, base line 2005
    EXPECT_EQ(table.lineOf("luck"), 2022);

    // Every record's edits add up in the one table, and no other line changed.
    const QList<QByteArray> after = splitLines(saved());
    ASSERT_EQ(after.size(), before.size());
    for (int line = 0; line < before.size(); ++line)
        EXPECT_EQ(after[line], expected.value(line, before[line])) << "line " << line + 1;
    EXPECT_EQ(original(), sampleFile(artifactTable));
}

TEST_F(ArtifactTableEditorTest, BonusesAreShownAndSavedAsTheFileStoresThem)
{
    // An LF copy: an unchanged save only makes the line breaks CR LF.
    const QByteArray crlf = original();
    program.write(artifactTable, QByteArray(crlf).replace("\r\n", "\n"));
    ArtifactTableEditor table;
    table.open(state, "SWORD_OF_RUINS");
    EXPECT_EQ(table.value("attack"), "3");
    EXPECT_EQ(table.value("defence"), "-2");
    EXPECT_EQ(table.value("knowledge"), "0");
    table.open(state, "FOUR_LEAF_CLOVER");
    EXPECT_EQ(table.value("luck"), ""); // <Luck/>
    table.save(table.values(), state);
    EXPECT_EQ(saved(), crlf);

    // A self-closing bonus opens for a value; -2 and 0 stay as they are.
    table.save({{"luck", "-1"}}, state);
    EXPECT_TRUE(saved().contains("\t\t\t\t\t<Luck>-1</Luck>\r\n"));
    table.open(state, "SWORD_OF_RUINS");
    EXPECT_EQ(table.value("defence"), "-2");
}

TEST_F(ArtifactTableEditorTest, RecordsSavedOneAfterAnotherAddUpAndLaterPicksShowThem)
{
    ArtifactTableEditor table;
    table.open(state, "RING_OF_LIFE");
    table.save({{"price", "111"}}, state);
    table.open(state, "MOONBLADE");
    table.save({{"price", "222"}}, state);
    EXPECT_TRUE(saved().contains("<CostOfGold>111<"));
    EXPECT_TRUE(saved().contains("<CostOfGold>222<"));
    // Later picks read the run's own table, whatever the mode says.
    state.workMode = WorkMode::Editor;
    table.open(state, "RING_OF_LIFE");
    EXPECT_EQ(table.value("price"), "111");
    EXPECT_EQ(original(), sampleFile(artifactTable));
}

TEST_F(ArtifactTableEditorTest, ASecondCreatorRunAsksBeforeUndoingTheFirstRunsEdits)
{
    {
        ArtifactTableEditor first;
        first.open(state, "RING_OF_LIFE");
        first.save({{"price", "111"}}, state);
    }
    const QByteArray afterFirst = saved();

    // The same record again would lose the first run's price: refused as well.
    ArtifactTableEditor same;
    same.open(state, "RING_OF_LIFE");
    EXPECT_EQ(same.value("price"), "6000"); // creator mode reads the database table
    EXPECT_THROW(same.save({{"ai-value", "5"}}, state), EarlierEditsAtStake);
    EXPECT_EQ(saved(), afterFirst);

    // Another record would undo the first run's edit: refused until replacing is allowed.
    ArtifactTableEditor second;
    second.open(state, "MOONBLADE");
    try {
        second.save({{"price", "222"}}, state);
        ADD_FAILURE() << "saved over an earlier run's edits";
    } catch (const EarlierEditsAtStake& refusal) {
        EXPECT_TRUE(refusal.message().contains("Artifacts.xdb")) << refusal.message().toStdString();
    }
    EXPECT_EQ(saved(), afterFirst);
    EXPECT_EQ(second.value("price"), "3750"); // the refused edit is not kept either
    second.save({{"price", "222"}}, state, true);
    EXPECT_FALSE(saved().contains("<CostOfGold>111<"));
    EXPECT_TRUE(saved().contains("<CostOfGold>222<"));

    // Editor mode builds on the work table.
    work.write(artifactTable, afterFirst);
    state.workMode = WorkMode::Editor;
    ArtifactTableEditor third;
    third.open(state, "MOONBLADE");
    third.save({{"price", "333"}}, state);
    EXPECT_TRUE(saved().contains("<CostOfGold>111<"));
    EXPECT_TRUE(saved().contains("<CostOfGold>333<"));
}

// The work folder's table in another case is the table's one copy, with the same check.
TEST_F(ArtifactTableEditorTest, TheWorkTableInAnotherCaseIsTheOneWritten)
{
    SKIP_WHERE_WINDOWS_LACKS(namesInOtherCase);
    const QString other = QStringLiteral("gamemechanics/RefTables/ARTIFACTS.xdb");
    work.write(other, original());
    ArtifactTableEditor first;
    first.open(state, "RING_OF_LIFE");
    EXPECT_EQ(first.save({{"price", "111"}}, state), work.file(other));
    EXPECT_TRUE(work.read(other).contains("<CostOfGold>111<"));
    EXPECT_FALSE(work.exists(artifactTable));

    ArtifactTableEditor second;
    second.open(state, "MOONBLADE");
    EXPECT_THROW(second.save({{"price", "222"}}, state), EarlierEditsAtStake);
    EXPECT_FALSE(work.read(other).contains("<CostOfGold>222<"));
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"gamemechanics"});
}

TEST_F(ArtifactTableEditorTest, AnotherWorkFolderStartsANewRun)
{
    TempFolder other;
    ArtifactTableEditor table;
    table.open(state, "RING_OF_LIFE");
    table.save({{"price", "111"}}, state);

    // Saved without a new pick: the record's values go onto the database table.
    state.workFolder = other.path() + '/';
    table.save({{"ai-value", "7"}}, state);
    QByteArray written = other.read(artifactTable);
    EXPECT_FALSE(written.contains("<CostOfGold>111<"));
    EXPECT_TRUE(written.contains("<AIValue>7<"));

    // A pick after a new run was asked for reads the database table again.
    table.startNewRun();
    table.open(state, "RING_OF_LIFE");
    EXPECT_EQ(table.value("ai-value"), "6500");
}

TEST_F(ArtifactTableEditorTest, AnEditOnAnOlderCopyIsMadeAgainOnTheNewOneOrRefused)
{
    // A creator-mode save makes the work table.
    ArtifactTableEditor creator;
    creator.open(state, "MOONBLADE");
    creator.save({{"price", "1"}}, state);

    // Two windows on the work table: each reads it, then one saves, then the other.
    state.workMode = WorkMode::Editor;
    ArtifactTableEditor first;
    ArtifactTableEditor second;
    first.open(state, "MOONBLADE");
    second.open(state, "RING_OF_LIFE");
    first.save({{"price", "111"}}, state);
    // The page hands over every field of the record; only the changed one is made again.
    FieldValues form = second.values();
    for (auto& [key, value] : form) {
        if (key == "ai-value")
            value = "7";
    }
    second.save(form, state);
    EXPECT_TRUE(saved().contains("<CostOfGold>111<"));
    EXPECT_TRUE(saved().contains("<AIValue>7<"));
    // The same record, another field: both stay.
    first.open(state, "RING_OF_LIFE");
    first.save({{"price", "222"}}, state);
    second.save({{"ai-value", "8"}}, state);
    second.open(state, "RING_OF_LIFE");
    EXPECT_EQ(second.value("price"), "222");
    EXPECT_EQ(second.value("ai-value"), "8");
    EXPECT_TRUE(saved().contains("<CostOfGold>111<"));

    // A copy on which the edit cannot be made again is refused, and left as it is.
    first.save({{"price", "333"}}, state);
    QByteArray broken = saved();
    broken.replace("<ID>RING_OF_LIFE</ID>", "<ID>GONE</ID>");
    work.write(artifactTable, broken);
    EXPECT_THROW(second.save({{"ai-value", "9"}}, state), NothingWritten);
    EXPECT_EQ(saved(), broken);
    EXPECT_EQ(second.value("ai-value"), "8");
}

TEST_F(ArtifactTableEditorTest, EditorModeWithoutAWorkTableSaysWhatToDo)
{
    state.workMode = WorkMode::Editor;
    ArtifactTableEditor table;
    try {
        table.open(state, "RING_OF_LIFE");
        ADD_FAILURE();
    } catch (const KeldorianError& e) {
        EXPECT_TRUE(e.message().contains("Kreator")) << e.message().toStdString();
    }
    EXPECT_FALSE(table.isLoaded());
    EXPECT_THROW(table.save({}, state), NothingWritten);
    EXPECT_THROW(table.open(state, "SWORD_OF_RUIN"), UsageError);
}

// Tables laid out otherwise: the record is found by its <ID> line and each field inside it by
// its tag, or the table is refused naming what is missing.
struct OtherLayout {
    const char* what;
    QList<QByteArray> records; // the records of the table, after its header
    const char* refusal;       // a part of the message, or nullptr: the edit lands right
};

QByteArray record(const QByteArray& id, const QByteArray& price, bool expansion = true,
                  const QByteArray& slotLine = "\t\t\t\t<Slot>HEAD</Slot>\n", const QByteArray& extraLine = {})
{
    return "\t\t<Item>\n\t\t\t<ID>" + id + "</ID>\n\t\t\t<obj>\n" + extraLine
           + "\t\t\t\t<NameFileRef href=\"/Name.txt\"/>\n\t\t\t\t<DescriptionFileRef href=\"/Desc.txt\"/>\n"
             "\t\t\t\t<Type>ARTF_CLASS_MINOR</Type>\n" + slotLine
           + "\t\t\t\t<Icon href=\"/Icon.xdb\"/>\n\t\t\t\t<CostOfGold>" + price
           + "</CostOfGold>\n\t\t\t\t<AIValue>1</AIValue>\n\t\t\t\t<CanBeGeneratedToSell>true</CanBeGeneratedToSell>\n"
             "\t\t\t\t<HeroStatsModif>\n\t\t\t\t\t<Attack>0</Attack>\n\t\t\t\t\t<Defence>0</Defence>\n"
             "\t\t\t\t\t<Knowledge>0</Knowledge>\n\t\t\t\t\t<SpellPower>0</SpellPower>\n\t\t\t\t\t<Morale>0</Morale>\n"
             "\t\t\t\t\t<Luck>0</Luck>\n\t\t\t\t</HeroStatsModif>\n\t\t\t\t<Model href=\"/Model.xdb\"/>\n"
             "\t\t\t\t<ArtifactShared href=\"/Shared.xdb\"/>\n"
           + (expansion ? "\t\t\t\t<AvailableForPresets>true</AvailableForPresets>\n\t\t\t\t<PresetPrice>0</PresetPrice>\n"
                          "\t\t\t\t<Comment/>\n"
                        : QByteArray())
           + "\t\t\t</obj>\n\t\t</Item>\n";
}

TEST_F(ArtifactTableEditorTest, OtherLayoutsEndInTheRightLinesOrARefusal)
{
    const QByteArray noSlot = "\t\t\t\t<Place>HEAD</Place>\n";
    const OtherLayout cases[] = {
        {"the expansion's 26-line records after ARTIFACT_NONE",
         {record("ARTIFACT_NONE", "0"), record("ARTIFACT_SWORD_OF_RUINS", "10"), record("ARTIFACT_WAND_OF_X", "20")},
         nullptr},
        {"records named without a prefix, out of order",
         {record("WAND_OF_X", "20", false), record("SWORD_OF_RUINS", "10", false)}, nullptr},
        {"one more line inside the record before the fields",
         {record("SWORD_OF_RUINS", "10", false, "\t\t\t\t<Slot>HEAD</Slot>\n", "\t\t\t\t<!-- x -->\n"),
          record("WAND_OF_X", "20", false)},
         nullptr},
        {"the record missing", {record("WAND_OF_X", "20", false)}, "SWORD_OF_RUINS"},
        {"the record twice", {record("SWORD_OF_RUINS", "10"), record("ARTIFACT_SWORD_OF_RUINS", "20")}, "SWORD_OF_RUINS"},
        // The next record's <Slot> must never be taken for this one's.
        {"a record without its slot line", {record("SWORD_OF_RUINS", "10", true, noSlot), record("WAND_OF_X", "20")},
         "<Slot>"},
    };
    for (const OtherLayout& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Table_DBArtifact_ArtifactEffect>\n\t<objects>\n";
        for (const QByteArray& r : c.records)
            file += r;
        file += "\t</objects>\n</Table_DBArtifact_ArtifactEffect>\n";
        program.write(artifactTable, file);
        QDir(work.file("GameMechanics")).removeRecursively();
        ArtifactTableEditor table;
        try {
            table.open(state, "SWORD_OF_RUINS");
            EXPECT_EQ(table.value("price"), "10");
            table.save({{"price", "77"}, {"slot", "FEET"}}, state);
            QByteArray expected = file;
            const qsizetype at = expected.indexOf("SWORD_OF_RUINS</ID>");
            expected.replace(expected.indexOf("<CostOfGold>10<", at), 15, "<CostOfGold>77<");
            expected.replace(expected.indexOf("<Slot>HEAD<", at), 11, "<Slot>FEET<");
            EXPECT_EQ(saved(), expected.replace("\n", "\r\n"));
            EXPECT_EQ(c.refusal, nullptr);
        } catch (const KeldorianError& e) {
            ASSERT_NE(c.refusal, nullptr) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.refusal)) << e.message().toStdString();
            EXPECT_FALSE(work.exists(artifactTable));
        }
    }
}

} // namespace
