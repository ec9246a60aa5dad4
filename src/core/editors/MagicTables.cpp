/*
 * Keeps one copy of each magic selector table, built on the first call and handed out by reference
 * from then on.
 */
#include "core/editors/MagicTables.h"

const ValueTable& magicLevels()
{
    static const ValueTable table{{"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"}};
    return table;
}

const ValueTable& magicElements()
{
    static const ValueTable table{
        {"Ziemia", "ELEMENT_EARTH"}, {"Ogień", "ELEMENT_FIRE"}, {"Powietrze", "ELEMENT_AIR"},
        {"Woda ", "ELEMENT_WATER"},  {"Brak", "ELEMENT_NONE"},
    };
    return table;
}
