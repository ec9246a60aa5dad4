#pragma once

#include "core/editors/ValueTable.h"

#include <QString>

// The value tables of the hero editor: the identifiers its selectors stand for, those of the
// first expansion's seven towns and then those of the second's Stronghold. Where heroes are kept
// is in Towns.h; the classes a table adds are in HeroClassEditor.h.

const ValueTable& heroClasses();
const ValueTable& heroTownTypes();
const ValueTable& racialSkills();
const ValueTable& heroSpecializations();

// The lists a hero starts with. The skill rows before commonSkillCount are the common
// skills, the rest the racial skills; the masteries are shown as their identifiers.
inline constexpr int commonSkillCount = 12;
const ValueTable& heroSkills();
const ValueTable& skillMasteries();
const ValueTable& heroPerks();
const ValueTable& heroSpells();

// The highest mastery goes only with a racial skill: the mastery row a common skill falls
// back to, else masteryRow itself. An unknown skill (row -1) is not limited.
int limitedMastery(int skillRow, int masteryRow);
