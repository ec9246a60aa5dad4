#pragma once

#include "core/editors/ValueTable.h"

// The 116 creatures a town building can let the player recruit, row 0 "Brak" standing for
// CREATURE_UNKNOWN (a building that recruits none).
const ValueTable& dwellingCreatures();
