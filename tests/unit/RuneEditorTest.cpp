// Rune files of every layout the editor meets: the level line at 11, at 12 below a longer header,
// and at 8 in the expansion's shorter header; the fields lie at the same distances from it.

#include "core/base/Error.h"
#include "core/database/Workspace.h"
#include "core/document/LineGrammar.h"
#include "core/editors/Kinds.h"
#include "core/editors/RuneEditor.h"
#include "support/FileChecks.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Ends in a slash so that a file name can be appended directly.
const QString runic = QStringLiteral("GameMechanics/Spell/Combat_Spells/RunicMagic/");
// Each key's distance from the level line.
const QList<QPair<QString, int>> fieldOffsets{
    {"level", 0},    {"required-hero-level", 2}, {"mana", 4},  {"wood", 42},  {"ore", 43},       {"mercury", 44},
    {"crystals", 45}, {"sulphur", 46},            {"gems", 47}, {"gold", 48}, {"element", 53},
};

// The number makes each line different from the others, so a shifted or swapped line would show in
// a comparison.
QList<QByteArray> items(int count, const QByteArray& indent = "\t\t")
{
    QList<QByteArray> out;
    for (int i = 0; i < count; ++i)
        out << indent + "<Item href=\"/Text/Game/Spells/Log_" + QByteArray::number(i) + ".txt\"/>";
    return out;
}

// A rune file: header lines up to the level line, then the 54 lines from Level to Element.
QList<QByteArray> rune(const QList<QByteArray>& logTexts, const QByteArray& wood = "\t\t<Wood>1</Wood>")
{
    // These seven lines have the indices 0 to 6, so the level line lies at 7 plus the number of
    // log text lines: 8 for the single self-closing tag, 12 for the five lines of logBlock(3).
    QList<QByteArray> lines{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<Spell>",
                            "\t<NameFileRef href=\"/Text/Name.txt\"/>", "\t<LongDescriptionFileRef href=\"/Text/D.txt\"/>",
                            "\t<Texture href=\"/Icons/Rune.xdb#xpointer(/Texture)\"/>", "\t<EffectTexture/>",
                            "\t<SpellBookPredictions/>"};
    lines += logTexts;
    lines << "\t<Level>3</Level>" << "\t<MagicSchool>MAGIC_SCHOOL_RUNIC</MagicSchool>"
          << "\t<RequiredHeroLevel>7</RequiredHeroLevel>" << "\t<IsAimed>false</IsAimed>"
          << "\t<TrainedCost>0</TrainedCost>";
    // Each block takes 18 lines, its two tags and four items of four lines. With five lines before
    // them, the blocks fill the offsets 5 to 40, which puts the cost tag at 41 and the wood line
    // at 42, as fieldOffsets has it.
    for (const char* block : {"damage", "duration"}) {
        lines << QByteArray("\t<") + block + ">";
        for (int i = 0; i < 4; ++i)
            lines << "\t\t<Item>" << "\t\t\t<Base>1</Base>" << "\t\t\t<PerPower>0</PerPower>" << "\t\t</Item>";
        lines << QByteArray("\t</") + block + ">";
    }
    // The wood line comes from the caller so that a test can give it another form; the costs after
    // it are all different but for gold, so a value read from a neighbouring line is noticed.
    lines << "\t<sSpellCost>" << wood << "\t\t<Ore>2</Ore>" << "\t\t<Mercury>3</Mercury>" << "\t\t<Crystal>4</Crystal>"
          << "\t\t<Sulfur>5</Sulfur>" << "\t\t<Gem>6</Gem>" << "\t\t<Gold>0</Gold>" << "\t</sSpellCost>"
          << "\t<IsAreaAttack>false</IsAreaAttack>" << "\t<CanSelectDead>false</CanSelectDead>"
          << "\t<Target>SPELL_TARGET_ALLY_CREATURE</Target>" << "\t<Element>ELEMENT_FIRE</Element>" << "</Spell>";
    return lines;
}

// Gives count + 2 lines, the opening and closing tags included, which is what the level line's
// index depends on.
QList<QByteArray> logBlock(int count)
{
    return QList<QByteArray>{"\t<CombatLogTexts>"} + items(count) + QList<QByteArray>{"\t</CombatLogTexts>"};
}

// The last line gets its CRLF too, so that the bytes have the form in which the editor saves them.
QByteArray joined(const QList<QByteArray>& lines)
{
    return lines.join("\r\n") + "\r\n";
}

// Keeps two folders apart: rune files are loaded from program and saved into work, so a save never
// touches the file it came from and both can be compared afterwards.
class RuneEditorTest : public testing::Test {
protected:
    QString workFolder() const { return work.path() + '/'; }
    // Returns the full path for load. The file lies at the same relative path under program as the
    // save will have under work.
    QString write(const QByteArray& bytes, const QString& name = QStringLiteral("RuneOfTest.(Spell).xdb")) const
    {
        program.write(runic + name, bytes);
        return program.file(runic + name);
    }

    TempFolder program;
    TempFolder work;
};

} // namespace

TEST_F(RuneEditorTest, TheLevelLineFollowsTheHeader)
{
    // The expected level is a line index counted from 0. For logBlock(5) it is 7 header lines plus
    // 7 log text lines, so 14.
    const struct {
        const char* what;
        QList<QByteArray> header;
        int level;
        QByteArray tail = {};
    } cases[] = {
        {"a header ending in </CombatLogTexts> at line 11", logBlock(3), 12},
        {"a shorter header", logBlock(2), 11},
        {"the expansion's self-closing log texts", {"\t<CombatLogTexts />"}, 8},
        // The same tag with a trailing blank is not the longer header; the level is where the file has it.
        {"a closing tag with a trailing blank", QList<QByteArray>{"\t<CombatLogTexts>"} + items(3) +
                                                    QList<QByteArray>{"\t</CombatLogTexts> "},
         12},
        {"a longer header still", logBlock(5), 14},
        // A tag found twice: only fieldOffsets from the file's own level line find the cost line.
        {"the expansion's header and a second wood line", {"\t<CombatLogTexts />"}, 8, "\t\t<Wood>0</Wood>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QList<QByteArray> lines = rune(c.header);
        // Inserted before the closing tag of the spell, hence below the real cost block, where a
        // search from the end would find it first.
        if (!c.tail.isEmpty())
            lines.insert(lines.size() - 1, c.tail);
        RuneEditor editor;
        editor.load(write(joined(lines)));
        // For a level line at 12 this expects mana at 16, wood at 54 and the element at 65.
        for (const auto& [key, offset] : fieldOffsets)
            EXPECT_EQ(editor.lineOf(key), c.level + offset) << key.toStdString();
        EXPECT_EQ(editor.value("level"), "3");
        EXPECT_EQ(editor.value("element"), "ELEMENT_FIRE");
        EXPECT_EQ(editor.value("crystals"), "4");
    }
}

TEST_F(RuneEditorTest, EverySampleRuneSavesUnchangedUnderItsOwnName)
{
    const QStringList runes = sampleFilesUnder(runic);
    // Guards against an empty or incomplete sample, with which the loop below would pass without
    // checking anything.
    ASSERT_GE(runes.size(), 3);
    QSet<int> levelLines;
    for (const QString& relative : runes) {
        SCOPED_TRACE(relative.toStdString());
        const QByteArray original = sampleFile(relative);
        program.write(relative, original);
        RuneEditor editor;
        editor.load(program.file(relative));
        levelLines << editor.lineOf("level");
        const QList<QByteArray> lines = linesOf(original);
        // The line is fetched with value, which gives an empty line for an index past the end, so
        // a wrong level line fails the check instead of stopping the run.
        for (const auto& [key, offset] : fieldOffsets)
            EXPECT_TRUE(linegrammar::holdsTag(lines.value(editor.lineOf("level") + offset), fields::find(RuneEditor::table(), key).tag));
        // Writing back the values just read must change nothing, and the save has to answer with
        // the path it wrote.
        EXPECT_EQ(editor.save(editor.values(), workFolder()), work.file(relative));
        // The comparison is with the CRLF form of the original, so a sample with other line breaks
        // is still matched by what the editor writes.
        EXPECT_EQ(work.read(relative), withCrLf(original));
    }
    // The sample has all three layouts.
    EXPECT_EQ(levelLines, (QSet<int>{8, 11, 12}));
}

TEST_F(RuneEditorTest, EveryFieldIsRewrittenAtItsLineAndNoOther)
{
    const QByteArray original = joined(rune({"\t<CombatLogTexts />"}));
    for (const auto& [key, offset] : fieldOffsets) {
        SCOPED_TRACE(key.toStdString());
        RuneEditor editor;
        editor.load(write(original));
        // Each value differs from what rune writes. An equal one would leave the file unchanged,
        // and the list of changed lines would be empty.
        const QByteArray value = key == "level" ? "5" : key == "element" ? "ELEMENT_WATER" : "97";
        // Each case starts again from a file of its own over the last case's copy.
        editor.save({{key, value}}, workFolder(), true);
        const QByteArray saved = work.read(runic + "RuneOfTest.(Spell).xdb");
        // Exactly one line may differ: for gold that is 8 + 48 = 56.
        EXPECT_EQ(changedLines(original, saved), QList<int>{8 + offset});
        EXPECT_EQ(linegrammar::value(linesOf(saved).value(8 + offset)), value);
    }
}

TEST_F(RuneEditorTest, TheNameDropsTheRuneEndingAndTheSaveKeepsTheExactFileName)
{
    const struct {
        const char* file;
        const char* name;
    } cases[] = {
        {"RuneOfCharge.(Spell).xdb", "RuneOfCharge"},
        {"Odd.xdb", "Odd"},
        {"Rune (copy).(Spell).xdb", "Rune (copy)"},
    };
    // These saves pass no overwriting flag; the three file names differ, so none meets an earlier
    // copy.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        RuneEditor editor;
        editor.load(write(joined(rune(logBlock(3))), c.file));
        EXPECT_EQ(editor.name(), c.name);
        EXPECT_EQ(editor.save({{"gold", "9"}}, workFolder()), work.file(runic + c.file));
    }
    // The folder listing proves that the full file names were kept, even where the shown name is
    // shorter, and that no other file was left there.
    EXPECT_EQ(QDir(work.file(runic)).entryList(QDir::Files),
              (QStringList{"Odd.xdb", "Rune (copy).(Spell).xdb", "RuneOfCharge.(Spell).xdb"}));
    // An editor that has loaded nothing has no file name to save under, so even asking for the
    // destination throws.
    EXPECT_THROW(RuneEditor().destination(workFolder()), NothingWritten);
}

TEST_F(RuneEditorTest, OtherLayoutsChangeTheRightLinesOrAreRefusedNamingTheLine)
{
    QList<QByteArray> extraInDamage = rune(logBlock(3));
    // With the level line at 12 the damage block begins at 17, so index 20 is inside its first
    // item. The lines from there on move down by one, and wood is found at 55 instead of 54.
    extraInDamage.insert(20, "\t\t<!-- made by a mod tool -->");
    QList<QByteArray> selfClosingWood = rune(logBlock(2), "\t\t<Wood/>");
    QList<QByteArray> extraHeaderLine = rune(logBlock(3));
    // Moves the level line from 12 to 13, and every field with it.
    extraHeaderLine.insert(2, "\t<Comment>made elsewhere</Comment>");
    QList<QByteArray> noElement = rune(logBlock(3));
    // The last line closes the spell, so the one before it is the element line.
    noElement.removeAt(noElement.size() - 2);
    QList<QByteArray> twoLevels = rune({"\t<CombatLogTexts />"});
    // The header would put the level line at 8. After the insertion the two candidates lie at 5
    // and 9, so neither can be chosen by its place.
    twoLevels.insert(5, "\t<Level>1</Level>");

    const struct {
        const char* what;
        QList<QByteArray> file;
        const char* refusal; // nullptr: the wood and element lines change
    } cases[] = {
        {"a line more in the damage block", extraInDamage, nullptr},
        {"a self-closing wood line", selfClosingWood, nullptr},
        {"one more header line", extraHeaderLine, nullptr},
        {"no element line", noElement, "Element"},
        {"two level lines, neither where the layout has it", twoLevels, "Level"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the last case's copy, because the save below is not told to overwrite.
        QDir(work.file("GameMechanics")).removeRecursively();
        const QByteArray original = joined(c.file);
        RuneEditor editor;
        try {
            editor.load(write(original));
            editor.save({{"wood", "8"}, {"element", "ELEMENT_EARTH"}}, workFolder());
            // Reached when neither call threw, so a case that names a refusal fails here.
            ASSERT_EQ(c.refusal, nullptr);
            const QByteArray saved = work.read(runic + "RuneOfTest.(Spell).xdb");
            const QList<int> changed = changedLines(original, saved);
            // Must stop the test on failure, since the two indices are used right after.
            ASSERT_EQ(changed.size(), 2);
            // Checks the end of the line and leaves its indentation open; the self-closing form
            // has to become a full tag with the value.
            EXPECT_TRUE(linesOf(saved)[changed[0]].endsWith("<Wood>8</Wood>")) << linesOf(saved)[changed[0]].data();
            EXPECT_EQ(linesOf(saved)[changed[1]], "\t<Element>ELEMENT_EARTH</Element>");
        } catch (const KeldorianError& refusal) {
            // Reports the message when a layout that should be accepted was refused.
            ASSERT_NE(c.refusal, nullptr) << refusal.message().toStdString();
            EXPECT_TRUE(refusal.message().contains(c.refusal)) << refusal.message().toStdString();
            EXPECT_TRUE(refusal.message().contains("RuneOfTest")) << refusal.message().toStdString();
            // Shows that the refusal came from load and not from save: a refused file leaves a new
            // editor empty.
            EXPECT_FALSE(editor.isLoaded());
        }
    }
}

TEST(RuneKind, ListsTheRunicMagicFolderAndOpensAPlainFileName)
{
    Workspace state;
    state.programFolder = QStringLiteral(KELDORIAN_SAMPLE);
    const EditorKind& kind = editorKind("rune");
    EXPECT_TRUE(kind.list(state, {}).contains("RuneOfCharge.(Spell).xdb"));
    EXPECT_EQ(kind.open(state, "RuneOfCharge.(Spell).xdb")->value("level"), "1");
    // The kind takes a bare file name, and a folder in front of it is a usage error even if the
    // file exists.
    EXPECT_THROW(kind.open(state, "RunicMagic/RuneOfCharge.(Spell).xdb"), UsageError);
}
