/*
 * Fills a Kind whose callbacks share one folder and one class: list and open both start from
 * ArtifactEditor's list folder, and save casts the file back to the ArtifactEditor that open made.
 * No action keys are set, and save leaves its action list unread.
 */
#include "cli/Kind.h"

#include "core/Error.h"
#include "core/app/Folders.h"
#include "core/editors/ArtifactEditor.h"

Kind artifactKind()
{
    Kind kind;
    kind.name = QStringLiteral("artifact");
    kind.list = [](const AppState& state, QStringList&) {
        return folders::listFiles(ArtifactEditor::listFolder(state), {QStringLiteral("*.xdb")});
    };
    kind.open = [](const AppState& state, const QString& entry) -> std::unique_ptr<FieldFile> {
        // Either separator is refused before the join, so an entry such as Sub/A.xdb never reaches
        // load.
        if (entry.contains('/') || entry.contains('\\'))
            throw UsageError(QStringLiteral("An artifact is named as its list shows it, such as SwordOfRuin.xdb."));
        auto editor = std::make_unique<ArtifactEditor>();
        editor->load(folders::join(ArtifactEditor::listFolder(state), entry));
        return editor;
    };
    kind.save = [](FieldFile& file, const AppState& state, const FieldValues& values,
                   const QList<QPair<QString, QString>>&) {
        return static_cast<ArtifactEditor&>(file).save(values, state.workFolder);
    };
    return kind;
}
