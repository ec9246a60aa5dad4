#pragma once

#include "core/editors/SpellEditor.h"
#include "ui/editors/EditorPage.h"
#include "ui/editors/FieldBinder.h"

struct Workspace;
class FileList;
class QComboBox;
class QLabel;

// "Zaklęcia": an adventure-map or combat spell's level, kind of magic, required hero level,
// casting cost and element. The type and school selectors choose what the list shows; a
// loaded spell is saved where it was loaded from.
class SpellPage : public EditorPage {
    Q_OBJECT

public:
    SpellPage(Workspace& state, const EditorKind& kind, QWidget* parent = nullptr);

    FileList* fileList() const { return FileListBox3; }
    // Adventure-map spells, the school selector off and empty (start-up, work-mode switch).
    void showStartFolder() override;
    void applyWorkMode() override { showStartFolder(); }
    void fitToCaptions() override;

    void ComboBox5Change();
    void ComboBox6Change();
    void FileListBox3Click();
    void Button6Click() { saveFields(); }

private:
    // Points the list at a spell list (adventure spells or a school) by the name the spell
    // kind gives it.
    void showList(const QString& listName);

    Workspace& state_;
    SpellEditor editor_;
    FieldBinder binder_{SpellEditor::table()};
    QComboBox* ComboBox5;
    QComboBox* ComboBox6;
    QComboBox* ComboBox7;
    QComboBox* ComboBox8;
    QComboBox* ComboBox9;
    FileList* FileListBox3;
    QLabel* schoolLabel_; // the widest caption of the list column
    QString listName_; // of the list shown
};
