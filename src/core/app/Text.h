#pragma once

#include <QString>

// Every text shown at run time exists in Polish and in English; the interface
// language of the run picks one.
namespace text {

void setEnglish(bool english);
bool english();

inline QString pick(const QString& polish, const QString& english_)
{
    return english() ? english_ : polish;
}

} // namespace text
