/*
 * Builds the page that edits one rune: the file list on the left, the name, text and value fields
 * with the save button on the right. The constructor ties the value fields to their keys through
 * binder_, then hands binder, editor and controls to setEditing together with the callbacks that
 * load the chosen file and save the fields. showStartFolder points the list at the rune folder,
 * and a switch of work mode goes the same way.
 */
#include "ui/editors/RunePage.h"

#include "core/database/Workspace.h"
#include "core/editors/Kinds.h"
#include "core/editors/MagicTables.h"
#include "ui/app/FileList.h"
#include "ui/app/PageRegistry.h"
#include "ui/app/Widgets.h"
#include "ui/editors/ObjectTextFields.h"
#include "ui/editors/PageParts.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The lambda is how the page gets created from its registration; the constructor takes its object
// name from the same entry, so the two cannot drift apart.
const RegisteredPage runePageRegistration{kinds::rune, "TabSheet4", RunePage::staticMetaObject,
                                   [](Workspace& state, const EditorKind& kind) -> QWidget* { return new RunePage(state, kind); }};

} // namespace

RunePage::RunePage(Workspace& state, const EditorKind& kind, QWidget* parent)
    : EditorPage(parent), state_(state)
{
    setObjectName(QLatin1String(runePageRegistration.name()));

    // The three controls made here end up in different places: the list in the left column, the
    // name in the form's first row and the save button under the group.
    const FileControls controls = makeFileControls("FileListBox4", "Label47", "Button7");
    FileListBox4 = controls.list;
    FileListBox4->setFixedWidth(210);
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(makeLabel("Label45"));
    listColumn->addWidget(FileListBox4->filterBox());
    listColumn->addWidget(FileListBox4);

    ComboBox11 = makeSelector("ComboBox11", magicLevels().captions());
    auto* Edit33 = makeNumberEdit("Edit33", 64);
    ComboBox12 = makeSelector("ComboBox12", magicElements().captions());
    ComboBox11->setMinimumWidth(160);
    ComboBox12->setMinimumWidth(160);
    binder_.bind(QStringLiteral("level"), ComboBox11);
    binder_.bind(QStringLiteral("required-hero-level"), Edit33);
    binder_.bind(QStringLiteral("element"), ComboBox12);

    auto* form = new QFormLayout;
    // Keeps the fields at their own width when the window grows, instead of stretching them across
    // the form.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(makeLabel("Label46"), controls.name);
    auto* texts = new ObjectTextFields(this, kind, "Label175", "Label176");
    texts->addRows(form);
    form->addRow(makeLabel("Label48"), ComboBox11);
    form->addRow(makeLabel("Label49"), Edit33);
    form->addRow(makeLabel("Label50"), ComboBox12);

    // makeCostRow also binds each key to its field, so these eight need no bind call here. Columns
    // follow the order of this list, from wood in column 0 to mana in column 7.
    QGridLayout* costs = makeCostRow(
        {
            {"wood", makeLabel("Label52"), makeNumberEdit("Edit34")},
            {"ore", makeLabel("Label53"), makeNumberEdit("Edit35")},
            {"mercury", makeLabel("Label54"), makeNumberEdit("Edit36")},
            {"crystals", makeLabel("Label55"), makeNumberEdit("Edit37")},
            {"sulphur", makeLabel("Label56"), makeNumberEdit("Edit38")},
            {"gems", makeLabel("Label57"), makeNumberEdit("Edit39")},
            {"gold", makeLabel("Label58"), makeNumberEdit("Edit40")},
            {"mana", makeLabel("Label59"), makeNumberEdit("Edit41")},
        },
        binder_);

    auto* group = named(new QGroupBox, "GroupBox4");
    auto* groupColumn = new QVBoxLayout(group);
    groupColumn->addLayout(form);
    groupColumn->addSpacing(8);
    groupColumn->addWidget(makeLabel("Label51"));
    groupColumn->addLayout(costs);

    auto* page = new QHBoxLayout(this);
    page->addLayout(listColumn, 0);
    page->addLayout(makeFieldColumn(group, controls.save), 1);

    // Comes after the last binding, so binder_ already holds all eleven fields: the three bound
    // above and the eight costs.
    setEditing(state_, kind, editor_, binder_, controls, [this] { FileListBox4Click(); },
               [this] { Button7Click(); });
    setTextFields(texts);
}

void RunePage::showStartFolder()
{
    nameListEntries();
    pointList(FileListBox4, state_, RuneEditor::relativeFolder());
}

void RunePage::FileListBox4Click()
{
    if (!loadChosen())
        return;
}
