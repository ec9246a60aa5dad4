#pragma once

#include "core/editors/EditedFile.h"

struct Workspace;

// One rune file under GameMechanics/Spell/Combat_Spells/RunicMagic, named NAME.(Spell).xdb.
// Every field lies at a fixed distance from the rune's level line.
class RuneEditor : public EditedFile {
public:
    static QString relativeFolder() { return QStringLiteral("GameMechanics/Spell/Combat_Spells/RunicMagic"); }
    // Anchor 1 is the level line.
    static const FieldTable& table();
    // The level line: 11, or 12 below a header that ends with exactly "\t</CombatLogTexts>".
    // A file whose line there holds no level (the expansion's shorter header) has it where its
    // one line holding <Level> is; with none or several it stays, and the load refuses the file.
    static int levelLine(const LineDocument& doc);

    RuneEditor() : EditedFile(table()) {}

    // Reads the file and finds its fields from its level line; refuses a file whose lines do
    // not hold them and keeps what the editor had.
    void load(const QString& path) { load(LineDocument::load(path)); }
    // The same for a document read from a database: its origin names it.
    void load(LineDocument doc);
    // The file name less ".(Spell).xdb" (or less ".xdb" for a name that ends otherwise).
    QString name() const override;
    // The rune folder, under the exact name the file was loaded with.
    QString gamePath() const override;
};

class RegisteredKind;
namespace kinds {
extern const RegisteredKind rune;
}
