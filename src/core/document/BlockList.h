#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

class LineDocument;

// A list element inside a file: "<Tag>", entries of a fixed number of lines each starting with
// "<Item", "</Tag>"; or its empty form "<Tag/>" or "<Tag />". Every insert and removal checks the
// lines it touches first, so a file laid out otherwise loses no line that is not the list's.
class BlockList {
public:
    // The list whose opening (or empty) line is `line`. Throws KeldorianError naming the line
    // when the line opens no such list or its entries do not fill it exactly.
    BlockList(const LineDocument& doc, int line, const QByteArray& tag, int linesPerEntry);

    int line() const { return open_; }
    bool isEmptyForm() const { return close_ < 0; }
    int count() const;
    // The first line of entry i.
    int entryLine(int i) const { return open_ + 1 + i * size_; }
    // The line after the list.
    int end() const { return close_ < 0 ? open_ + 1 : close_ + 1; }
    // Follows the list when delta lines were inserted (removed, when negative) before it.
    void shift(int delta)
    {
        open_ += delta;
        if (close_ >= 0)
            close_ += delta;
    }

    // Puts an entry's lines before entry i (count() appends), opening the empty form into a
    // block indented as its line was. Returns how many lines the document grew by.
    int insert(LineDocument& doc, int i, const QList<QByteArray>& entry);
    // Deletes entry i's lines; the last entry leaves the empty form behind. Returns how many
    // lines the document shrank by.
    int remove(LineDocument& doc, int i);
    // The same, but the last entry leaves emptyLine in place of the whole list, or, without
    // one, the opening and closing lines of a list with no entries.
    int remove(LineDocument& doc, int i, const std::optional<QByteArray>& emptyLine);

private:
    QByteArray tag_;
    QByteArray indent_;
    int size_;
    int open_;
    int close_ = -1;
};
