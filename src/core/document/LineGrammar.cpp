/*
 * Finds an element's value by searching for brackets in a single line, without an XML parser.
 * Entities stay as written, and an element spread over several lines gives no value.
 */
#include "core/document/LineGrammar.h"

namespace linegrammar {

bool selfClosing(QByteArrayView line, qsizetype firstClose)
{
    return firstClose > 0 && line[firstClose - 1] == '/';
}

bool holdsTag(QByteArrayView line, QByteArrayView tag)
{
    qsizetype i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    line = line.sliced(i);
    // The size test makes sure a character follows the name: "<ab" with tag "ab" has 3 bytes, so
    // index 3 is never read.
    if (!line.startsWith('<') || !line.sliced(1).startsWith(tag) || line.size() <= tag.size() + 1)
        return false;
    const char next = line[tag.size() + 1];
    return next == '>' || next == '/' || next == ' ' || next == '\t';
}

std::optional<QByteArray> value(QByteArrayView line)
{
    const qsizetype open = line.indexOf('>');
    if (open < 0)
        return std::nullopt;
    if (selfClosing(line, open))
        return QByteArray();
    const qsizetype close = line.indexOf('<', open + 1);
    if (close < 0)
        return std::nullopt;
    // For "<a>12</a>" open is 2 and close is 5, so two bytes from index 3 are taken.
    return line.sliced(open + 1, close - open - 1).toByteArray();
}

std::optional<QByteArray> rewrite(QByteArrayView line, QByteArrayView tag, const QByteArray& value)
{
    const qsizetype headEnd = line.indexOf('>') + 1;
    if (headEnd <= 0)
        return std::nullopt;
    if (selfClosing(line, headEnd - 1)) {
        if (value.isEmpty())
            return line.toByteArray();
        // Only the blanks before "<" are kept: "  <a/>" with value 5 becomes "  <a>5</a>".
        const qsizetype start = line.indexOf('<');
        return line.first(start).toByteArray() + '<' + tag.toByteArray() + '>' + value + "</" + tag.toByteArray()
            + '>';
    }
    const qsizetype tail = line.indexOf("</", headEnd);
    if (tail < 0)
        return std::nullopt;
    return line.first(headEnd).toByteArray() + value + line.sliced(tail).toByteArray();
}

} // namespace linegrammar
