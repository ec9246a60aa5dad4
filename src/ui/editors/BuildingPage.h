#pragma once

#include "core/editors/BuildingEditor.h"
#include "core/editors/CreatureEditor.h"
#include "core/editors/Kinds.h"
#include "core/editors/ObjectTexts.h"
#include "ui/editors/EditorPage.h"
#include "ui/editors/FieldBinder.h"
#include "ui/editors/PageParts.h"

struct Workspace;
class FileList;
class QComboBox;

// "Budowle w Miastach": a town building's purchase cost, the town level it needs and, for a
// dwelling, the creature it lets the player recruit. The town and building selectors choose
// what the list shows; a loaded building is saved where it was loaded from.
class BuildingPage : public EditorPage {
    Q_OBJECT

public:
    BuildingPage(Workspace& state, const EditorKind& kind, QWidget* parent = nullptr);

    FileList* fileList() const { return FileListBox5; }
    // Both selectors on their first row and the list on that pair's folder (start-up,
    // work-mode switch).
    void showStartFolder() override;
    void applyWorkMode() override { showStartFolder(); }

    void ComboBox14Change() { changePair(ComboBox14); }
    void ComboBox13Change() { changePair(ComboBox13); }
    void FileListBox5Click();
    void Button8Click() { saveFields(); }

private:
    // A selector of the pair changed: the form empties once the user gives up its edits.
    void changePair(QComboBox* selector);
    // Not every town has every kind of building: a pair without a folder lists nothing.
    void showPairFolder();

    Workspace& state_;
    BuildingEditor editor_;
    TableNames creatureNames_{*kinds::creature, QString::fromLatin1(objecttexts::creatureTable)};
    FieldBinder binder_{BuildingEditor::table()};
    QComboBox* ComboBox13;
    QComboBox* ComboBox14;
    QComboBox* ComboBox15;
    FileList* FileListBox5;
    QString pair_; // "TOWN/BUILDING" of the folder the list shows
};
