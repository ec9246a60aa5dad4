#pragma once

#include <QString>

class QDateTime;

// Messages follow one rule:
// - Every message the window can show exists in Polish and in English. pick() chooses
//   between them where the message is made (thrown, shown or written to a status line),
//   from the language of the run: the window's choice (Lang/lang.ini, "Apply\Zastosuj");
//   the command line always runs in English.
// - A message only the command line can reach (its options, keys, action values, entry and
//   folder names) is written in English alone: a Polish half could never be shown.
// - A text that reads the same in both languages is written once, not picked.
// - The few notices that exist in Polish only are shown only in the Polish interface; the
//   language page's notice carries both languages in one text.
namespace text {

void setEnglish(bool english);
bool english();

inline QString pick(const QString& polish, const QString& english_)
{
    return english() ? english_ : polish;
}

// A file's or an archive entry's date as every message and list shows it, in either language.
QString date(const QDateTime& when);

// A name (an archive member's path, a file's, an entry's) as a report prints it where a reader
// expects one entry per line: "\n", "\r" and "\t" for a line break, a carriage return and a
// tab, "\xHH" for another control character (C0 and DEL), "\uHHHH" for a C1 control and for
// the line and paragraph separators (U+2028, U+2029), and "\\" for a backslash, so that an
// escaped name reads back as one. Game paths hold "/" alone: an archive's "\" is read as "/".
QString escaped(const QString& name);
// The text an escaped() form stands for; a backslash before anything escaped() does not
// write stays as it is.
QString unescaped(const QString& escapedText);
// Whether escaped() writes a character of name as an escape (a backslash aside): such a name
// cannot stand raw on a line of its own.
bool needsEscape(const QString& name);

// name as a search compares it: lower case, letters without their marks (ą as a, é as e) and
// ł as l, which carries no mark to drop. "Łucznik" and "lucznik" search alike.
QString searchKey(const QString& name);

} // namespace text
