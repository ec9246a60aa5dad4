#pragma once

#include <QDialog>

class CreatureEditor;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// "Zaklęcia": teaches the creature loaded on the creatures page known spells,
// in memory; the page's save writes them. Kept between showings, so the
// selectors and the list of added spells stay as they were.
class SpellListDialog : public QDialog {
    Q_OBJECT

public:
    SpellListDialog(CreatureEditor& editor, QWidget* parent = nullptr);

    // Shows the dialog modally, centred on the screen.
    void showCentred();
    // Empties the list of added spells (every creature save does).
    void clearAdded();

    void Button1Click();

private:
    CreatureEditor& editor_;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QPushButton* Button1;
    QTableWidget* ValueListEditor1;
    // The list starts with one empty row, which the first addition fills.
    bool blankRowLeft_ = true;
};
