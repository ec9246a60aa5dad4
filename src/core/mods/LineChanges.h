#pragma once

#include <QByteArray>
#include <QList>

// One line of a line difference; a line the source has and the other lacks has before 0.
struct LineChange {
    int before = 0; // 1-based line in the file compared against, 0 for an added line
    int after = 0;  // 1-based line in the source, 0 for a removed line
    QByteArray text;
};

namespace linechanges {

// The changed lines a line comparison lists of one file; any more are only counted.
inline constexpr qsizetype maxLineChanges = 10000;

// The lines of after that are not in before and those of before not in after, in file order,
// with lines split as the editors split them (CR LF, LF and a lone CR each end a line). At most
// maxLineChanges are listed; more, when given, is set to the number of those left out. Work and
// memory grow with the files' sizes, never with the product of their line counts.
QList<LineChange> compare(const QByteArray& before, const QByteArray& after, qsizetype* more = nullptr);
// Whether bytes hold a NUL, as no text the editors compare line by line does.
bool isBinary(const QByteArray& bytes);

} // namespace linechanges
