#pragma once

#include <QList>

// Small makers the spell, rune and building pages share.

class FieldBinder;
class QGridLayout;
class QLabel;
class QLineEdit;

// One resource of a cost row: the field's key, its caption and its edit field.
struct CostField {
    const char* key;
    QLabel* label;
    QLineEdit* edit;
};

// A narrow edit field for a number, named objectName.
QLineEdit* makeNumberEdit(const char* objectName, int width = 52);

// The costs side by side, each caption over its field, every field bound to its key.
QGridLayout* makeCostRow(const QList<CostField>& costs, FieldBinder& binder);
