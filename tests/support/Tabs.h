#pragma once

// The main window's tabs in the order it shows them.
namespace tabs {
enum Tab { Artifacts, ArtifactTable, Creatures, Spells, Runes, Buildings, HeroClasses, Heroes, ModManager, ModMaker,
           Language, Count };
}
