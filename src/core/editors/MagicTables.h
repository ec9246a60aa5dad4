#pragma once

#include "core/editors/ValueTable.h"

// The rows the spell and rune selectors share: the five levels ("1" to "5") and the five
// elements, whose water caption ends in a blank.
const ValueTable& magicLevels();
const ValueTable& magicElements();
