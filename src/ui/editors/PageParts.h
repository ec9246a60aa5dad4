#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Small makers the spell, rune and building pages share.

struct Workspace;
struct EditorKind;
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

// Names the rows of selector that stand for the objects ids holds, row by row, as the lists
// name their entries ("Peasant — CREATURE_PEASANT") where names holds an in-game name; the
// other rows keep their captions. Run again, it names them anew, keeping the captions the
// caption loader has put since. The rows, and what a save writes, stay as they were.
void nameObjectRows(QComboBox* selector, const QStringList& ids, const QHash<QByteArray, QString>& names);
// The same for a central table's selector, whose rows stand for records of kind: each named by
// the text its record refers to.
void nameRecordRows(QComboBox* selector, const Workspace& state, const EditorKind& kind, const QStringList& records);

// The in-game names of the objects a table of the game lists by identifier
// (objecttexts::namesByIdentifier), read once for each database and work mode, not at every
// showing.
class TableNames {
public:
    TableNames(const EditorKind& kind, const QString& table) : kind_(kind), table_(table) {}
    const QHash<QByteArray, QString>& of(const Workspace& state);

private:
    const EditorKind& kind_;
    QString table_;
    QString readFor_; // the database and work mode names_ were read in
    QHash<QByteArray, QString> names_;
};
