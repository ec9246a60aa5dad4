#pragma once

#include "core/editors/CentralTable.h"

// One artifact's record in the central artifact table, GameMechanics/RefTables/Artifacts.xdb:
// its class, slot, price, value for the computer player, merchant flag and hero bonuses.
class ArtifactTableEditor : public CentralTable {
public:
    // The 87 artifacts in record order; the record at position p starts at line 27 + 23 p.
    static const QStringList& entries();
    static const ValueTable& slotRows();
    static const FieldTable& table();
    static QString relativePath() { return QStringLiteral("GameMechanics/RefTables/Artifacts.xdb"); }

    ArtifactTableEditor();

protected:
    // Tables name a record NAME or ARTIFACT_NAME.
    bool names(QByteArrayView id, const QString& entry) const override;
};

class RegisteredKind;
namespace kinds {
extern const RegisteredKind artifactRecord;
}
