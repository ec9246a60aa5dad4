#pragma once

#include "core/editors/CreatureEditor.h"
#include "core/editors/Kinds.h"
#include "core/editors/ObjectTexts.h"
#include "core/editors/SpellEditor.h"
#include "ui/editors/EditorPage.h"
#include "ui/editors/FieldBinder.h"
#include "ui/editors/PageParts.h"

#include <memory>

struct Workspace;
class FileList;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SpellListDialog;

// "Stworzenia": a creature's combat values, mana, ability uses, gate,
// elements, weekly growth and recruitment cost, and its known spells through
// the "Zaklęcia" dialog.
class CreaturePage : public EditorPage {
    Q_OBJECT

public:
    CreaturePage(Workspace& state, const EditorKind& kind, QWidget* parent = nullptr);
    ~CreaturePage() override;

    FileList* fileList() const { return FileListBox2; }
    SpellListDialog* spellDialog() const { return spellDialog_.get(); }
    QWidget* captionedDialog() const override;

    // Puts the town selector on its first row and the list on that town's
    // folder, without the selector's change handler (start-up, work-mode switch).
    void showStartFolder() override;
    void applyWorkMode() override { showStartFolder(); }
    void fitToCaptions() override;

    void ComboBox2Change();
    void FileListBox2Click();
    void Edit11Change();
    void Edit22Change();
    void Button4Click() { saveFields(); }
    void Button5Click();

protected:
    void clearShownFile() override;
    // The spells in the dialog, and on the page the button that opens it.
    void showListChanges(const QList<ListChange>& changes) override;

private:
    // Points the list at a town row's creatures, those of the folders under it included.
    void showTown(int row);

    Workspace& state_;
    CreatureEditor editor_;
    TableNames spellNames_{*kinds::spell, QString::fromLatin1(objecttexts::spellTable)};
    FieldBinder binder_{CreatureEditor::table()};
    // A window of its own, like the About box, so its controls never mix
    // with the page's namesakes (ComboBox2); it works on editor_.
    std::unique_ptr<SpellListDialog> spellDialog_;
    QComboBox* ComboBox2;
    FileList* FileListBox2;
    QLabel* Label13;
    QLabel* Label21;
    QLineEdit* Edit11;
    QLineEdit* Edit22;
    QPushButton* Button5;
};
