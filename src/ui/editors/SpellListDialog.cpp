/*
 * Shows the spells the creature editor holds in a two-column table and lets the user add, remove
 * or restore them. The dialog keeps no list of its own: a change goes to editor_ first, refresh
 * then rebuilds the table from it, and spellsChanged is emitted last, when both agree. Table rows
 * stand in the order of knownSpells, so a row number doubles as the position given to removeSpell.
 * Differences from the game's file go to marks_, which works on the same table.
 */
#include "ui/editors/SpellListDialog.h"

#include "core/editors/CreatureEditor.h"
#include "core/editors/SpellTables.h"
#include "ui/app/Shell.h"
#include "ui/app/Widgets.h"
#include "ui/editors/GameValueMarks.h"
#include "ui/editors/PageParts.h"
#include "ui/lang/CaptionLoader.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

// The editor is held by reference and must outlive the dialog.
SpellListDialog::SpellListDialog(CreatureEditor& editor, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      editor_(editor)
{
    setObjectName(QStringLiteral("TForm2"));
    setModal(true);

    auto* title = makeLabel("Label1");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    ComboBox1 = makeSelector("ComboBox1", creatureSpells().captions());
    ComboBox1->setMaxVisibleItems(20);
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboBox1->setCurrentIndex(0);
    ComboBox2 = makeSelector("ComboBox2", masteryLevels().captions());
    ComboBox2->setCurrentIndex(0);
    Button1 = named(new QPushButton, "Button1");

    ValueListEditor1 = named(new QTableWidget(0, 2), "ValueListEditor1");
    ValueListEditor1->setColumnWidth(0, 167);
    ValueListEditor1->setColumnWidth(1, 84);
    ValueListEditor1->verticalHeader()->hide();
    ValueListEditor1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ValueListEditor1->setSelectionMode(QAbstractItemView::SingleSelection);
    ValueListEditor1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ValueListEditor1->setWordWrap(false);
    ValueListEditor1->horizontalHeader()->setStretchLastSection(true);
    // Both columns (167 + 84 = 251), the frame on either side and the vertical scroll bar fit in
    // this width, so a long list does not cover the second column.
    ValueListEditor1->setMinimumWidth(167 + 84 + 2 * ValueListEditor1->frameWidth()
                                      + ValueListEditor1->verticalScrollBar()->sizeHint().width());
    removeButton_ = named(new QPushButton, "RemoveSpellButton");
    removeButton_->setEnabled(false);

    auto* form = new QFormLayout;
    form->addRow(makeLabel("Label2"), ComboBox1);
    form->addRow(makeLabel("Label3"), ComboBox2);

    auto* column = new QVBoxLayout(this);
    column->addWidget(title);
    column->addLayout(form);
    column->addWidget(Button1, 0, Qt::AlignRight);
    column->addWidget(makeLabel("Label4"));
    column->addWidget(ValueListEditor1, 1);
    // Beside the button, the game's spells the creature no longer knows.
    auto* missing = named(new QLabel, "ValueListEditor1GameEntries");
    // The caption loader passes over a control with this mark, so loading captions does not
    // overwrite the text put here at run time.
    captions::markRuntimeText(missing);
    auto* removeRow = new QHBoxLayout;
    removeRow->addWidget(missing, 1);
    removeRow->addWidget(removeButton_, 0, Qt::AlignTop);
    column->addLayout(removeRow);
    // The lambda asks the editor for its list at each call instead of keeping a copy. With no
    // entry 0, value gives a default pair rather than reading out of range.
    marks_ = new ListMarks(ValueListEditor1, missing, [this] { return editor_.lists().value(0).second; }, this);
    marks_->onRestore(
        [this](const QByteArray& entry) {
            // A restored entry carries its spell and mastery as text, so addSpell gets the split
            // parts here, where Button1Click gives it selector rows.
            const auto [spell, mastery] = fields::splitListEntry(entry);
            editor_.addSpell(spell, mastery);
            refresh();
            emit spellsChanged();
        },
        [this](int row) {
            editor_.removeSpell(row);
            refresh();
            emit spellsChanged();
        });

    connect(Button1, &QPushButton::clicked, this, shell::guarded(this, &SpellListDialog::Button1Click));
    connect(removeButton_, &QPushButton::clicked, this, shell::guarded(this, &SpellListDialog::removeChosenSpell));
    connect(ValueListEditor1, &QTableWidget::itemSelectionChanged, this,
            [this] { removeButton_->setEnabled(!ValueListEditor1->selectedItems().isEmpty()); });
}

void SpellListDialog::fitToCaptions()
{
    // It opens at the size it was designed for; a longer list may have it taller or wider.
    setMinimumSize(sizeHint());
    // Takes the larger of each dimension: a hint of 300 by 280 opens at 300 by 330, while 300 by
    // 400 stays as it is. Captions must be in place before this, since the hint depends on them.
    resize(sizeHint().expandedTo(QSize(0, 330)));
}

void SpellListDialog::showCentred()
{
    refresh();
    // Half the dialog's size is taken off the centre of the usable screen. On a 1920 by 1080 area
    // at the origin, a 400 by 330 dialog goes to 959 - 199 = 760 and 539 - 164 = 375. It has to
    // happen before exec, which returns only once the dialog is closed.
    move(screen()->availableGeometry().center() - rect().center());
    exec();
}

void SpellListDialog::nameSpells(const QHash<QByteArray, QString>& names)
{
    // The identifiers must be in the order of the selector's rows; both come from creatureSpells.
    // The table takes its texts from this selector, so it shows the new names at the next refresh.
    nameObjectRows(ComboBox1, creatureSpells().ids(), names);
}

void SpellListDialog::refresh()
{
    const QList<CreatureEditor::KnownSpell> known = editor_.knownSpells();
    // Deletes the old items but leaves the column titles, which the caption loader sets.
    ValueListEditor1->clearContents();
    ValueListEditor1->setRowCount(static_cast<int>(known.size()));
    // Captions as the selectors show them in the language of the moment; an identifier no row
    // stands for shows as it is.
    const auto caption = [](QComboBox* selector, const ValueTable& rows, const QByteArray& id) {
        const std::optional<int> row = rows.rowOf(id);
        return row ? selector->itemText(*row) : QString::fromUtf8(id);
    };
    for (int row = 0; row < known.size(); ++row) {
        auto* spellItem = new QTableWidgetItem(caption(ComboBox1, creatureSpells(), known[row].spell));
        // Long names do not fit the column; the hint shows them whole.
        spellItem->setToolTip(spellItem->text());
        ValueListEditor1->setItem(row, 0, spellItem);
        ValueListEditor1->setItem(row, 1, new QTableWidgetItem(caption(ComboBox2, masteryLevels(), known[row].mastery)));
    }
    removeButton_->setEnabled(false);
    // Comes last because clearContents deleted the items of the earlier table; the marks need the
    // new ones.
    marks_->reshow();
}

void SpellListDialog::showChanges(const QList<ListChange>& changes)
{
    marks_->show(QStringLiteral("spells"), changes);
}

void SpellListDialog::Button1Click()
{
    editor_.addSpell(ComboBox1->currentIndex(), ComboBox2->currentIndex());
    refresh();
    emit spellsChanged();
}

void SpellListDialog::removeChosenSpell()
{
    const QList<QTableWidgetItem*> chosen = ValueListEditor1->selectedItems();
    if (chosen.isEmpty())
        return;
    // A selected row yields an item for each of its cells, all with the same row, so the first is
    // enough. The row is read before refresh, which deletes the item.
    editor_.removeSpell(chosen.first()->row());
    refresh();
    emit spellsChanged();
}
