#pragma once

#include "core/editors/RuneEditor.h"
#include "ui/editors/EditorPage.h"
#include "ui/editors/FieldBinder.h"

struct Workspace;
class FileList;
class QComboBox;

// "Magia Runiczna": a rune's level, required hero level, element, and its casting cost in the
// seven resources and mana.
class RunePage : public EditorPage {
    Q_OBJECT

public:
    RunePage(Workspace& state, const EditorKind& kind, QWidget* parent = nullptr);

    FileList* fileList() const { return FileListBox4; }
    void showStartFolder() override;
    void applyWorkMode() override { showStartFolder(); }

    void FileListBox4Click();
    void Button7Click() { saveFields(); }

private:
    Workspace& state_;
    RuneEditor editor_;
    FieldBinder binder_{RuneEditor::table()};
    FileList* FileListBox4;
    QComboBox* ComboBox11;
    QComboBox* ComboBox12;
};
