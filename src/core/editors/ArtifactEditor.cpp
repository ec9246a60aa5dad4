#include "core/editors/ArtifactEditor.h"

#include "core/app/AppState.h"

#include <QDir>

const ValueTable& ArtifactEditor::classes()
{
    static const ValueTable table{
        {"Artefakt Małej Mocy", "ARTF_CLASS_MINOR"},
        {"Artefakt Dużej Mocy", "ARTF_CLASS_MAJOR"},
        {"Relikt", "ARTF_CLASS_RELIC"},
        {"Gral (Łzy Ashy)", "ARTF_CLASS_GRAIL"},
    };
    return table;
}

QString ArtifactEditor::listFolder(const AppState& state)
{
    return state.listFolder(relativeFolder(), QDir::rootPath());
}

QList<Field> ArtifactEditor::fields() const
{
    return {
        {QStringLiteral("class"), 5, &classes()},
        {QStringLiteral("price"), 9},
        {QStringLiteral("ai-value"), 10},
        {QStringLiteral("merchant"), 11, nullptr, true},
    };
}

void ArtifactEditor::load(const QString& path)
{
    LineDocument doc = LineDocument::load(path);
    checkFields(doc, fields());
    adopt(std::move(doc), path);
}

QString ArtifactEditor::save(const FieldValues& values, const QString& workFolder)
{
    return saveEdited(values, workFolder, relativeFolder());
}
