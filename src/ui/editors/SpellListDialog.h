#pragma once

#include <QByteArray>
#include <QDialog>
#include <QHash>

class CreatureEditor;
class ListMarks;
struct ListChange;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// "Zaklęcia": the spells the creature loaded on the creatures page knows, in memory: shown in
// the list, taught with "Dodaj" and taken away with "Usuń"; the page's save writes them. Kept
// between showings, so the selectors stay as they were.
class SpellListDialog : public QDialog {
    Q_OBJECT

public:
    SpellListDialog(CreatureEditor& editor, QWidget* parent = nullptr);

    // Takes the size its Polish captions need.
    void fitToCaptions();

    // Shows the dialog modally, centred on the screen.
    void showCentred();
    // Shows the spells the creature knows now.
    void refresh();
    // Names the spells to choose from by their in-game names, by identifier, where names has them.
    void nameSpells(const QHash<QByteArray, QString>& names);

    void Button1Click();
    // Takes the chosen known spell away.
    void removeChosenSpell();

    // Marks the spells against the game's file's (see ListMarks).
    void showChanges(const QList<ListChange>& changes);

signals:
    // A spell was taught or taken away.
    void spellsChanged();

private:
    CreatureEditor& editor_;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QPushButton* Button1;
    QPushButton* removeButton_;
    QTableWidget* ValueListEditor1;
    ListMarks* marks_;
};
