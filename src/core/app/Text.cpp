/*
 * Holds the run's interface language and formats dates and names for output. escaped keeps a name
 * on one line whatever characters it has, and needsEscape tells whether it has such control or
 * separator characters.
 */
#include "core/app/Text.h"

#include <QDateTime>

#include <algorithm>
#include <cstdio>

namespace text {
namespace {
// Polish is the language until setEnglish is called.
bool englishInterface = false;

bool escapedAlone(char16_t c)
{
    // Control characters of both ranges, and Unicode's line and paragraph separators, which could
    // also break a line.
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

bool needsEscape(const QString& name)
{
    return std::any_of(name.cbegin(), name.cend(), [](QChar c) { return escapedAlone(c.unicode()); });
}

} // namespace text
