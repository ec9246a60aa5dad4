#pragma once

#include "core/editors/HeroClassEditor.h"
#include "ui/editors/CentralTablePage.h"
#include "ui/editors/FieldBinder.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

// "Umiejętności bohatera": one hero class's chances of its skills (the racial and twelve
// common ones, and any other the record holds) and four attributes, each with a bar, and the
// two sums coloured by how they stand to 100.
class HeroClassPage : public CentralTablePage {
    Q_OBJECT

public:
    HeroClassPage(Workspace& state, const EditorKind& kind, QWidget* parent = nullptr);

    const HeroClassEditor& editor() const { return editor_; }

    void ComboBox24Change();
    void Button12Click();

    static QColor sumColour(qint64 sum);

protected:
    CentralTable& table() override { return editor_; }
    QComboBox* recordSelector() const override { return ComboBox24; }
    // After the seven rows, a row for each other class the table holds, named by its identifier.
    void refreshRecords() override;
    void clearShownFile() override;

private:
    struct Chance {
        QString key;
        QLineEdit* edit = nullptr;
        QProgressBar* bar = nullptr;
        bool skill = true;
        QList<QWidget*> extraRow; // the row of another class's skill, shown when the record holds it
    };
    QWidget* makeGroupPage(const char* objectName, const char* headingName, bool skills);
    // Field change: a number above 100 becomes "100"; the bar follows; the group's sum is recomputed.
    void chanceChanged(const Chance& chance);
    void showSums();

    HeroClassEditor editor_;
    FieldBinder binder_{HeroClassEditor::table()};
    QList<Chance> chances_;
    QLabel* unlistedSkills_ = nullptr;
    qint64 unlistedSum_ = 0;
    bool showing_ = false; // a record's values are being shown, not typed
    QString disabledReason_; // why the save is disabled, as the status line says it
    QComboBox* ComboBox24;
    QLabel* Label116;
    QLabel* Label130;
    QLabel* Label131;
    QLabel* Label132;
    QLabel* Label133;
    QTabWidget* PageControl2;
    QPushButton* Button12;
};
