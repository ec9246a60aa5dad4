#pragma once

#include "core/editors/ArtifactTableEditor.h"
#include "ui/editors/CentralTablePage.h"
#include "ui/editors/FieldBinder.h"

class QComboBox;
class QPushButton;

// "Artefakty 2": one record of the central artifact table: class, slot, price, value for the
// computer player, merchant flag and the six bonuses it gives its hero.
class ArtifactTablePage : public CentralTablePage {
    Q_OBJECT

public:
    ArtifactTablePage(Workspace& state, const EditorKind& kind, QWidget* parent = nullptr);

    const ArtifactTableEditor& editor() const { return editor_; }

    void ComboBox10Change();
    void Button11Click();

protected:
    CentralTable& table() override { return editor_; }
    QComboBox* recordSelector() const override { return ComboBox10; }
    // Names each artifact's row by the game's text, as the other lists name their objects.
    void refreshRecords() override;

private:
    ArtifactTableEditor editor_;
    FieldBinder binder_{ArtifactTableEditor::table()};
    QComboBox* ComboBox10;
    QPushButton* Button11;
};
