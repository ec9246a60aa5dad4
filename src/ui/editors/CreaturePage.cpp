/*
 * Builds the form for one creature file and joins it to the load, mark and save cycle of
 * EditorPage. The constructor lays out the controls, ties each field to a key in binder_, and
 * hands editor, binder and controls to setEditing. A new town asks about unsaved edits, empties
 * the form and refills the list; a choice in the list loads that file and enables the spell
 * button. The spell dialog works on the same editor_ as the fields, so its changes go out with the
 * same save and are reported through noteEdits.
 */
#include "ui/editors/CreaturePage.h"

#include "core/base/Text.h"
#include "core/database/Workspace.h"
#include "core/editors/Kinds.h"
#include "core/editors/Towns.h"
#include "ui/app/FileList.h"
#include "ui/app/PageRegistry.h"
#include "ui/app/Shell.h"
#include "ui/app/Widgets.h"
#include "ui/editors/GameValueMarks.h"
#include "ui/editors/ObjectTextFields.h"
#include "ui/editors/PageParts.h"
#include "ui/editors/SpellListDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// A label and its field on one row of a grid, from column `column`.
void addRow(QGridLayout* grid, int row, int column, QLabel* label, QWidget* field)
{
    // The buddy lets a mnemonic in the label's caption move the focus to the field.
    label->setBuddy(field);
    grid->addWidget(label, row, column);
    // Left alignment keeps the field at its own width when the column is wider.
    grid->addWidget(field, row, column + 1, Qt::AlignLeft);
}

} // namespace

namespace {

const RegisteredPage creaturePageRegistration{kinds::creature, "TabSheet2", CreaturePage::staticMetaObject,
                                   [](Workspace& state, const EditorKind& kind) -> QWidget* { return new CreaturePage(state, kind); }};

} // namespace

CreaturePage::CreaturePage(Workspace& state, const EditorKind& kind, QWidget* parent)
    : EditorPage(parent), state_(state)
{
    // Set before makeStatusLine and setEditing run, because both build the names of their own
    // widgets by appending to this one.
    setObjectName(QLatin1String(creaturePageRegistration.name()));
    // The dialog is given editor_ itself. editor_ is declared before spellDialog_, so the dialog
    // is destroyed first and never outlives the editor it was given.
    spellDialog_ = std::make_unique<SpellListDialog>(editor_);

    ComboBox2 = makeSelector("ComboBox2", towns::captions(towns::Kind::Creatures));
    // The row has to be settled before watchSelector below, which records the current row as the
    // one to return to.
    ComboBox2->setCurrentIndex(0);
    const FileControls controls = makeFileControls("FileListBox2", "Label10", "Button4");
    FileListBox2 = controls.list;
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(makeLabel("Label33"));
    listColumn->addWidget(ComboBox2);
    listColumn->addWidget(FileListBox2->filterBox());
    listColumn->addWidget(FileListBox2);

    // Edit11, Edit22 and their labels are members because their change handlers enable and disable
    // them; most other fields are reached only through binder_.
    Edit11 = makeNumberEdit("Edit11", 64);
    Edit22 = makeNumberEdit("Edit22", 64);
    auto* ComboBox3 = makeSelector("ComboBox3", CreatureEditor::firstElements().captions());
    auto* ComboBox4 = makeSelector("ComboBox4", CreatureEditor::secondElements().captions());
    ComboBox3->setMinimumWidth(96);
    ComboBox4->setMinimumWidth(96);
    Label13 = makeLabel("Label13");
    Label21 = makeLabel("Label21");
    Label21->setWordWrap(true);
    auto* usesLabel = makeLabel("Label20");
    usesLabel->setWordWrap(true);

    struct Entry {
        const char* key;
        QLabel* label;
        QLineEdit* edit;
    };
    // The key is the name under which binder_ reads and writes the field. These tables drive both
    // the layout and the binding, and their order is the order of the rows.
    const Entry combat[] = {
        {"attack", makeLabel("Label11"), makeNumberEdit("Edit9", 64)},
        {"defence", makeLabel("Label12"), makeNumberEdit("Edit10", 64)},
        {"shots", Label13, Edit11},
        {"min-damage", makeLabel("Label14"), makeNumberEdit("Edit12", 64)},
        {"max-damage", makeLabel("Label15"), makeNumberEdit("Edit13", 64)},
        {"speed", makeLabel("Label16"), makeNumberEdit("Edit14", 64)},
        {"initiative", makeLabel("Label17"), makeNumberEdit("Edit15", 64)},
        {"hit-points", makeLabel("Label18"), makeNumberEdit("Edit16", 64)},
    };
    const Entry magic[] = {
        {"mana", makeLabel("Label19"), makeNumberEdit("Edit20", 64)},
        {"ability-uses", usesLabel, makeNumberEdit("Edit21", 64)},
        {"gate", Label21, Edit22},
    };
    const Entry growth{"weekly-growth", makeLabel("Label24"), makeNumberEdit("Edit23", 64)};
    // The loop over the costs counts to 7 and column 7 takes the spare width, so an entry added
    // here needs both numbers raised.
    const Entry costs[] = {
        {"wood", makeLabel("Label26"), makeNumberEdit("Edit24", 56)},
        {"ore", makeLabel("Label27"), makeNumberEdit("Edit25", 56)},
        {"mercury", makeLabel("Label28"), makeNumberEdit("Edit26", 56)},
        {"crystals", makeLabel("Label29"), makeNumberEdit("Edit27", 56)},
        {"sulphur", makeLabel("Label30"), makeNumberEdit("Edit28", 56)},
        {"gems", makeLabel("Label31"), makeNumberEdit("Edit29", 56)},
        {"gold", makeLabel("Label32"), makeNumberEdit("Edit30", 56)},
    };

    // Two columns of values over one row of costs, so every field shows at once.
    auto* values = new QGridLayout;
    values->setHorizontalSpacing(8);
    // Column 2 holds no widget; it is the gap between the label and field pairs in columns 0-1 and
    // 3-4.
    values->setColumnMinimumWidth(2, 12);
    // The name and description over both columns, their fields in line with the values'.
    auto* texts = new ObjectTextFields(this, kind, "Label171", "Label172");
    const int first = texts->addRows(values, 0, 4);
    // Both columns start again at the row after the texts, so attack and mana share a line. The
    // left one fills eight rows, first to first + 7; the right one six: three of magic, two
    // elements and the growth.
    int row = first;
    for (const Entry& entry : combat)
        addRow(values, row++, 0, entry.label, entry.edit);
    row = first;
    for (const Entry& entry : magic)
        addRow(values, row++, 3, entry.label, entry.edit);
    addRow(values, row++, 3, makeLabel("Label22"), ComboBox3);
    addRow(values, row++, 3, makeLabel("Label23"), ComboBox4);
    addRow(values, row++, 3, growth.label, growth.edit);
    values->setColumnStretch(4, 1);

    auto* costRow = new QGridLayout;
    costRow->setHorizontalSpacing(8);
    costRow->setVerticalSpacing(2);
    for (int column = 0; column < 7; ++column) {
        // The captions stand above the cost fields here, so addRow, which puts them side by side,
        // does not fit.
        costs[column].label->setBuddy(costs[column].edit);
        costRow->addWidget(costs[column].label, 0, column);
        costRow->addWidget(costs[column].edit, 1, column);
    }
    // An empty last column takes the spare width and keeps the seven costs together on the left.
    costRow->setColumnStretch(7, 1);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(makeLabel("Label9"));
    nameRow->addWidget(controls.name, 1);

    auto* group = named(new QGroupBox, "GroupBox2");
    auto* groupColumn = new QVBoxLayout(group);
    groupColumn->addLayout(nameRow);
    groupColumn->addSpacing(4);
    groupColumn->addLayout(values);
    groupColumn->addSpacing(8);
    groupColumn->addWidget(makeLabel("Label25"));
    groupColumn->addLayout(costRow);
    groupColumn->addStretch();

    Button5 = named(new QPushButton, "Button5");
    // Stays disabled until FileListBox2Click has loaded a file, since the dialog edits the spells
    // of the loaded document.
    Button5->setEnabled(false);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(makeLabel("Label34"));
    buttonRow->addWidget(Button5);
    buttonRow->addStretch();
    buttonRow->addWidget(controls.save);

    auto* fieldColumn = new QVBoxLayout;
    fieldColumn->addWidget(group, 1);
    fieldColumn->addLayout(buttonRow);
    fieldColumn->addWidget(makeStatusLine());

    // Installing this layout gives the save button its parent widget. It must come before
    // setEditing, where placeWhereUsed does nothing for a save button without a parent that has a
    // layout.
    auto* page = new QHBoxLayout(this);
    page->addLayout(listColumn, 0);
    page->addLayout(fieldColumn, 1);
    // Wide enough for the longest town, "Fanatyczne Jednostki Przystani".
    ComboBox2->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The list follows the selector's hint but is at least 150 wide: a hint of 210 makes both 210,
    // a hint of 120 makes both 150.
    FileListBox2->setFixedWidth(qMax(150, ComboBox2->sizeHint().width()));
    ComboBox2->setFixedWidth(FileListBox2->width());

    const auto bind = [this](const Entry& entry) { binder_.bind(QString::fromLatin1(entry.key), entry.edit); };
    std::for_each(std::begin(combat), std::end(combat), bind);
    std::for_each(std::begin(magic), std::end(magic), bind);
    bind(growth);
    std::for_each(std::begin(costs), std::end(costs), bind);
    binder_.bind(QStringLiteral("element-1"), ComboBox3);
    binder_.bind(QStringLiteral("element-2"), ComboBox4);

    // The handlers are passed as plain callbacks; setEditing connects them to the list and the
    // save button under a guard, so they are not connected again below.
    setEditing(state_, kind, editor_, binder_, controls,
               [this] { FileListBox2Click(); }, [this] { Button4Click(); });
    setTextFields(texts);
    watchSelector(ComboBox2);
    // The signal activated comes only from a user's choice, so rows set by code do not run the
    // handler. It follows currentIndexChanged, so watchSelector has already noted the previous row
    // when leaveFor asks for it.
    connect(ComboBox2, &QComboBox::activated, this, shell::guarded(this, &CreaturePage::ComboBox2Change));
    connect(Edit11, &QLineEdit::textChanged, this, shell::guarded(this, &CreaturePage::Edit11Change));
    connect(Edit22, &QLineEdit::textChanged, this, shell::guarded(this, &CreaturePage::Edit22Change));
    connect(Button5, &QPushButton::clicked, this, shell::guarded(this, &CreaturePage::Button5Click));
    // Keeps the unsaved state and the marks in step while the dialog is still open.
    connect(spellDialog_.get(), &SpellListDialog::spellsChanged, this, [this] { noteEdits(); });
}

// Called by markGameDifferences after each change of the form, with an empty list when nothing is
// loaded or the game has no such file. The dialog gets the changes in either case, so that it can
// drop old marks.
void CreaturePage::showListChanges(const QList<ListChange>& changes)
{
    spellDialog_->showChanges(changes);
    if (changes.isEmpty() || !gameEntry()) {
        fieldMarks().unmark(Button5);
        return;
    }
    // The button stands for all the lists at once, so its mark shows the entries of every list in
    // the game's file, joined by commas.
    QStringList spells;
    for (const auto& [key, entries] : gameEntry()->lists) {
        for (const QByteArray& entry : entries)
            spells << gamevalues::entryShown(entry);
    }
    // The null last argument means that the button's mark offers no way to put the game's spells
    // back.
    fieldMarks().mark({Button5},
                      spells.isEmpty() ? text::pick(QStringLiteral("(brak zaklęć)"), QStringLiteral("(no spells)"))
                                       : spells.join(QStringLiteral(", ")),
                      nullptr);
}

// Defined here, where SpellListDialog is a complete type; unique_ptr needs that to delete it, and
// the header only declares the class.
CreaturePage::~CreaturePage() = default;

void CreaturePage::fitToCaptions()
{
    spellDialog_->fitToCaptions();
}

void CreaturePage::showStartFolder()
{
    // setSelectorRow runs no change handler, so the list is pointed by hand. The form itself is
    // not touched here.
    setSelectorRow(ComboBox2, 0);
    showTown(0);
}

void CreaturePage::ComboBox2Change()
{
    // On a refusal leaveFor has already put the selector back on its former row, so the list and
    // the form still agree with it.
    if (!leaveFor(ComboBox2))
        return;
    // The file shown belongs to the former town, so it is closed before the list moves. If
    // showTown then throws, the form is already empty.
    clearForm();
    showTown(ComboBox2->currentIndex());
}

QWidget* CreaturePage::captionedDialog() const
{
    return spellDialog_.get();
}

void CreaturePage::showTown(int row)
{
    // The naming takes effect at the list's next fill, so it has to be set before pointTownList
    // fills it.
    nameListEntries(towns::folderNames(towns::Kind::Creatures).value(row));
    pointTownList(FileListBox2, state_, this->kind(), CreatureEditor::listFolder(row),
                  towns::folderNames(towns::Kind::Creatures).value(row));
}

void CreaturePage::FileListBox2Click()
{
    // The town's folder name is the first part of the entry's name. False means that the user kept
    // the file shown, whose button state is already right.
    if (!loadChosen(towns::folderNames(towns::Kind::Creatures).value(ComboBox2->currentIndex())))
        return;
    Button5->setEnabled(true);
}

void CreaturePage::Edit11Change()
{
    // Only the exact text "0" greys the field and its caption; "10" or an empty field leaves them
    // enabled. It runs on every change of the text, so showing a creature with another value
    // enables them again.
    const bool enabled = Edit11->text() != QStringLiteral("0");
    Edit11->setEnabled(enabled);
    Label13->setEnabled(enabled);
}

void CreaturePage::Edit22Change()
{
    // The same rule as for Edit11, applied to the gate field and its caption.
    const bool enabled = Edit22->text() != QStringLiteral("0");
    Edit22->setEnabled(enabled);
    Label21->setEnabled(enabled);
}

void CreaturePage::Button5Click()
{
    // Done at each opening and not once in the constructor, since the work mode can change while
    // the page lives.
    spellDialog_->nameSpells(spellNames_.of(state_));
    spellDialog_->showCentred();
    // Spells taught or taken away stay in the document until the save.
    noteEdits();
}

void CreaturePage::clearShownFile()
{
    // clearForm calls this after closing the file, when the dialog would have no document to work
    // on.
    Button5->setEnabled(false);
}
