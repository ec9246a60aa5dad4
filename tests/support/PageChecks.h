#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QStringList>
#include <QTableWidget>

// What a page shows, for the page tests.

// Every entry of a list, in its order.
inline QStringList listEntries(const QListWidget* list)
{
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    return names;
}

// A selector's rows as captions.
inline QStringList selectorItems(const QComboBox* selector)
{
    QStringList rows;
    for (int row = 0; row < selector->count(); ++row)
        rows << selector->itemText(row);
    return rows;
}

// One column of a table, top to bottom; an empty cell reads as empty text.
inline QStringList tableColumn(const QTableWidget* table, int column)
{
    QStringList cells;
    for (int row = 0; row < table->rowCount(); ++row)
        cells << (table->item(row, column) ? table->item(row, column)->text() : QString());
    return cells;
}
