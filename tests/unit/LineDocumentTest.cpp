#include "core/Error.h"
#include "core/document/LineDocument.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

struct Parse {
    QByteArray bytes;
    QList<QByteArray> lines;
    bool finalBreak;
    QByteArray saved;
};

TEST(LineDocument, SplitsOnEveryLineBreakAndSavesWithCrLf)
{
    const Parse cases[] = {
        {"a\r\nb\r\n", {"a", "b"}, true, "a\r\nb\r\n"},
        {"a\nb", {"a", "b"}, false, "a\r\nb"},
        {"a\rb\r", {"a", "b"}, true, "a\r\nb\r\n"},
        {"a\r\n\r\nb\n", {"a", "", "b"}, true, "a\r\n\r\nb\r\n"},
        {"a\n\rb", {"a", "", "b"}, false, "a\r\n\r\nb"},
        {"", {}, false, ""},
        {"\r\n", {""}, true, "\r\n"},
        {"\xEF\xBB\xBF<?xml?>\n\t<A>\xC5\xBC</A>", {"\xEF\xBB\xBF<?xml?>", "\t<A>\xC5\xBC</A>"}, false,
         "\xEF\xBB\xBF<?xml?>\r\n\t<A>\xC5\xBC</A>"},
    };
    for (const Parse& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        const LineDocument doc = LineDocument::fromBytes(c.bytes);
        ASSERT_EQ(doc.count(), c.lines.size());
        for (int i = 0; i < doc.count(); ++i)
            EXPECT_EQ(doc.line(i), c.lines[i]) << "line " << i;
        EXPECT_EQ(doc.endsWithLineBreak(), c.finalBreak);
        EXPECT_EQ(doc.toBytes(), c.saved);
    }
}

TEST(LineDocument, ReadsTheTextBetweenTheFirstCloseAndTheNextOpenMarker)
{
    const LineDocument doc = LineDocument::fromBytes("<?xml?>\n"
                                                     "\t<Gold>1500</Gold>\n"
                                                     "\t<Empty></Empty>\n"
                                                     "\t<Pad>  7 </Pad>\n"
                                                     "\t<Ref href=\"/a.xdb#xpointer(/R)\">v&amp;w</Ref>\n");
    EXPECT_EQ(doc.readValue(1), "1500");
    EXPECT_EQ(doc.readValue(2), "");
    EXPECT_EQ(doc.readValue(3), "  7 ");
    EXPECT_EQ(doc.readValue(4), "v&amp;w");
}

TEST(LineDocument, RewritesOnlyTheValueAndKeepsHeadAndTail)
{
    LineDocument doc = LineDocument::fromBytes("x\n\t\t\t\t\t\t<SkillID>HERO_SKILL_LEADERSHIP</SkillID>\n"
                                               "\t<Empty></Empty>\n");
    doc.replaceValue(1, "HERO_SKILL_LUCK");
    doc.replaceValue(2, "<&>");
    EXPECT_EQ(doc.line(1), "\t\t\t\t\t\t<SkillID>HERO_SKILL_LUCK</SkillID>");
    EXPECT_EQ(doc.line(2), "\t<Empty><&></Empty>");
    EXPECT_EQ(doc.count(), 3);
}

TEST(LineDocument, RewritingTheLastLineWithoutBreakAddsOne)
{
    LineDocument doc = LineDocument::fromBytes("x\n<A>1</A>");
    doc.replaceValue(1, "2");
    EXPECT_EQ(doc.toBytes(), "x\r\n<A>2</A>\r\n");
}

TEST(LineDocument, LinesWithoutMarkersAreRefusedAndLeftAsTheyWere)
{
    LineDocument doc = LineDocument::fromBytes("<?xml?>\n\t<Tag/>\n\t<Open>text\n\t<A>1</A>\n", "/game/Thing.xdb");
    const QByteArray before = doc.toBytes();
    for (int n : {1, 2, 4, 99, -1}) {
        EXPECT_THROW(doc.replaceValue(n, "9"), KeldorianError) << n;
        EXPECT_EQ(doc.toBytes(), before);
    }
    EXPECT_THROW(doc.readValue(1), KeldorianError);
    EXPECT_THROW(doc.readValue(7), KeldorianError);
    try {
        doc.readValue(1);
        FAIL() << "a line without a value was read";
    } catch (const KeldorianError& e) {
        // The message names the file and the line as a person counts them.
        EXPECT_TRUE(e.message().contains("Thing.xdb")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(" 2")) << e.message().toStdString();
    }
}

TEST(LineDocument, FindLineStartsAtLineOneAndStopsAtTheEnd)
{
    const LineDocument doc = LineDocument::fromBytes("\t<SpellPoints>\n\t<spellpoints>1</spellpoints>\n"
                                                     "\t<SpellPoints>2</SpellPoints>\n");
    EXPECT_EQ(doc.findLine("\t<SpellPoints>"), 2);
    EXPECT_EQ(doc.findLine("\t<Missing>"), -1);
    EXPECT_EQ(doc.findLine("\t<SpellPoints>", 3), -1);
}

TEST(LineDocument, LineOperationsFollowTheirEdges)
{
    LineDocument empty;
    empty.setLine(0, "PL");
    EXPECT_EQ(empty.toBytes(), "PL");

    LineDocument doc = LineDocument::fromBytes("a\nb");
    doc.setLine(5, "ignored");
    EXPECT_EQ(doc.count(), 2);
    EXPECT_EQ(doc.line(5), "");
    doc.insertLines(1, {"x", "y"});
    EXPECT_EQ(doc.toBytes(), "a\r\nx\r\ny\r\nb");
    doc.insertLine(doc.count(), "z");
    EXPECT_EQ(doc.toBytes(), "a\r\nx\r\ny\r\nb\r\nz\r\n");
    doc.removeLine(1);
    doc.removeLine(99);
    EXPECT_EQ(doc.toBytes(), "a\r\ny\r\nb\r\nz\r\n");
}

TEST(LineDocument, SavesWholeFilesAndFailsWithoutTouchingTheOldOne)
{
    TempFolder dir;
    LineDocument doc = LineDocument::fromBytes("\xEF\xBB\xBFone\ntwo\n");
    doc.save(dir.file("out.xdb"));
    EXPECT_EQ(dir.read("out.xdb"), "\xEF\xBB\xBFone\r\ntwo\r\n");
    doc.save(dir.file("out.xdb"));
    EXPECT_EQ(dir.read("out.xdb"), "\xEF\xBB\xBFone\r\ntwo\r\n");

    EXPECT_THROW(doc.save(dir.file("missing/folder/out.xdb")), KeldorianError);
    EXPECT_FALSE(dir.exists("missing"));
    EXPECT_THROW(LineDocument::load(dir.file("nothing.xdb")), KeldorianError);
    EXPECT_THROW(LineDocument::load(QString()), KeldorianError);
    EXPECT_EQ(LineDocument::load(dir.file("out.xdb")).line(1), "two");
}

} // namespace
