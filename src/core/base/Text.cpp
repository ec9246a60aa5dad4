/*
 * Turns dates and names into the text that messages and reports print, reads escaped names back,
 * and folds names for searching. escaped() and needsEscape() share one test for control characters
 * and line separators, and unescaped() reverses what escaped() writes. The interface language is
 * one flag for the whole process, which pick() reads through english() at each call.
 */
#include "core/base/Text.h"

#include <QDateTime>

#include <algorithm>
#include <cstdio>

namespace text {
namespace {
bool englishInterface = false;

bool escapedAlone(char16_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
}
} // namespace

void setEnglish(bool english) { englishInterface = english; }
bool english() { return englishInterface; }

QString date(const QDateTime& when)
{
    // As toString("yyyy-MM-dd HH:mm") gives it, without a locale's formatting: a report of
    // thousands of entry dates spent a tenth of its time there.
    if (!when.isValid())
        return {};
    const QDate day = when.date();
    const QTime time = when.time();
    // The usual result takes 16 characters; the rest is room for a year of more than four digits
    // or with a minus sign.
    char out[40];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d", day.year(), day.month(), day.day(), time.hour(),
                  time.minute());
    return QString::fromLatin1(out);
}

QString escaped(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        // A raw backslash is doubled so that a name holding a backslash and an n is not read back
        // as a line break.
        if (u == '\\')
            out += QStringLiteral("\\\\");
        else if (u == '\n')
            out += QStringLiteral("\\n");
        else if (u == '\r')
            out += QStringLiteral("\\r");
        else if (u == '\t')
            out += QStringLiteral("\\t");
        else if (escapedAlone(u) && u < 0x80)
            out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else if (escapedAlone(u))
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString unescaped(const QString& escapedText)
{
    QString out;
    out.reserve(escapedText.size());
    for (qsizetype i = 0; i < escapedText.size(); ++i) {
        const QChar c = escapedText[i];
        const QChar next = i + 1 < escapedText.size() ? escapedText[i + 1] : QChar();
        // Exactly digits hexadecimal digits after the letter, or -1.
        const auto hex = [&](qsizetype digits) -> int {
            // The digits start at i + 2, past the backslash and the letter: "\x1f" at i = 0 needs
            // a size of at least 4.
            if (i + 2 + digits > escapedText.size())
                return -1;
            int value = 0;
            for (qsizetype k = i + 2; k < i + 2 + digits; ++k) {
                const int digit = QStringLiteral("0123456789abcdef").indexOf(escapedText[k].toLower());
                if (digit < 0)
                    return -1;
                // For "1f" the value goes 0, 1, 31.
                value = value * 16 + digit;
            }
            return value;
        };
        if (c != '\\') {
            out += c;
        } else if (next == '\\' || next == 'n' || next == 'r' || next == 't') {
            out += next == 'n' ? QChar('\n') : next == 'r' ? QChar('\r') : next == 't' ? QChar('\t') : QChar('\\');
            ++i;
        } else if (next == 'x' && hex(2) >= 0) {
            out += QChar(char16_t(hex(2)));
            // The letter and two digits; the loop's own ++i steps over the backslash.
            i += 3;
        } else if (next == 'u' && hex(4) >= 0) {
            out += QChar(char16_t(hex(4)));
            i += 5;
        } else {
            // Only the backslash is taken here, also when it ends the text; the next character
            // gets its own round.
            out += c;
        }
    }
    return out;
}

bool needsEscape(const QString& name)
{
    return std::any_of(name.cbegin(), name.cend(), [](QChar c) { return escapedAlone(c.unicode()); });
}

QString searchKey(const QString& name)
{
    // Decomposed, ą is an a followed by a combining mark, which the loop can drop.
    const QString apart = name.normalized(QString::NormalizationForm_D);
    QString key;
    key.reserve(apart.size());
    for (const QChar c : apart) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        key += c == u'ł' || c == u'Ł' ? QChar(u'l') : c;
    }
    return key.toCaseFolded();
}

} // namespace text
