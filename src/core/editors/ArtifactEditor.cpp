/*
 * Edits a single artifact's file through four fields, each bound to a fixed line (5, 9, 10 and
 * 11), so the edits rely on the file keeping that line layout. The kind built at the end joins the
 * field table to a listing of the artifact folder and to a loader that turns a chosen entry into a
 * document. Once an editor is loaded, its save path comes from the entry's name.
 */
#include "core/editors/ArtifactEditor.h"
#include "core/editors/Kinds.h"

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

namespace {

EditorKind artifactKind()
{
    EditorKind kind;
    kind.name = QStringLiteral("artifact");
    kind.nameForm = QStringLiteral("FILE");
    kind.example = QStringLiteral("SwordOfRuin.xdb");
    kind.fields = &ArtifactEditor::table;
    kind.texts = TextTags{{}, {}, "NameFileRef", {"DescriptionFileRef"}};
    kind.list = [](const Workspace& state, const QMap<QString, QString>&) {
        return entries::listed(state, ArtifactEditor::relativeFolder());
    };
    // The lambda outlives this function, so it keeps its own copy of kind, taken while load and
    // open are still unset.
    kind.load = [kind](EditedFile& editor, const Workspace& state, const QString& entry) {
        dynamic_cast<ArtifactEditor&>(editor).load(
            entries::document(state, folders::join(ArtifactEditor::relativeFolder(), entries::plain(entry, kind))));
    };
    kind.open = entries::opening<ArtifactEditor>(kind);
    return kind;
}

} // namespace

const RegisteredKind kinds::artifact{10, &artifactKind};
