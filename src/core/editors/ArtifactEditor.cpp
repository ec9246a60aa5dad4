#include "core/editors/ArtifactEditor.h"

#include "core/base/Folders.h"
#include "core/database/Workspace.h"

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

const FieldTable& ArtifactEditor::table()
{
    static const FieldTable fields{
        rowsField("class", "Type", atLine(5), classes()),
        numberField("price", "CostOfGold", atLine(9)),
        numberField("ai-value", "AIValue", atLine(10)),
        flagField("merchant", "CanBeGeneratedToSell", atLine(11)),
    };
    return fields;
}

QString ArtifactEditor::gamePath() const
{
    requireLoaded();
    return folders::join(relativeFolder(), name() + QStringLiteral(".xdb"));
}
