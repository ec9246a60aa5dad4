#pragma once

#include "core/editors/ArtifactEditor.h"
#include "ui/editors/EditorPage.h"
#include "ui/editors/FieldBinder.h"

struct Workspace;
class FileList;

// "Artefakty": one artifact file's class, price, value for the computer player and
// merchant flag.
class ArtifactPage : public EditorPage {
    Q_OBJECT

public:
    ArtifactPage(Workspace& state, const EditorKind& kind, QWidget* parent = nullptr);

    FileList* fileList() const { return FileListBox1; }
    void showStartFolder() override;
    void applyWorkMode() override { showStartFolder(); }

    void FileListBox1Click() { loadChosen(); }
    void Button3Click() { saveFields(); }

private:
    Workspace& state_;
    ArtifactEditor editor_;
    FieldBinder binder_{ArtifactEditor::table()};
    FileList* FileListBox1;
};
