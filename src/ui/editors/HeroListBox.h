#pragma once

#include "core/editors/HeroFile.h"

#include <QGroupBox>
#include <QStringList>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;
class ValueTable;

// One of a hero's lists on the page: its entries in a grid numbered from 1, "Dodaj" with the
// entry to add (and for skills its mastery) or "Usuń" with the record number to remove, and
// "Wykonaj" that does it. The box shows; the page makes the edit in the hero's document.
class HeroListBox : public QGroupBox {
    Q_OBJECT

public:
    // The objectNames of one list's controls; the caption table captions them.
    struct Names {
        const char* group;
        const char* grid;
        int columns;
        const char* entry;
        const char* entryLabel;
        const ValueTable* entries;
        const char* level;      // skills only: the mastery selector, else nullptr
        const char* levelLabel; // skills only
        const char* add;
        const char* remove;
        const char* record;
        const char* recordLabel;
        const char* execute;
    };

    explicit HeroListBox(const Names& names, QWidget* parent = nullptr);

    QTableWidget* grid() const { return grid_; }
    QComboBox* entrySelector() const { return entry_; }
    QComboBox* levelSelector() const { return level_; }
    QPushButton* executeButton() const { return execute_; }
    // The line under the controls that names the game's entries the list lacks.
    QLabel* missingLine() const { return missing_; }

    // Fills the grid and the record numbers from entries and selects the last record. "Usuń"
    // is offered only while there is an entry to remove.
    void show(const QList<herofile::Entry>& entries);
    bool adding() const;
    // The entry the selectors name, as it would be added.
    herofile::Entry chosenEntry() const;
    // The chosen record's index (from 0), or nothing when no record is chosen.
    std::optional<int> chosenRecord() const;

    // "Dodaj" enables the entry selectors, "Usuń" the record selector.
    void modeChanged();

private:
    QTableWidget* grid_;
    QComboBox* entry_;
    QComboBox* level_ = nullptr;
    QRadioButton* add_;
    QRadioButton* remove_;
    QComboBox* record_;
    QPushButton* execute_;
    QLabel* missing_;
};
