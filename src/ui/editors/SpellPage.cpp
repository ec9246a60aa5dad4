/*
 * Builds the page that edits one spell and lets two selectors decide which spell list is shown.
 * The adventure row of ComboBox5 shows its list at once; the combat row only turns on ComboBox6,
 * whose school then picks the list. Both ways end in showList, which keeps the list's name in
 * listName_ for loading a chosen file. A list is replaced only after leaveFor has agreed, and the
 * form is cleared in between.
 */
#include "ui/editors/SpellPage.h"

#include "core/database/Workspace.h"
#include "core/editors/Kinds.h"
#include "core/editors/MagicTables.h"
#include "ui/app/FileList.h"
#include "ui/app/PageRegistry.h"
#include "ui/app/Shell.h"
#include "ui/app/Widgets.h"
#include "ui/editors/ObjectTextFields.h"
#include "ui/editors/PageParts.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr int adventureRow = 0;
constexpr int combatRow = 1;

} // namespace

namespace {

const RegisteredPage spellPageRegistration{kinds::spell, "TabSheet3", SpellPage::staticMetaObject,
                                   [](Workspace& state, const EditorKind& kind) -> QWidget* { return new SpellPage(state, kind); }};

} // namespace

SpellPage::SpellPage(Workspace& state, const EditorKind& kind, QWidget* parent)
    : EditorPage(parent), state_(state)
{
    setObjectName(QLatin1String(spellPageRegistration.name()));

    // The caption loader only relabels rows that exist, so both are made here, empty. Their order
    // must match adventureRow and combatRow.
    ComboBox5 = makeSelector("ComboBox5", {QString(), QString()}); // adventure map, combat
    ComboBox5->setCurrentIndex(adventureRow);
    ComboBox6 = makeSelector("ComboBox6", SpellEditor::schools().captions());
    ComboBox6->setEnabled(false);
    const FileControls controls = makeFileControls("FileListBox3", "Label37", "Button6");
    FileListBox3 = controls.list;
    schoolLabel_ = makeLabel("Label38");
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(makeLabel("Label35"));
    listColumn->addWidget(ComboBox5);
    listColumn->addWidget(schoolLabel_);
    listColumn->addWidget(ComboBox6);
    listColumn->addWidget(FileListBox3->filterBox());
    listColumn->addWidget(FileListBox3);

    ComboBox7 = makeSelector("ComboBox7", magicLevels().captions());
    ComboBox8 = makeSelector("ComboBox8", SpellEditor::schools().captions());
    auto* Edit31 = makeNumberEdit("Edit31", 64);
    auto* Edit32 = makeNumberEdit("Edit32", 64);
    ComboBox9 = makeSelector("ComboBox9", magicElements().captions());
    for (QComboBox* selector : {ComboBox7, ComboBox8, ComboBox9})
        selector->setMinimumWidth(220);
    binder_.bind(QStringLiteral("level"), ComboBox7);
    binder_.bind(QStringLiteral("school"), ComboBox8);
    binder_.bind(QStringLiteral("required-hero-level"), Edit31);
    binder_.bind(QStringLiteral("mana"), Edit32);
    binder_.bind(QStringLiteral("element"), ComboBox9);

    auto* group = named(new QGroupBox, "GroupBox3");
    auto* form = new QFormLayout(group);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(makeLabel("Label36"), controls.name);
    auto* texts = new ObjectTextFields(this, kind, "Label173", "Label174");
    texts->addRows(form);
    form->addRow(makeLabel("Label39"), ComboBox7);
    form->addRow(makeLabel("Label40"), ComboBox8);
    form->addRow(makeLabel("Label41"), Edit31);
    form->addRow(makeLabel("Label42"), Edit32);
    form->addRow(makeLabel("Label43"), ComboBox9);

    auto* page = new QHBoxLayout(this);
    page->addLayout(listColumn, 0);
    page->addLayout(makeFieldColumn(group, controls.save), 1);

    setEditing(state_, kind, editor_, binder_, controls, [this] { FileListBox3Click(); },
               [this] { Button6Click(); });
    setTextFields(texts);
    watchSelector(ComboBox5);
    watchSelector(ComboBox6);
    // The activated signal comes from the user's choice, not from a row set in code, so emptying
    // ComboBox6 from ComboBox5Change does not start ComboBox6Change.
    connect(ComboBox5, &QComboBox::activated, this, shell::guarded(this, &SpellPage::ComboBox5Change));
    connect(ComboBox6, &QComboBox::activated, this, shell::guarded(this, &SpellPage::ComboBox6Change));
}

// Needs the captions in place, as the label's hint depends on its text. A hint of 230 makes the
// list and both selectors 230 wide; a hint of 150 leaves them at 190.
void SpellPage::fitToCaptions()
{
    // As wide as the longest of the list column's captions.
    FileListBox3->setFixedWidth(qMax(190, schoolLabel_->sizeHint().width()));
    ComboBox5->setFixedWidth(FileListBox3->width());
    ComboBox6->setFixedWidth(FileListBox3->width());
}

void SpellPage::showStartFolder()
{
    setSelectorRow(ComboBox5, adventureRow);
    // Setting the row in code does not emit activated, so the handler is called directly.
    ComboBox5Change();
}

void SpellPage::ComboBox5Change()
{
    if (ComboBox5->currentIndex() == combatRow) {
        // The list waits for a school.
        ComboBox6->setEnabled(true);
        // The old list and the loaded spell stay until a school is chosen, so there is nothing to
        // leave or clear yet.
        return;
    }
    // Asked before anything changes: on a refusal the form, the school selector and the list stay
    // as they were.
    if (!leaveFor(ComboBox5))
        return;
    clearForm();
    // Row -1 shows no school, so a later switch to combat starts without one chosen.
    setSelectorRow(ComboBox6, -1);
    ComboBox6->setEnabled(false);
    showList(SpellEditor::adventureListName());
}

void SpellPage::ComboBox6Change()
{
    const int school = ComboBox6->currentIndex();
    // The row is tested first: it is -1 while no school is chosen, which is no valid index for the
    // folder lookup below.
    if (school < 0 || !leaveFor(ComboBox6))
        return;
    clearForm();
    // Row n of the selector takes folder n, so schools and schoolFolders must keep the same order.
    showList(SpellEditor::schoolFolders().at(school));
}

void SpellPage::showList(const QString& listName)
{
    listName_ = listName;
    nameListEntries(listName);
    pointList(FileListBox3, state_, SpellEditor::listFolder(listName));
}

void SpellPage::FileListBox3Click()
{
    // The name of the list goes along because the same list widget shows adventure spells and
    // every school. If nothing was loaded, ComboBox8 keeps its state.
    if (!loadChosen(listName_))
        return;
    // An adventure-map spell has no kind of magic to choose.
    ComboBox8->setEnabled(!editor_.isAdventureSpell());
}
