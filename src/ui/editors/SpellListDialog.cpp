#include "ui/editors/SpellListDialog.h"

#include "core/editors/CreatureEditor.h"
#include "core/editors/SpellTables.h"
#include "ui/app/Shell.h"
#include "ui/app/Widgets.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

SpellListDialog::SpellListDialog(CreatureEditor& editor, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      editor_(editor)
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Zaklęcia"));
    setModal(true);

    auto* title = makeLabel("Label1", QStringLiteral("Dodaj zaklęcie"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    ComboBox1 = makeSelector("ComboBox1", creatureSpells().captions());
    ComboBox1->setMaxVisibleItems(20);
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboBox1->setCurrentIndex(0);
    ComboBox2 = makeSelector("ComboBox2", masteryLevels().captions());
    ComboBox2->setCurrentIndex(0);
    Button1 = named(new QPushButton(QStringLiteral("Dodaj")), "Button1");

    ValueListEditor1 = named(new QTableWidget(1, 2), "ValueListEditor1");
    ValueListEditor1->setHorizontalHeaderLabels({QStringLiteral("Zaklęcie"), QStringLiteral("Poziom")});
    ValueListEditor1->setColumnWidth(0, 167);
    ValueListEditor1->setColumnWidth(1, 84);
    ValueListEditor1->verticalHeader()->hide();
    ValueListEditor1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ValueListEditor1->setSelectionMode(QAbstractItemView::NoSelection);
    ValueListEditor1->setWordWrap(false);
    ValueListEditor1->setFixedWidth(167 + 84 + 2 * ValueListEditor1->frameWidth()
                                    + ValueListEditor1->verticalScrollBar()->sizeHint().width());

    auto* form = new QFormLayout;
    form->addRow(makeLabel("Label2", QStringLiteral("Zaklęcie:")), ComboBox1);
    form->addRow(makeLabel("Label3", QStringLiteral("Poziom:")), ComboBox2);

    auto* column = new QVBoxLayout(this);
    column->addWidget(title);
    column->addLayout(form);
    column->addWidget(Button1, 0, Qt::AlignRight);
    column->addWidget(makeLabel("Label4", QStringLiteral("Dodano zaklęcia:")));
    column->addWidget(ValueListEditor1);
    setFixedSize(sizeHint().expandedTo(QSize(0, 330)));

    connect(Button1, &QPushButton::clicked, this, shell::guarded(this, &SpellListDialog::Button1Click));
}

void SpellListDialog::showCentred()
{
    move(screen()->availableGeometry().center() - rect().center());
    exec();
}

void SpellListDialog::clearAdded()
{
    ValueListEditor1->setRowCount(0);
    blankRowLeft_ = false;
}

void SpellListDialog::Button1Click()
{
    const int spell = ComboBox1->currentIndex();
    const int mastery = ComboBox2->currentIndex();
    editor_.addSpell(spell, mastery);

    int row = 0;
    if (blankRowLeft_) {
        blankRowLeft_ = false;
    } else {
        row = ValueListEditor1->rowCount();
        ValueListEditor1->insertRow(row);
    }
    auto* spellItem = new QTableWidgetItem(ComboBox1->itemText(spell));
    // Long names do not fit the column; the hint shows them whole.
    spellItem->setToolTip(spellItem->text());
    ValueListEditor1->setItem(row, 0, spellItem);
    ValueListEditor1->setItem(row, 1, new QTableWidgetItem(ComboBox2->itemText(mastery)));
}
