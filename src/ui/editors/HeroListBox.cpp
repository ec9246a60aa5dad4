/*
 * Builds one list's group box, with a grid on the left and a fixed-width column of controls on the
 * right, and keeps the controls in step with the add or remove mode. A caller fills it through
 * show(), then reads adding() and either chosenEntry() or chosenRecord() to learn what the user
 * asks for. Nothing here edits the entries themselves, so after a change the caller has to call
 * show() again with the new list.
 */
#include "ui/editors/HeroListBox.h"

#include "core/editors/HeroTables.h"
#include "ui/app/Widgets.h"
#include "ui/lang/CaptionLoader.h"

#include <QAbstractItemView>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int controlsWidth = 190;

// A selector of identifiers: narrow on the page, its list as wide as its longest row.
QComboBox* identifierSelector(const char* name, const QStringList& ids)
{
    QComboBox* box = makeSelector(name, ids);
    box->setFixedWidth(controlsWidth);
    // Measured after makeSelector has been given the identifiers, since the hint comes from the
    // rows the view holds.
    box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) + 24);
    box->setCurrentIndex(0);
    return box;
}

} // namespace

HeroListBox::HeroListBox(const Names& names, QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QString::fromLatin1(names.group));

    grid_ = named(new QTableWidget(0, names.columns), names.grid);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setWordWrap(false);
    // Only the skill grid's cells may be typed into; the page checks what is typed.
    if (!names.level)
        grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    entry_ = identifierSelector(names.entry, names.entries->ids());
    auto* form = new QFormLayout;
    form->addRow(makeLabel(names.entryLabel), entry_);
    // level_ stays null for a list without masteries, and the other methods test it before
    // touching the second selector or the second column.
    if (names.level) {
        level_ = identifierSelector(names.level, skillMasteries().ids());
        form->addRow(makeLabel(names.levelLabel), level_);
        grid_->setColumnWidth(0, 200);
    }
    add_ = named(new QRadioButton, names.add);
    remove_ = named(new QRadioButton, names.remove);
    // The starting state is set by hand because toggled is connected only at the end of the
    // constructor. It matches an empty list: add mode, with nothing to remove.
    add_->setChecked(true);
    remove_->setEnabled(false);
    record_ = makeSelector(names.record, {});
    record_->setFixedWidth(64);
    record_->setEnabled(false);
    execute_ = named(new QPushButton, names.execute);
    execute_->setEnabled(false);

    auto* modes = new QHBoxLayout;
    modes->addWidget(add_);
    modes->addWidget(remove_);
    modes->addStretch();
    auto* recordRow = new QHBoxLayout;
    recordRow->addWidget(makeLabel(names.recordLabel));
    recordRow->addWidget(record_);
    recordRow->addStretch();
    recordRow->addWidget(execute_);

    // The same width in every list, so that the grids line up.
    auto* controlColumn = new QWidget;
    controlColumn->setFixedWidth(controlsWidth + 90);
    auto* controls = new QVBoxLayout(controlColumn);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->addLayout(form);
    controls->addLayout(modes);
    controls->addLayout(recordRow);
    // Under the controls, in the room the column has to spare: nothing moves when it fills.
    missing_ = named(new QLabel, (QByteArray(names.grid) + "GameEntries").constData());
    captions::markRuntimeText(missing_);
    controls->addWidget(missing_);
    controls->addStretch();
    auto* row = new QHBoxLayout(this);
    row->addWidget(grid_, 1);
    row->addWidget(controlColumn);

    // One connection serves both buttons: they share a parent and are auto-exclusive, so checking
    // remove_ unchecks add_ and fires its toggled.
    connect(add_, &QRadioButton::toggled, this, &HeroListBox::modeChanged);
}

void HeroListBox::show(const QList<herofile::Entry>& entries)
{
    {
        // Filling the cells would otherwise emit the grid's change signals, which a listener could
        // take for typing. The inner scope ends the block once the rows are in.
        const QSignalBlocker quiet(grid_);
        grid_->setRowCount(static_cast<int>(entries.size()));
        for (int row = 0; row < entries.size(); ++row) {
            auto* id = new QTableWidgetItem(QString::fromUtf8(entries[row].id));
            id->setToolTip(id->text());
            grid_->setItem(row, 0, id);
            if (level_)
                grid_->setItem(row, 1, new QTableWidgetItem(QString::fromUtf8(entries[row].mastery)));
        }
    }
    QStringList numbers;
    for (int record = 1; record <= entries.size(); ++record)
        numbers << QString::number(record);
    record_->clear();
    record_->addItems(numbers);
    // Numbers start at 1 and indexes at 0: three entries give "1", "2", "3" and index 2, which
    // shows "3". An empty list gives -1, so no record is chosen.
    record_->setCurrentIndex(static_cast<int>(numbers.size()) - 1);
    remove_->setEnabled(!entries.isEmpty());
    // Remove mode can't outlast the last entry, or the disabled remove_ would stay checked with no
    // record to pick.
    if (entries.isEmpty())
        add_->setChecked(true);
    modeChanged();
}

bool HeroListBox::adding() const
{
    return add_->isChecked();
}

herofile::Entry HeroListBox::chosenEntry() const
{
    // Without a mastery selector the entry's mastery is left empty.
    return {entry_->currentText().toUtf8(), level_ ? level_->currentText().toUtf8() : QByteArray()};
}

std::optional<int> HeroListBox::chosenRecord() const
{
    const int row = record_->currentIndex();
    // The index is also the entry's position in the list last given to show(), so the shown number
    // "3" comes back as 2.
    return row < 0 ? std::nullopt : std::optional<int>(row);
}

void HeroListBox::modeChanged()
{
    const bool adding = add_->isChecked();
    entry_->setEnabled(adding);
    if (level_)
        level_->setEnabled(adding);
    record_->setEnabled(!adding);
}
