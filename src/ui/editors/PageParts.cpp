/*
 * Makes number fields and cost rows for editor pages, and rewrites selector rows so that they show
 * in-game names. nameRecordRows looks names up by record and hands them to nameObjectRows, which
 * keeps each row's caption in the row's own item data so that naming can be repeated. TableNames
 * holds the names of one table between calls and reads them again when its key of database,
 * program folder and work folder changes.
 */
#include "ui/editors/PageParts.h"

#include "core/database/Workspace.h"
#include "core/editors/ObjectTexts.h"
#include "ui/app/FileList.h"
#include "ui/app/Widgets.h"
#include "ui/editors/FieldBinder.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

QLineEdit* makeNumberEdit(const char* objectName, int width)
{
    auto* edit = named(new QLineEdit, objectName);
    edit->setFixedWidth(width);
    return edit;
}

QGridLayout* makeCostRow(const QList<CostField>& costs, FieldBinder& binder)
{
    auto* row = new QGridLayout;
    row->setHorizontalSpacing(8);
    row->setVerticalSpacing(2);
    for (int column = 0; column < costs.size(); ++column) {
        const CostField& cost = costs[column];
        cost.label->setBuddy(cost.edit);
        row->addWidget(cost.label, 0, column);
        row->addWidget(cost.edit, 1, column);
        binder.bind(QString::fromLatin1(cost.key), cost.edit);
    }
    // One column past the last field takes the spare width, so the fields stay together on the
    // left: eight costs fill columns 0 to 7 and column 8 stretches.
    row->setColumnStretch(static_cast<int>(costs.size()), 1);
    return row;
}

namespace {

// A row's caption before it was named, and the text it was named with.
constexpr int captionRole = Qt::UserRole + 11;
constexpr int namedRole = Qt::UserRole + 12;

} // namespace

void nameObjectRows(QComboBox* selector, const QStringList& ids, const QHash<QByteArray, QString>& names)
{
    for (int row = 0; row < selector->count() && row < ids.size(); ++row) {
        // A text other than the one given last is a caption put since.
        const QString shown = selector->itemText(row);
        QString caption = selector->itemData(row, captionRole).toString();
        // On the first run no caption is stored, so the shown text becomes it. On a later run the
        // shown text equals the stored name, so the old caption is kept, and a row whose name is
        // gone falls back to it.
        if (caption.isEmpty() || shown != selector->itemData(row, namedRole).toString())
            caption = shown;
        const QString name = names.value(ids[row].toUtf8());
        const QString named = name.isEmpty() ? caption : FileList::captionOf(name, ids[row]);
        selector->setItemData(row, caption, captionRole);
        selector->setItemData(row, named, namedRole);
        selector->setItemText(row, named);
    }
}

void nameRecordRows(QComboBox* selector, const Workspace& state, const EditorKind& kind, const QStringList& records)
{
    const QList<objecttexts::EntryName> names = objecttexts::namesOf(state, kind, records);
    QHash<QByteArray, QString> byRecord;
    // Names pair with records by position; a record listed twice keeps the later name.
    for (qsizetype i = 0; i < records.size() && i < names.size(); ++i)
        byRecord.insert(records[i].toUtf8(), names[i].name);
    nameObjectRows(selector, records, byRecord);
}

const QHash<QByteArray, QString>& TableNames::of(const Workspace& state)
{
    // The work folder counts only in Editor mode, so a change to it in another mode causes no new
    // reading.
    const QString readFor = QStringList{QString::number(quintptr(state.database.get())), state.programFolder,
                                        state.workMode == WorkMode::Editor ? state.workFolder : QString()}
                                .join('\n');
    if (readFor != readFor_) {
        names_ = objecttexts::namesByIdentifier(state, kind_, table_);
        readFor_ = readFor;
    }
    return names_;
}
