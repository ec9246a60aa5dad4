#pragma once

#include "core/editors/ValueTable.h"

// The spells a creature can be taught in the spell-list dialog, in the
// alphabetical order of their identifiers, and the four mastery levels.
const ValueTable& creatureSpells();
const ValueTable& masteryLevels();
