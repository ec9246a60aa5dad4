// Files laid out otherwise than the editors expect: each either has exactly the right lines
// rewritten or is refused with a message naming the line; no value ever lands in another element.

#include "core/base/Error.h"
#include "core/document/LineGrammar.h"
#include "core/editors/ArtifactEditor.h"
#include "core/editors/CreatureEditor.h"
#include "core/editors/FieldTable.h"
#include "support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

QByteArray artifact(const QByteArray& header = {}, const QByteArray& price = "\t<CostOfGold>100</CostOfGold>")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + header + "<ArtifactShared>\r\n"
           "\t<NameFileRef href=\"/Text/Name.txt\"/>\r\n"
           "\t<DescriptionFileRef href=\"/Text/Description.txt\"/>\r\n"
           "\t<Icon href=\"/Icons/Thing.xdb#xpointer(/Texture)\"/>\r\n"
           "\t<Type>ARTF_CLASS_MINOR</Type>\r\n"
           "\t<Slot>HEAD</Slot>\r\n"
           "\t<Model href=\"/Models/Thing.xdb#xpointer(/Model)\"/>\r\n"
           "\t<ArtifactSet/>\r\n" + price + "\r\n"
           "\t<AIValue>50</AIValue>\r\n"
           "\t<CanBeGeneratedToSell>true</CanBeGeneratedToSell>\r\n"
           "</ArtifactShared>\r\n";
}

// Source files go into program and saved ones into work, so a check on work sees only what an
// editor wrote. GoogleTest builds the fixture anew for each test, which leaves both folders empty
// at its start.
class LayoutSafety : public testing::Test {
protected:
    TempFolder program;
    TempFolder work;
    QString workFolder() const { return work.path() + '/'; }
};

} // namespace

// The name must match whole and stand in an opening tag that is closed on the line: GoldCost only
// begins with Gold, the commented tag does not start the line, and "<Gold" never reaches its
// closing bracket.
TEST(FieldLines, HoldTagOnlyForThatElement)
{
    const struct {
        const char* line;
        bool holds;
    } cases[] = {
        {"\t<Gold>5</Gold>", true},     {"  <Gold attr=\"x\">5</Gold>", true}, {"<Gold/>", true},
        {"\t\t<Gold />", true},         {"\t<GoldCost>5</GoldCost>", false},   {"\tGold", false},
        {"\t<!-- <Gold> -->", false},   {"<Gold", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(linegrammar::holdsTag(c.line, "Gold"), c.holds) << c.line;
}

TEST(FieldLines, SelfClosingElementsReadEmptyAndOpenForAValue)
{
    // The result is an optional: a self-closing element gives a present but empty value, while a
    // line with no marker after its text gives nullopt.
    EXPECT_EQ(linegrammar::value("\t<Wood/>"), QByteArray());
    EXPECT_EQ(linegrammar::value("\t<Wood />"), QByteArray());
    EXPECT_EQ(linegrammar::value("\t<Wood>3</Wood>"), QByteArray("3"));
    EXPECT_EQ(linegrammar::value("\t<Wood>3"), std::nullopt);
    EXPECT_EQ(linegrammar::rewrite("\t\t<Wood />", "Wood", "7"), QByteArray("\t\t<Wood>7</Wood>"));
    EXPECT_EQ(linegrammar::rewrite("\t\t<Wood />", "Wood", ""), QByteArray("\t\t<Wood />"));
    // Reading needs only some next marker, so this line would read as 3; rewriting needs the
    // element's own closing tag and refuses.
    EXPECT_EQ(linegrammar::rewrite("\t<Wood>3<!-- x -->", "Wood", "4"), std::nullopt);
}

TEST_F(LayoutSafety, EveryLayoutEndsInTheRightLinesOrARefusalNamingTheLine)
{
    // Each case asks for a price of 7. An extra header line or a self-closing tag can still be
    // resolved to one price line, so the file is rewritten there and nowhere else. With no
    // CostOfGold line, or with two to choose from, the message names the tag; a line found but not
    // rewritable is named by its number, index 9 being told as 10.
    const struct {
        const char* what;
        QByteArray file;
        QByteArray expected; // empty: refused
        const char* refusal; // a part of the message
    } cases[] = {
        {"one extra header line", artifact("<!-- made elsewhere -->\r\n"),
         artifact("<!-- made elsewhere -->\r\n", "\t<CostOfGold>7</CostOfGold>"), nullptr},
        {"a self-closing price", artifact({}, "\t<CostOfGold />"), artifact({}, "\t<CostOfGold>7</CostOfGold>"),
         nullptr},
        {"the price line missing", artifact({}, "\t<Price>100</Price>"), {}, "CostOfGold"},
        {"a price line that cannot take a value", artifact({}, "\t<CostOfGold>100<!-- x -->"), {}, "wiersz 10"},
        {"two price lines and a shifted header", artifact("<X/>\r\n", "\t<CostOfGold>1</CostOfGold>\r\n\t<CostOfGold>2</CostOfGold>"),
         {}, "CostOfGold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        program.write("Thing.xdb", c.file);
        // Output of the case before would otherwise satisfy or break the existence check below.
        QDir(work.file("GameMechanics")).removeRecursively();
        ArtifactEditor editor;
        try {
            editor.load(program.file("Thing.xdb"));
            editor.save({{"price", "7"}}, workFolder());
            EXPECT_EQ(work.read("GameMechanics/Artifact/Thing.xdb"), c.expected);
        } catch (const KeldorianError& e) {
            // A refusal is right only for cases without expected bytes, so an unexpected throw
            // fails here with its message.
            EXPECT_TRUE(c.expected.isEmpty()) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.refusal)) << e.message().toStdString();
            EXPECT_FALSE(work.exists("GameMechanics/Artifact/Thing.xdb"));
        }
    }
}

TEST_F(LayoutSafety, AFieldThatReadsButCannotBeRewrittenStillShows)
{
    program.write("Thing.xdb", artifact({}, "\t<CostOfGold>100<!-- x -->"));
    ArtifactEditor editor;
    editor.load(program.file("Thing.xdb"));
    EXPECT_EQ(editor.value("price"), "100");
    // One field that cannot be rewritten refuses the whole save: ai-value comes first and is
    // valid, yet it still reads 50 afterwards.
    EXPECT_THROW(editor.save({{"ai-value", "1"}, {"price", "2"}}, workFolder()), KeldorianError);
    EXPECT_EQ(editor.value("ai-value"), "50");
}

TEST_F(LayoutSafety, ACreatureWithSelfClosingCostsTakesNewCosts)
{
    QByteArray creature = sampleFile("GameMechanics/Creature/Creatures/Haven/Peasant.xdb");
    // Without this line in the sample the replacement below would change nothing, and the test
    // would no longer cover a self-closing cost.
    ASSERT_TRUE(creature.contains("\t\t<Wood>0</Wood>"));
    creature.replace("\t\t<Wood>0</Wood>", "\t\t<Wood />");
    program.write("GameMechanics/Creature/Creatures/Haven/Peasant.xdb", creature);
    CreatureEditor editor;
    editor.load(program.file("GameMechanics/Creature/Creatures/Haven/Peasant.xdb"), CreatureEditor::havenRow);
    EXPECT_EQ(editor.value("wood"), "");
    editor.save({{"wood", "3"}, {"ore", "4"}}, workFolder());
    // The expected file is the input with two lines replaced, so a change to any other byte fails
    // the comparison.
    QByteArray expected = creature;
    expected.replace("\t\t<Wood />", "\t\t<Wood>3</Wood>");
    expected.replace("\t\t<Ore>0</Ore>", "\t\t<Ore>4</Ore>");
    EXPECT_EQ(work.read("GameMechanics/Creature/Creatures/Haven/Peasant.xdb"), expected);
}

TEST_F(LayoutSafety, AValueWithAControlCharacterOrForeignBytesIsRefusedNamingTheField)
{
    program.write("Thing.xdb", artifact());
    ArtifactEditor editor;
    editor.load(program.file("Thing.xdb"));
    // The explicit length keeps the zero byte inside the value, and the split literal stops the 2
    // from joining the octal escape. The last four are a C1 control in UTF-8, a byte that UTF-8
    // never uses, a sequence cut after its lead byte, and the replacement character, which is
    // valid UTF-8 but marks text already lost.
    const QByteArray refused[] = {QByteArray("1\0" "2", 3), "a\x1b[2Jb", "\x01", "del\x7f", "c1\xC2\x85",
                                  "bad\xFF", "cut\xC5", "stood for\xEF\xBF\xBD"};
    for (const QByteArray& value : refused) {
        SCOPED_TRACE(value.toHex().toStdString());
        try {
            editor.save({{"ai-value", value}}, workFolder());
            ADD_FAILURE() << "saved";
        } catch (const UsageError& e) {
            EXPECT_TRUE(e.message().contains("ai-value")) << e.message().toStdString();
        }
        EXPECT_EQ(editor.value("ai-value"), "50");
    }
    // Not even the output folder may appear, so the values are checked before anything is created
    // on disk.
    EXPECT_FALSE(work.exists("GameMechanics"));
    // A tab and any other text stay values like others where a field takes text.
    EXPECT_NO_THROW(fields::checkSafe(textField("note", "Note", atLine(2)), "a\tb \xC5\xBC\xC3\xB3\xC5\x82w"));
}
