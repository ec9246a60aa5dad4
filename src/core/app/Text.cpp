/*
 * Keeps the interface language in one process-wide flag, Polish until setEnglish(true), and
 * formats dates without consulting it.
 */
#include "core/app/Text.h"

#include <QDateTime>

namespace text {
namespace {
bool englishInterface = false;
}

void setEnglish(bool english) { englishInterface = english; }
bool english() { return englishInterface; }

QString date(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace text
