#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>

#include <optional>

// How a hero looks and moves on the map: three tables whose rows stand for whole lines of a
// hero file. A look is five lines (model, animation set, arena and adventure character,
// combat visual), a stand the selection line, a trail the trace line. The lines are not
// rewritten by value: a chosen row replaces them whole.
namespace herolooks {

// The three groups, each with its rows' captions, the name a script gives a row and the
// six-character key the load looks for in the group's line.
enum class Group { Look, Stand, Trail };
inline constexpr int groupCount = 3;
inline constexpr Group groups[groupCount] = {Group::Look, Group::Stand, Group::Trail};

// The key a group's value has among the hero's values and the action that sets it: "look",
// "stand", "trail".
QString key(Group group);
int rowCount(Group group);
QStringList captions(Group group);
// Look: the character name ("Duncan"); stand: "Knight" ... "Collector", "None"; trail: the
// town ("Haven").
QStringList names(Group group);
std::optional<int> rowNamed(Group group, const QString& name);

// The stand row written as "<Selection/>": no stand.
inline constexpr int noStandRow = 8;

// The tags of the lines a group replaces, in order.
QList<QByteArray> tags(Group group);
// Row row's lines, in the order of tags().
QList<QByteArray> lines(Group group, int row);

// The row whose key comes first in line, scanning character positions 1 to 200 (1 to 199 for
// the stand); keys are compared case-sensitively, in table order, at each position.
std::optional<int> scan(Group group, QByteArrayView line);
// The row line stands for: its key, or for a stand line that refers to nothing
// ("<Selection/>"), no stand. Nothing when the line is none of the table's.
std::optional<int> recognise(Group group, QByteArrayView line);

} // namespace herolooks
