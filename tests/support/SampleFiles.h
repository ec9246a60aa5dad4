#pragma once

#include <QString>

// Files of the sample program folder that tests of several kinds edit, relative to it.
inline const QString peasant = QStringLiteral("GameMechanics/Creature/Creatures/Haven/Peasant.xdb");
inline const QString amulet = QStringLiteral("GameMechanics/Artifact/AmuletOfTheFox.xdb");
