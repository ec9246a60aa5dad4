#pragma once

#include "core/editors/HeroEditor.h"
#include "ui/editors/EditorPage.h"
#include "ui/editors/FieldBinder.h"


#include <optional>

struct Workspace;
class FileList;
class HeroListBox;
class ListMarks;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

// "Bohaterowie": a hero's class, town, specialization, racial skill, attributes and war
// machines; its look, stand and trail; and its skill, perk and spell lists, whose edits stay
// in the hero's document until "Zapisz Zmiany" writes it.
class HeroPage : public EditorPage {
    Q_OBJECT

public:
    HeroPage(Workspace& state, const EditorKind& kind, QWidget* parent = nullptr);

    FileList* fileList() const { return FileListBox6; }
    const HeroEditor& editor() const { return editor_; }

    // Puts the town selector on its first row and the list on that town's folder, without
    // the selector's change handler (start-up, work-mode switch).
    void showStartFolder() override;
    void applyWorkMode() override { showStartFolder(); }

    void ComboBox25Change();
    void FileListBox6Click();
    void Button13Click(); // perks
    void Button14Click(); // skills
    void Button15Click(); // spells
    void Button16Click(); // save
    // The level limit, for a change of either skill selector.
    void ComboBox34Change();

    // The look, stand and trail count too.
    bool hasUnsavedEdits() const override;

protected:
    void clearShownFile() override;

private:
    // Points the list at a town row's heroes, those of the folders under it included.
    void showTown(int row);
    QWidget* makeGeneralPage();
    QWidget* makeSkillsPage();
    QWidget* makeMorePage();
    HeroListBox* boxOf(HeroEditor::List list) const;
    QString listCaption(const QString& key) const override;
    void runListAction(HeroEditor::List list);
    void showList(HeroEditor::List list);
    void skillCellEdited(int row);
    // Save and "Wykonaj" work only on a hero that was loaded.
    void enableActions();
    void showListChanges(const QList<ListChange>& changes) override;
    // The look, stand and trail.
    QList<ShownValue> moreShownValues() override;

    Workspace& state_;
    HeroEditor editor_;
    FieldBinder binder_{HeroEditor::table()};
    QComboBox* ComboBox25;
    FileList* FileListBox6;
    QPushButton* Button16;
    QTabWidget* PageControl3;
    QLabel* Label136;
    QLabel* Label142;
    QComboBox* appearance_[herolooks::groupCount];
    // The rows the loaded file's look, stand and trail stand for.
    std::optional<int> loadedAppearance_[herolooks::groupCount];
    HeroListBox* skills_;
    HeroListBox* perks_;
    HeroListBox* spells_;
    ListMarks* listMarks_[3] = {};
};
