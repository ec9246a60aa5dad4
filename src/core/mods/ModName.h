#pragma once

#include <QString>

// The one rule for the names of mods and packed archives: a file name the game can find on
// Windows (or under Wine), used alike by the mod manager, the packer and the command line.
namespace modname {

// Throws KeldorianError saying why name cannot name a mod: empty or blank, "." or "..",
// holding a character Windows forbids in file names (< > : " / \ | ? * or a control
// character), or a name Windows keeps for a device (CON, NUL, COM1, LPT9, ... in any case,
// also before an extension: "con.h5m"). what names the refused action in the message ("The
// file "a.h5m" was not renamed").
void check(const QString& name, const QString& what);

// The name a rename gives: newName as typed when it ends in a mod list's extension (".h5m" or
// ".bak"), else with the mod's own extension (oldName's part from its last dot) added.
QString withExtension(const QString& newName, const QString& oldName);

} // namespace modname
