#pragma once

#include "core/editors/EditedFile.h"

struct Workspace;

// One artifact's own file under GameMechanics/Artifact: its class, price, value for the
// computer player and merchant flag.
class ArtifactEditor : public EditedFile {
public:
    static const ValueTable& classes();
    static const FieldTable& table();
    static QString relativeFolder() { return QStringLiteral("GameMechanics/Artifact"); }

    ArtifactEditor() : EditedFile(table()) {}
    // The artifact folder, under the list entry's name.
    QString gamePath() const override;
};

class RegisteredKind;
namespace kinds {
extern const RegisteredKind artifact;
}
