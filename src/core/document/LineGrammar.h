#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// How one line of a game file holds an element and its value: what the editors read and write.
namespace linegrammar {

// A first ">" that closes "<tag ... />" makes the element self-closing.
bool selfClosing(QByteArrayView line, qsizetype firstClose);
// True when line, after its leading blanks, starts with "<tag" followed by ">", "/" or a blank.
bool holdsTag(QByteArrayView line, QByteArrayView tag);
// The value of a line that holds a field: the text between its first ">" and the next "<",
// or the empty text for a self-closing element. Nothing when the line gives no value.
std::optional<QByteArray> value(QByteArrayView line);
// The line with value written in place of its value, or nothing when the line cannot take
// it. A self-closing line stays as it is for the empty value and opens into
// <tag>value</tag> with its own indentation for any other.
std::optional<QByteArray> rewrite(QByteArrayView line, QByteArrayView tag, const QByteArray& value);

} // namespace linegrammar
