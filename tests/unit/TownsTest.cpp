#include "core/base/Error.h"
#include "core/editors/Towns.h"

#include <gtest/gtest.h>

using towns::Kind;

// The seven towns stand in the same rows with the same captions for every kind; only their
// folders differ, the creatures add two rows after them, and every kind ends with the Stronghold.
TEST(Towns, EveryKindShowsTheSevenTownsInTheSameRows)
{
    const struct {
        Kind kind;
        QStringList folders;
    } cases[] = {
        {Kind::Creatures,
         {"Haven", "Preserve", "Inferno", "Necropolis", "Dungeon", "Academy", "Dwarf", "Neutrals", "Haven/Renegates",
          "Orcs"}},
        {Kind::Buildings, {"Haven", "Preserve", "Inferno", "Necromancy", "Dungeon", "Academy", "Dwarves", "Stronghold"}},
        {Kind::Heroes, {"Haven", "Preserve", "Inferno", "Necropolis", "Dungeon", "Academy", "Dwarves", "Stronghold"}},
    };
    const QStringList seven{"Przystań", "Sylwan", "Inferno ", "Necropolis", "Loch", "Akademia", "Twierdza"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folders.join(',').toStdString());
        EXPECT_EQ(towns::folderNames(c.kind), c.folders);
        EXPECT_EQ(towns::captions(c.kind).mid(0, 7), seven);
        EXPECT_EQ(towns::captions(c.kind).last(), QString::fromUtf8("Twierdza orków"));
        for (int row = 0; row < c.folders.size(); ++row) {
            EXPECT_EQ(towns::rowOf(c.kind, c.folders[row]), row);
            EXPECT_EQ(towns::rowNamed(c.kind, c.folders[row]), row);
        }
    }
    EXPECT_EQ(towns::captions(Kind::Creatures).mid(7, 2),
              (QStringList{"Stworzenia Neutralne", "Fanatyczne Jednostki Przystani"}));
}

// A folder of another kind is no town of this one, and the one message lists this kind's.
TEST(Towns, AnUnknownTownNamesTheKindsFolders)
{
    EXPECT_EQ(towns::rowOf(Kind::Buildings, "Necropolis"), std::nullopt);
    EXPECT_EQ(towns::rowOf(Kind::Heroes, "Neutrals"), std::nullopt);
    try {
        towns::rowNamed(Kind::Buildings, "Dwarf");
        FAIL() << "Dwarf is a creature folder";
    } catch (const UsageError& error) {
        EXPECT_EQ(error.message(), "Unknown town \"Dwarf\"; towns: Haven, Preserve, Inferno, Necromancy, Dungeon, "
                                   "Academy, Dwarves, Stronghold.");
    }
}
