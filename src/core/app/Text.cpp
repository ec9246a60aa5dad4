#include "core/app/Text.h"

namespace text {
namespace {
bool englishInterface = false;
}

void setEnglish(bool english) { englishInterface = english; }
bool english() { return englishInterface; }

} // namespace text
