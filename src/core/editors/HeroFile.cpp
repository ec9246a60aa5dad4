/*
 * Finds and checks the three lists of a hero file and builds or rewrites their entries. open()
 * joins a list's Shape with the line that require() finds, and read() and rewriteSkill() go
 * through the resulting block. Nothing is kept between calls: line numbers are worked out anew
 * from the document passed in. Entries that do not have the expected form end in an error at their
 * line, before any line is changed.
 */
#include "core/editors/HeroFile.h"

#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/document/BlockList.h"
#include "core/document/LineDocument.h"
#include "core/document/LineGrammar.h"
#include "core/editors/FieldTable.h"


namespace herofile {
namespace {

struct Shape {
    const char* prefix;
    const char* tag;
    // Tells BlockList how far apart entries are: 4 for a skill, which spans <Item>, two value
    // lines and </Item>, and 1 for a perk or spell.
    int linesPerEntry;
};

Shape shapeOf(List list)
{
    switch (list) {
    case List::Skills:
        return {"\t\t<skills", "skills", 4};
    case List::Perks:
        return {"\t\t<perkIDs", "perkIDs", 1};
    case List::Spells:
        return {"\t\t<spellIDs", "spellIDs", 1};
    }
    return {};
}

QByteArray indentOf(const QByteArray& line)
{
    qsizetype i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    return line.left(i);
}

// The value of the line when it holds tag and gives one.
std::optional<QByteArray> valueOf(const QByteArray& line, QByteArrayView tag)
{
    // Testing the tag first keeps another tag's value from being taken for this one.
    return linegrammar::holdsTag(line, tag) ? linegrammar::value(line) : std::nullopt;
}

// The lines of skill entry index that hold its mastery and its skill, in either order.
std::pair<int, int> skillLines(const LineDocument& doc, const BlockList& block, int index)
{
    const int item = block.entryLine(index);
    // Only the first line is looked at to choose the order. If it is not a Mastery line, it is
    // taken for the SkillID, and the checks below refuse the entry when that guess does not hold.
    const bool masteryFirst = linegrammar::holdsTag(doc.line(item + 1), "Mastery");
    const int mastery = masteryFirst ? item + 1 : item + 2;
    const int skill = masteryFirst ? item + 2 : item + 1;
    if (!valueOf(doc.line(mastery), "Mastery"))
        doc.failAt(mastery, QStringLiteral("<Mastery>…</Mastery>"));
    if (!valueOf(doc.line(skill), "SkillID"))
        doc.failAt(skill, QStringLiteral("<SkillID>…</SkillID>"));
    if (doc.line(item + 3).trimmed() != "</Item>")
        doc.failAt(item + 3, QStringLiteral("</Item>"));
    // On return both lines are known to give a value, which read() relies on.
    return {mastery, skill};
}

} // namespace

QString listKey(List list)
{
    switch (list) {
    case List::Skills:
        return QStringLiteral("skills");
    case List::Perks:
        return QStringLiteral("perks");
    case List::Spells:
        return QStringLiteral("spells");
    }
    return {};
}

int find(const LineDocument& doc, std::initializer_list<QByteArrayView> prefixes, QByteArrayView tag)
{
    for (int i = 1; i < doc.count(); ++i) {
        const QByteArrayView line = doc.lineView(i);
        for (const QByteArrayView prefix : prefixes) {
            // Prefixes carry no closing bracket, so that "\t\t<perkIDs" fits both an open list and
            // "<perkIDs />"; the tag has to match as well.
            if (line.startsWith(prefix) && linegrammar::holdsTag(line, tag))
                return i;
        }
    }
    // Reached only when no prefix fits, as in a file indented differently. Requiring a single such
    // line avoids picking one of several at random.
    return fields::onlyLineHolding(doc, tag, 1, doc.count() - 1);
}

int require(const LineDocument& doc, std::initializer_list<QByteArrayView> prefixes, QByteArrayView tag)
{
    const int line = find(doc, prefixes, tag);
    if (line >= 0)
        return line;
    // Tabs are shown as a visible "\t", since a raw tab in the message would look like plain
    // space. Only the first prefix is named, so callers put the usual form first.
    const QString prefix = QString::fromUtf8(*prefixes.begin()).replace('\t', QStringLiteral("\\t"));
    throw KeldorianError(text::pick(QStringLiteral("%1: nie ma wiersza zaczynającego się od \"%2\". Bohater nie "
                                                   "został wczytany."),
                                    QStringLiteral("%1: there is no line beginning with \"%2\". The hero was not "
                                                   "loaded."))
                             .arg(doc.shownName(), prefix));
}

BlockList open(const LineDocument& doc, List list)
{
    const Shape shape = shapeOf(list);
    const int line = require(doc, {shape.prefix}, shape.tag);
    return BlockList(doc, line, shape.tag, shape.linesPerEntry);
}

QList<Entry> read(const LineDocument& doc, List list)
{
    const BlockList block = open(doc, list);
    QList<Entry> entries;
    for (int i = 0; i < block.count(); ++i) {
        if (list == List::Skills) {
            const auto [mastery, skill] = skillLines(doc, block, i);
            // The order turns round here: Entry holds the skill first, while skillLines() gives
            // the mastery line first. Both optionals can be dereferenced because skillLines() has
            // checked them.
            entries.append({*linegrammar::value(doc.line(skill)), *linegrammar::value(doc.line(mastery))});
            continue;
        }
        const int line = block.entryLine(i);
        const std::optional<QByteArray> id = valueOf(doc.line(line), "Item");
        // The closing tag must be on the same line, as a perk or spell entry counts as one line.
        if (!id || !doc.line(line).trimmed().endsWith("</Item>"))
            doc.failAt(line, QStringLiteral("<Item>…</Item>"));
        entries.append({*id, {}});
    }
    return entries;
}

QList<QByteArray> entryLines(const LineDocument& doc, const BlockList& block, List list, const Entry& entry)
{
    // The indent is copied from the list's own line, so a block at two tabs gets <Item> at three
    // and <Mastery> at four, and a file indented otherwise keeps its style.
    const QByteArray indent = indentOf(doc.line(block.line())) + '\t';
    if (list != List::Skills)
        return {indent + "<Item>" + entry.id + "</Item>"};
    return {
        indent + "<Item>",
        indent + "\t<Mastery>" + entry.mastery + "</Mastery>",
        indent + "\t<SkillID>" + entry.id + "</SkillID>",
        indent + "</Item>",
    };
}

void rewriteSkill(LineDocument& doc, int index, const Entry& entry)
{
    const BlockList block = open(doc, List::Skills);
    // An index outside 0 to count() - 1 stops here, before skillLines() reads lines that belong to
    // no entry.
    if (index < 0 || index >= block.count())
        doc.failAt(block.entryLine(index), QStringLiteral("<Item>"));
    const auto [mastery, skill] = skillLines(doc, block, index);
    // Both new lines are made before either is set, so a failure in the second does not leave the
    // entry half rewritten. The number of lines stays the same, and so do the positions of all
    // blocks.
    const std::optional<QByteArray> masteryLine = linegrammar::rewrite(doc.line(mastery), "Mastery", entry.mastery);
    const std::optional<QByteArray> skillLine = linegrammar::rewrite(doc.line(skill), "SkillID", entry.id);
    if (!masteryLine)
        doc.failAt(mastery, QStringLiteral("<Mastery>…</Mastery>"));
    if (!skillLine)
        doc.failAt(skill, QStringLiteral("<SkillID>…</SkillID>"));
    doc.setLine(mastery, *masteryLine);
    doc.setLine(skill, *skillLine);
}

} // namespace herofile
