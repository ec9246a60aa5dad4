#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QStringList>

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
inline QStringList selectorRows(const QComboBox* selector)
{
    QStringList rows;
    for (int row = 0; row < selector->count(); ++row)
        rows << selector->itemText(row);
    return rows;
}
