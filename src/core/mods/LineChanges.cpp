#include "core/mods/LineChanges.h"

#include <algorithm>

namespace linechanges {
namespace {

// The lines of a file's bytes as the editors split them, taken from the front or from the back
// without a table of every line: CR LF, LF and a lone CR each end a line, and a break at the
// end opens no line of its own.
class LineCursor {
public:
    explicit LineCursor(QByteArrayView bytes) : bytes_(bytes), back_(bytes.size()) {}

    bool atEnd() const { return front_ >= back_; }
    // The lines taken from the front so far.
    qsizetype taken() const { return taken_; }

    QByteArrayView takeFront()
    {
        const char* data = bytes_.data();
        qsizetype end = front_;
        while (end < back_ && data[end] != '\n' && data[end] != '\r')
            ++end;
        const QByteArrayView line = bytes_.sliced(front_, end - front_);
        front_ = end;
        if (front_ < back_)
            front_ += data[front_] == '\r' && front_ + 1 < back_ && data[front_ + 1] == '\n' ? 2 : 1;
        ++taken_;
        return line;
    }

    QByteArrayView takeBack()
    {
        const char* data = bytes_.data();
        qsizetype end = back_;
        // Only the file's last line can lack a break; every other back edge follows one.
        if (end < bytes_.size() || data[end - 1] == '\n' || data[end - 1] == '\r')
            end -= end - 2 >= front_ && data[end - 1] == '\n' && data[end - 2] == '\r' ? 2 : 1;
        qsizetype start = end;
        while (start > front_ && data[start - 1] != '\n' && data[start - 1] != '\r')
            --start;
        back_ = start;
        return bytes_.sliced(start, end - start);
    }

private:
    QByteArrayView bytes_;
    qsizetype front_ = 0;
    qsizetype back_;
    qsizetype taken_ = 0;
};

// Both cursors' lines are taken from the front (from the back) while they are alike.
void takeCommonFront(LineCursor& a, LineCursor& b)
{
    while (!a.atEnd() && !b.atEnd()) {
        LineCursor nextA = a;
        LineCursor nextB = b;
        if (nextA.takeFront() != nextB.takeFront())
            return;
        a = nextA;
        b = nextB;
    }
}

void takeCommonBack(LineCursor& a, LineCursor& b)
{
    while (!a.atEnd() && !b.atEnd()) {
        LineCursor nextA = a;
        LineCursor nextB = b;
        if (nextA.takeBack() != nextB.takeBack())
            return;
        a = nextA;
        b = nextB;
    }
}

// The lines left between a cursor's two ends.
qsizetype lineCount(LineCursor cursor)
{
    qsizetype count = 0;
    for (; !cursor.atEnd(); ++count)
        cursor.takeFront();
    return count;
}

} // namespace

bool isBinary(const QByteArray& bytes)
{
    return bytes.contains('\0');
}

QList<LineChange> compare(const QByteArray& before, const QByteArray& after, qsizetype* more)
{
    LineCursor a(before);
    LineCursor b(after);
    takeCommonFront(a, b);
    takeCommonBack(a, b);
    const qsizetype head = a.taken();
    const qsizetype n = lineCount(a);
    const qsizetype m = lineCount(b);
    QList<LineChange> out;
    qsizetype left = 0;
    const auto removed = [&](qsizetype i, QByteArrayView line) {
        if (out.size() < maxLineChanges)
            out.append({int(head + i + 1), 0, line.toByteArray()});
        else
            ++left;
    };
    const auto added = [&](qsizetype j, QByteArrayView line) {
        if (out.size() < maxLineChanges)
            out.append({0, int(head + j + 1), line.toByteArray()});
        else
            ++left;
    };
    const auto done = [&] {
        if (more)
            *more = left;
        return out;
    };
    // A longest common subsequence of the lines between the common ends; a middle too large
    // for it is shown replaced whole, read from the cursors as it is shown.
    constexpr qsizetype maxCells = 4'000'000;
    if (n == 0 || m == 0 || (n + 1) * (m + 1) > maxCells) {
        for (qsizetype i = 0; i < n; ++i)
            removed(i, a.takeFront());
        for (qsizetype j = 0; j < m; ++j)
            added(j, b.takeFront());
        return done();
    }
    // Each line of the middle a number: a line is compared once, however often the
    // comparison meets it.
    QList<QByteArrayView> removedLines;
    QList<QByteArrayView> addedLines;
    while (!a.atEnd())
        removedLines << a.takeFront();
    while (!b.atEnd())
        addedLines << b.takeFront();
    QHash<QByteArrayView, int> numbers;
    const auto numbered = [&numbers](const QList<QByteArrayView>& lines) {
        std::vector<int> out;
        out.reserve(size_t(lines.size()));
        for (const QByteArrayView line : lines) {
            auto found = numbers.constFind(line);
            if (found == numbers.cend())
                found = numbers.insert(line, int(numbers.size()));
            out.push_back(*found);
        }
        return out;
    };
    const std::vector<int> x = numbered(removedLines);
    const std::vector<int> y = numbered(addedLines);
    std::vector<int> common(static_cast<size_t>((n + 1) * (m + 1)), 0);
    const auto at = [&](qsizetype i, qsizetype j) -> int& { return common[static_cast<size_t>(i * (m + 1) + j)]; };
    for (qsizetype i = n - 1; i >= 0; --i) {
        for (qsizetype j = m - 1; j >= 0; --j)
            at(i, j) = x[size_t(i)] == y[size_t(j)] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    }
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && x[size_t(i)] == y[size_t(j)]) {
            ++i;
            ++j;
        } else if (i < n && (j == m || at(i + 1, j) >= at(i, j + 1))) {
            removed(i, removedLines[i]); // a replaced line shows what it was first
            ++i;
        } else {
            added(j, addedLines[j]);
            ++j;
        }
    }
    return done();
}

} // namespace linechanges
