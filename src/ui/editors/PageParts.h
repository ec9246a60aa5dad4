#pragma once

#include <QList>

// Small makers the spell, rune and building pages share.

class EditedFile;
class FieldBinder;
class QComboBox;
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

// After a load: a stored identifier that no row of selector stands for (the selector shows no
// row and the save keeps it) is shown greyed in the empty selector, so the user sees what stays.
void showUnlisted(QComboBox* selector, const EditedFile& file, const QString& key);
