#pragma once

#include "core/editors/FieldFile.h"

struct AppState;

// One artifact's own file under GameMechanics/Artifact: its class, price,
// value for the computer player and merchant flag at fixed lines.
class ArtifactEditor : public FieldFile {
public:
    static const ValueTable& classes();
    static QString relativeFolder() { return QStringLiteral("GameMechanics/Artifact"); }
    // The folder the artifact list shows in the state's work mode.
    static QString listFolder(const AppState& state);

    QList<Field> fields() const override;
    void load(const QString& path);
    // Writes the edited copy into the work folder; returns its path.
    QString save(const FieldValues& values, const QString& workFolder);
};
