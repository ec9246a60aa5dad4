#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <initializer_list>

class BlockList;
class LineDocument;

// The structure of a hero file beyond its fields: how its lines are found, and its three
// lists (skills with their masteries, perks, spells), each a block of <Item> entries.
namespace herofile {

// The first line from line 1 that begins with one of prefixes and holds tag; else the only
// line that holds tag; else -1. Never looks past the document's end.
int find(const LineDocument& doc, std::initializer_list<QByteArrayView> prefixes, QByteArrayView tag);
// The same, or an error naming the file and the first prefix when there is no such line.
int require(const LineDocument& doc, std::initializer_list<QByteArrayView> prefixes, QByteArrayView tag);

enum class List { Skills, Perks, Spells };
inline constexpr List lists[] = {List::Skills, List::Perks, List::Spells};
// The list's key among a hero's values ("skills", "perks", "spells").
QString listKey(List list);

// One entry of a list: a skill with its mastery, or a perk or spell (mastery empty).
struct Entry {
    QByteArray id;
    QByteArray mastery;
    bool operator==(const Entry&) const = default;
};

// The list's block, found by its prefix ("\t\t<skills" and so on); throws naming the file and
// the prefix when there is none, or naming the line when its entries are not whole.
BlockList open(const LineDocument& doc, List list);
// Every entry of the list in file order, each checked: a skill entry holds a Mastery and a
// SkillID line and ends with "</Item>", a perk or spell entry is "<Item>ID</Item>". Throws
// naming the first line that is not so.
QList<Entry> read(const LineDocument& doc, List list);
// The lines of a new entry for block, indented one step deeper than the block's own line.
QList<QByteArray> entryLines(const LineDocument& doc, const BlockList& block, List list, const Entry& entry);
// Rewrites the skill and mastery of skill entry index in place.
void rewriteSkill(LineDocument& doc, int index, const Entry& entry);

} // namespace herofile
