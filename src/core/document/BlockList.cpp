/*
 * Tracks where a list element lies in a document by the numbers of its opening and closing lines,
 * and edits its entries while keeping those numbers right. The constructor checks the layout, and
 * the later arithmetic relies on it: entries have size_ lines each and follow one another without
 * gaps. A close_ of -1 stands for the one-line empty form, and insert and remove switch between
 * the two forms.
 */
#include "core/document/BlockList.h"

#include "core/base/Error.h"
#include "core/document/LineDocument.h"
#include "core/document/LineGrammar.h"

BlockList::BlockList(const LineDocument& doc, int line, const QByteArray& tag, int linesPerEntry)
    : tag_(tag), size_(linesPerEntry), open_(line)
{
    const QByteArray text = doc.line(line);
    const QByteArray trimmed = text.trimmed();
    indent_ = text.left(text.indexOf('<'));
    if (line < 0 || line >= doc.count() || !linegrammar::holdsTag(text, tag)
        || (trimmed != '<' + tag + '>' && !trimmed.endsWith("/>")))
        doc.failAt(line, QStringLiteral("<%1> / <%1/>").arg(QString::fromUtf8(tag)));
    // close_ stays -1, so count() is 0 and the first insert opens the block.
    if (trimmed.endsWith("/>"))
        return;
    const QByteArray closing = "</" + tag + '>';
    for (int i = line + 1; i < doc.count() && close_ < 0; ++i) {
        if (doc.lineView(i).trimmed() == closing)
            close_ = i;
    }
    if (close_ < 0)
        doc.failAt(doc.count(), QString::fromUtf8(closing));
    if ((close_ - open_ - 1) % size_ != 0)
        doc.failAt(close_, QStringLiteral("%1 (%2)").arg(QString::fromUtf8(closing)).arg(size_));
    for (int i = 0; i < count(); ++i) {
        if (!linegrammar::holdsTag(doc.lineView(entryLine(i)), "Item"))
            doc.failAt(entryLine(i), QStringLiteral("<Item>"));
    }
}

int BlockList::count() const
{
    return close_ < 0 ? 0 : (close_ - open_ - 1) / size_;
}

int BlockList::insert(LineDocument& doc, int i, const QList<QByteArray>& entry)
{
    if (i < 0 || i > count())
        doc.failAt(entryLine(i), QStringLiteral("<Item>"));
    // A block with no entries between its two lines also comes this way: entryLine(0) is then its
    // closing line, and the entry goes in before it.
    if (close_ >= 0) {
        doc.insertLines(entryLine(i), entry);
        close_ += static_cast<int>(entry.size());
        return static_cast<int>(entry.size());
    }
    QList<QByteArray> block{indent_ + '<' + tag_ + '>'};
    block += entry;
    block << indent_ + "</" + tag_ + '>';
    doc.removeLine(open_);
    doc.insertLines(open_, block);
    close_ = open_ + static_cast<int>(block.size()) - 1;
    return static_cast<int>(block.size()) - 1;
}

int BlockList::remove(LineDocument& doc, int i)
{
    return remove(doc, i, indent_ + '<' + tag_ + "/>");
}

int BlockList::remove(LineDocument& doc, int i, const std::optional<QByteArray>& emptyLine)
{
    if (i < 0 || i >= count())
        doc.failAt(entryLine(i), QStringLiteral("<Item>"));
    if (count() == 1 && emptyLine) {
        const int removed = close_ - open_;
        // From the bottom up, so that the numbers of the lines still to go do not change.
        for (int k = close_; k > open_; --k)
            doc.removeLine(k);
        doc.setLine(open_, *emptyLine);
        close_ = -1;
        return removed;
    }
    // The same number each time: once a line is gone, the entry's next one has moved up into its
    // place.
    for (int k = 0; k < size_; ++k)
        doc.removeLine(entryLine(i));
    close_ -= size_;
    return size_;
}
