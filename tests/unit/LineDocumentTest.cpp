/*
 * Checks how a game file is held as lines, edited by zero-based index and written back with CR LF
 * breaks. Bytes enter through fromBytes or load, pass through the line edits, and leave through
 * toBytes, writeTo or save, which have to agree on the result. The linegrammar tests need no
 * document: they read and rewrite the value inside a single line. A seeded random test compares
 * long runs of edits with a simple list model, and the remaining tests cover sharing between
 * copies, failure messages and files that must not be loaded.
 */
#include "core/base/Error.h"
#include "core/document/LineDocument.h"
#include "core/document/LineGrammar.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <random>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

// One input with what it must parse to. The final break is kept apart from the lines because the
// lines alone cannot tell "a\nb" from "a\nb\n"; both give a and b.
struct Parse {
    QByteArray bytes;
    QList<QByteArray> lines;
    bool finalBreak;
    QByteArray saved;
};

TEST(LineDocument, SplitsOnEveryLineBreakAndSavesWithCrLf)
{
    // Only CR followed by LF counts as one break, so "\n\r" is two and leaves an empty line
    // between them. No bytes at all give no lines, whereas a lone break gives one empty line. A
    // byte order mark stays part of the first line and is saved with it.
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
        // An assertion rather than an expectation, since the loop below indexes the expected lines
        // by the document's count.
        ASSERT_EQ(doc.count(), c.lines.size());
        for (int i = 0; i < doc.count(); ++i)
            EXPECT_EQ(doc.line(i), c.lines[i]) << "line " << i;
        EXPECT_EQ(doc.endsWithLineBreak(), c.finalBreak);
        EXPECT_EQ(doc.toBytes(), c.saved);
    }
}

TEST(LineGrammar, ReadsTheTextBetweenTheFirstCloseAndTheNextOpenMarker)
{
    // The text comes back raw: spaces are kept and entities such as &amp; are not decoded.
    EXPECT_EQ(linegrammar::value("\t<Gold>1500</Gold>"), "1500");
    EXPECT_EQ(linegrammar::value("\t<Empty></Empty>"), "");
    EXPECT_EQ(linegrammar::value("\t<Pad>  7 </Pad>"), "  7 ");
    EXPECT_EQ(linegrammar::value("\t<Ref href=\"/a.xdb#xpointer(/R)\">v&amp;w</Ref>"), "v&amp;w");
    EXPECT_EQ(linegrammar::value("\t<Tag/>"), "");
}

TEST(LineGrammar, RewritesOnlyTheValueAndKeepsHeadAndTail)
{
    EXPECT_EQ(linegrammar::rewrite("\t\t\t\t\t\t<SkillID>HERO_SKILL_LEADERSHIP</SkillID>", "SkillID", "HERO_SKILL_LUCK"),
              "\t\t\t\t\t\t<SkillID>HERO_SKILL_LUCK</SkillID>");
    // The value goes in exactly as given, without escaping, so a caller that needs valid XML has
    // to escape it first.
    EXPECT_EQ(linegrammar::rewrite("\t<Empty></Empty>", "Empty", "<&>"), "\t<Empty><&></Empty>");
    // A self-closing element opens for a value and stays as it is for none.
    EXPECT_EQ(linegrammar::rewrite("\t<Tag/>", "Tag", "9"), "\t<Tag>9</Tag>");
    EXPECT_EQ(linegrammar::rewrite("\t<Tag/>", "Tag", ""), "\t<Tag/>");
}

TEST(LineGrammar, LinesWithoutMarkersGiveNoValueAndTakeNone)
{
    // What is tested is whether the optional holds anything, so an empty value returned for such a
    // line would fail too.
    for (const char* line : {"\t<Open>text", "plain", "", "\t</Close"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(linegrammar::value(line));
        EXPECT_FALSE(linegrammar::rewrite(line, "Open", "9"));
    }
}

TEST(LineGrammar, TellsTheTagALineHolds)
{
    // The line has to open the element but need not end it, as with an item whose content follows
    // on later lines.
    EXPECT_TRUE(linegrammar::holdsTag("\t\t<Item>", "Item"));
    EXPECT_TRUE(linegrammar::holdsTag("<Item/>", "Item"));
    EXPECT_TRUE(linegrammar::holdsTag(" <Item href=\"\"/>", "Item"));
    EXPECT_FALSE(linegrammar::holdsTag("<Items>", "Item"));
    EXPECT_FALSE(linegrammar::holdsTag("</Item>", "Item"));
    EXPECT_FALSE(linegrammar::holdsTag("<Item", "Item"));
}

TEST(LineDocument, FailingAtALineNamesTheFileAndTheLineAsAPersonCountsThem)
{
    const LineDocument doc = LineDocument::fromBytes("<?xml?>\n\t<Tag/>\n", "/game/Thing.xdb");
    // The document has two lines, so index 1 is the last and must be reported as 2. The indexes 7
    // and -1 lie outside it, and failing there must still throw and name the file.
    for (int n : {1, 7, -1}) {
        try {
            doc.failAt(n, "a value");
            FAIL() << "failAt returned";
        } catch (const KeldorianError& e) {
            EXPECT_TRUE(e.message().contains("Thing.xdb")) << e.message().toStdString();
            if (n == 1) {
                EXPECT_TRUE(e.message().contains(" 2")) << e.message().toStdString();
            }
        }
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
    // The last line had no break of its own. Appending after it adds the break that separates the
    // two, and the new last line ends with one as well.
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
    // Saving again replaces an existing file and gives the same bytes, so the document stays
    // usable after a save.
    doc.save(dir.file("out.xdb"));
    EXPECT_EQ(dir.read("out.xdb"), "\xEF\xBB\xBFone\r\ntwo\r\n");

    // A missing parent folder is an error; saving does not create it.
    EXPECT_THROW(doc.save(dir.file("missing/folder/out.xdb")), KeldorianError);
    EXPECT_FALSE(dir.exists("missing"));
    EXPECT_THROW(LineDocument::load(dir.file("nothing.xdb")), KeldorianError);
    EXPECT_THROW(LineDocument::load(QString()), KeldorianError);
    EXPECT_EQ(LineDocument::load(dir.file("out.xdb")).line(1), "two");
}

// The document as a plain list of lines, the way the editors see it.
struct PlainLines {
    QList<QByteArray> lines;
    // Must be false while there are no lines, or saved() would give a lone break for an empty
    // document.
    bool finalBreak = false;

    // Joining puts breaks between lines only, so the one after the last line is added separately.
    QByteArray saved() const { return lines.join("\r\n") + (finalBreak ? "\r\n" : ""); }
};

TEST(LineDocument, EditsOnALoadedFileReadLikeAPlainListOfLines)
{
    // Mixes all three kinds of break and holds an empty line, so edits meet lines whose stored
    // breaks differ from the CR LF they are saved with.
    const QByteArray bytes = "\xEF\xBB\xBF<?xml?>\r\n<A>\n\t<B>1</B>\r\t<C>2</C>\r\n\r\n\t<D/>\n</A>";
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        // The standard fixes this generator's sequence, and the remainder is taken directly, so a
        // failing seed repeats the same edits on every platform.
        std::mt19937 random(seed);
        const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        LineDocument doc = LineDocument::fromBytes(bytes);
        PlainLines model{{"\xEF\xBB\xBF<?xml?>", "<A>", "\t<B>1</B>", "\t<C>2</C>", "", "\t<D/>", "</A>"}, false};
        for (int step = 0; step < 30; ++step) {
            const int n = static_cast<int>(model.lines.size());
            const QByteArray text = "line " + QByteArray::number(seed) + "." + QByteArray::number(step);
            switch (below(4)) {
            case 0: {
                // Ranges from -1 to the line count, so both ends fall just outside: with 7 lines,
                // below(9) - 1 gives -1 to 7. Such an index changes nothing unless the document is
                // empty, where 0 creates the line.
                const int i = below(n + 2) - 1;
                doc.setLine(i, text);
                if (i >= 0 && i < n)
                    model.lines[i] = text;
                else if (n == 0 && i == 0)
                    model.lines.append(text);
                break;
            }
            case 1: {
                const int i = below(n + 1);
                const QList<QByteArray> added{text, text + "b"};
                const int taken = 1 + below(2);
                doc.insertLines(i, added.first(taken));
                // Inserting at the end leaves the text with a final break, except in an empty
                // document, where the first lines get none.
                if (i == n && n > 0)
                    model.finalBreak = true;
                for (int k = 0; k < taken; ++k)
                    model.lines.insert(i + k, added[k]);
                break;
            }
            // Two of the four draws land here, which offsets insertions that add one or two lines
            // at a time. The index may equal the count, and then nothing is removed.
            default: {
                const int i = below(n + 1);
                doc.removeLine(i);
                if (i < n) {
                    model.lines.removeAt(i);
                    // The line before keeps its own break, which now ends the text: "a\r\nb"
                    // without b is "a\r\n".
                    if (i == n - 1 && n > 1)
                        model.finalBreak = true;
                    if (model.lines.isEmpty())
                        model.finalBreak = false;
                }
            }
            }
            // The first difference ends the test, because every later step would build on it;
            // matching counts also keep the indexing below in range.
            ASSERT_EQ(doc.count(), model.lines.size()) << "step " << step;
            for (int i = 0; i < doc.count(); ++i) {
                ASSERT_EQ(doc.line(i), model.lines[i]) << "step " << step << ", line " << i;
                ASSERT_EQ(doc.lineView(i), model.lines[i]) << "step " << step << ", line " << i;
            }
            ASSERT_EQ(doc.endsWithLineBreak(), model.finalBreak) << "step " << step;
            ASSERT_EQ(doc.toBytes(), model.saved()) << "step " << step;
        }
    }
}

TEST(LineDocument, CopiesReadTheSameBytesAndKeepTheirEditsApart)
{
    const QByteArray bytes = "<?xml?>\r\n<A>\r\n\t<B>1</B>\r\n\t<C>2</C>\r\n</A>\r\n";
    const LineDocument original = LineDocument::fromBytes(bytes);
    LineDocument copy = original;
    copy.setLine(2, "\t<B>7</B>");
    copy.insertLine(0, "first");
    // The line inserted at 0 has moved the C element from index 3 to 4, so that is the line
    // removed.
    copy.removeLine(4);

    EXPECT_EQ(original.toBytes(), bytes);
    EXPECT_EQ(copy.toBytes(), "first\r\n<?xml?>\r\n<A>\r\n\t<B>7</B>\r\n</A>\r\n");
    // Lines left alone are read where the loaded bytes lie, not copied.
    EXPECT_EQ(copy.lineView(1).data(), original.lineView(0).data());
    // One line was added before this one and one removed, so the closing tag is at index 4 in both
    // documents.
    EXPECT_EQ(copy.lineView(4).data(), original.lineView(4).data());

    // A copy of an edited document must keep its edits apart too, including a change to a line
    // that was itself added by an edit.
    LineDocument again = copy;
    again.setLine(0, "changed");
    EXPECT_EQ(copy.line(0), "first");
    EXPECT_EQ(again.line(3), "\t<B>7</B>");
}

TEST(LineDocument, HandsOutFileLinesEndingInCrLfAsOnePiece)
{
    struct Case {
        QByteArray bytes;
        int rewritten; // -1: none
        int maxPieces;
    };
    const Case cases[] = {
        {"a\r\nb\r\nc\r\nd", -1, 1},
        {"a\r\nb\r\nc\r\nd\r\n", 1, 4},
        {"a\nb\nc\n", -1, 6},
        {"a\rb\r\nc", 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        LineDocument doc = LineDocument::fromBytes(c.bytes);
        if (c.rewritten >= 0)
            doc.setLine(c.rewritten, "<X>");
        QByteArray joined;
        int pieces = 0;
        doc.writeTo([&](QByteArrayView piece) {
            EXPECT_FALSE(piece.isEmpty());
            joined += piece;
            ++pieces;
        });
        EXPECT_EQ(joined, doc.toBytes());
        EXPECT_LE(pieces, c.maxPieces);
    }
}

TEST(LineDocument, LoadsOnlyRegularFilesOfAGameFileSize)
{
    TempFolder dir;
    struct Case {
        const char* name;
        // Creates the entry at the path and tells whether that worked.
        std::function<bool(const QString& path)> make;
        const char* says;
    };
    const Case cases[] = {
        {"folder.xdb", [](const QString& path) { return QDir().mkpath(path); }, ""},
        {"huge.xdb",
         [](const QString& path) {
             // Sparse: takes no room, yet is larger than any game file.
             QFile file(path);
             // One megabyte above the limit that the message must name.
             return file.open(QIODevice::WriteOnly) && file.resize(65 * 1024 * 1024);
         },
         "64 MB"},
#ifndef Q_OS_WIN
        // Opening a pipe with no writer would wait forever.
        {"pipe.xdb", [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }, ""},
        // Reading a device that never ends would fill the memory.
        {"zero.xdb", [](const QString& path) { return QFile::link(QStringLiteral("/dev/zero"), path); }, ""},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.file(QString::fromLatin1(c.name));
        // If the entry were not there, loading would fail because it is missing, and the case
        // would pass without testing its kind of file.
        ASSERT_TRUE(c.make(path));
        try {
            LineDocument::load(path);
            ADD_FAILURE() << "loaded";
        } catch (const KeldorianError& e) {
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(path))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.says))) << e.message().toStdString();
        }
    }
}

} // namespace
