/*
 * Edits one building file, found through two selectors, a town and a kind of building, whose
 * folders together decide what the file list shows. Changing either selector first settles unsaved
 * edits, then empties the form and points the list at the new pair. pair_ remembers that pair, and
 * a click in the list loads with it, so it must change together with the list. Loading also
 * renames the creature rows and disables their selector for a building that recruits nothing.
 */
#include "ui/editors/BuildingPage.h"

#include "core/database/Workspace.h"
#include "core/editors/DwellingCreatures.h"
#include "core/editors/Kinds.h"
#include "core/editors/Towns.h"
#include "ui/app/FileList.h"
#include "ui/app/PageRegistry.h"
#include "ui/app/Shell.h"
#include "ui/app/Widgets.h"
#include "ui/editors/PageParts.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Keeps the order of the rows, since the selector's index is later passed to
// BuildingEditor::buildingFolder() as the row number.
QStringList rowCaptions(const QList<BuildingEditor::Row>& rows)
{
    QStringList out;
    for (const BuildingEditor::Row& row : rows)
        out << row.caption;
    return out;
}

} // namespace

namespace {

const RegisteredPage buildingPageRegistration{kinds::building, "TabSheet5", BuildingPage::staticMetaObject,
                                   [](Workspace& state, const EditorKind& kind) -> QWidget* { return new BuildingPage(state, kind); }};

} // namespace

BuildingPage::BuildingPage(Workspace& state, const EditorKind& kind, QWidget* parent)
    : EditorPage(parent), state_(state)
{
    setObjectName(QLatin1String(buildingPageRegistration.name()));

    ComboBox14 = makeSelector("ComboBox14", towns::captions(towns::Kind::Buildings));
    // makeSelector() leaves no row chosen, but the folder of a pair needs a row from both
    // selectors.
    ComboBox14->setCurrentIndex(0);
    ComboBox13 = makeSelector("ComboBox13", rowCaptions(BuildingEditor::buildings()));
    ComboBox13->setCurrentIndex(0);
    const FileControls controls = makeFileControls("FileListBox5", "Label63", "Button8");
    FileListBox5 = controls.list;
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(makeLabel("Label60"));
    listColumn->addWidget(ComboBox14);
    listColumn->addWidget(makeLabel("Label61"));
    listColumn->addWidget(ComboBox13);
    listColumn->addWidget(FileListBox5->filterBox());
    listColumn->addWidget(FileListBox5);
    // Wide enough for the longest building kind, "Generator Istot 1 poziomu".
    ComboBox13->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The list gets the width of the widest caption but at least 190: a hint of 230 gives 230, one
    // of 150 gives 190. The size policy has to be set before the hint is read, and the list's
    // width before the selectors copy it.
    FileListBox5->setFixedWidth(qMax(190, ComboBox13->sizeHint().width()));
    ComboBox13->setFixedWidth(FileListBox5->width());
    ComboBox14->setFixedWidth(FileListBox5->width());

    auto* Edit49 = makeNumberEdit("Edit49", 64);
    ComboBox15 = makeSelector("ComboBox15", dwellingCreatures().captions());
    ComboBox15->setMinimumWidth(240);
    auto* creatureLabel = makeLabel("Label73");

    // The costs carry their field keys and binder_ goes along with them, so only the level and the
    // creature are bound separately below.
    QGridLayout* costs = makeCostRow(
        {
            {"wood", makeLabel("Label65"), makeNumberEdit("Edit42")},
            {"ore", makeLabel("Label66"), makeNumberEdit("Edit43")},
            {"mercury", makeLabel("Label67"), makeNumberEdit("Edit44")},
            {"crystals", makeLabel("Label68"), makeNumberEdit("Edit45")},
            {"sulphur", makeLabel("Label69"), makeNumberEdit("Edit46")},
            {"gems", makeLabel("Label70"), makeNumberEdit("Edit47")},
            {"gold", makeLabel("Label71"), makeNumberEdit("Edit48", 64)},
        },
        binder_);
    binder_.bind(QStringLiteral("required-level"), Edit49);
    binder_.bind(QStringLiteral("creature"), ComboBox15);

    auto* nameRow = new QFormLayout;
    nameRow->addRow(makeLabel("Label62"), controls.name);
    auto* levelRow = new QFormLayout;
    levelRow->addRow(makeLabel("Label72"), Edit49);

    auto* group = named(new QGroupBox, "GroupBox5");
    auto* groupColumn = new QVBoxLayout(group);
    groupColumn->addLayout(nameRow);
    groupColumn->addSpacing(8);
    groupColumn->addWidget(makeLabel("Label64"));
    groupColumn->addLayout(costs);
    groupColumn->addSpacing(8);
    groupColumn->addLayout(levelRow);
    groupColumn->addSpacing(8);
    groupColumn->addWidget(creatureLabel);
    creatureLabel->setBuddy(ComboBox15);
    groupColumn->addWidget(ComboBox15, 0, Qt::AlignLeft);

    auto* page = new QHBoxLayout(this);
    // With stretch 0 the list column keeps its fixed width, and the fields take all the extra
    // space.
    page->addLayout(listColumn, 0);
    page->addLayout(makeFieldColumn(group, controls.save), 1);

    setEditing(state_, kind, editor_, binder_, controls,
               [this] { FileListBox5Click(); }, [this] { Button8Click(); });
    watchSelector(ComboBox14);
    watchSelector(ComboBox13);
    // activated reports only the user's choices, so rows set in code by showStartFolder() do not
    // run changePair() or ask about edits.
    connect(ComboBox14, &QComboBox::activated, this, shell::guarded(this, &BuildingPage::ComboBox14Change));
    connect(ComboBox13, &QComboBox::activated, this, shell::guarded(this, &BuildingPage::ComboBox13Change));
}

void BuildingPage::showStartFolder()
{
    // Both selectors are set before the folder is worked out, so the list is pointed once, at the
    // final pair.
    for (QComboBox* selector : {ComboBox14, ComboBox13})
        setSelectorRow(selector, 0);
    showPairFolder();
}

void BuildingPage::showPairFolder()
{
    const int town = ComboBox14->currentIndex();
    // value() returns a default row for an index outside the list, so a selector without a chosen
    // row does not read past the end.
    const QString townFolder = towns::rows(towns::Kind::Buildings).value(town).folder;
    const QString buildingFolder = BuildingEditor::buildingFolder(town, ComboBox13->currentIndex());
    // Town folder "A" and building folder "B" give "A/B". The same text names the list's entries
    // here and goes to loadChosen() on a click.
    pair_ = townFolder + '/' + buildingFolder;
    // Not every town has every kind of building: a pair without its folder lists nothing.
    nameListEntries(pair_);
    pointList(FileListBox5, state_, BuildingEditor::listFolder(townFolder, buildingFolder), true);
}

void BuildingPage::FileListBox5Click()
{
    // When nothing was loaded, the creature selector must keep matching the building already in
    // editor_.
    if (!loadChosen(pair_))
        return;
    // Names are looked up again on each load, because they come from the workspace. ids() has to
    // follow the order of the captions() that filled the selector.
    nameObjectRows(ComboBox15, dwellingCreatures().ids(), creatureNames_.of(state_));
    // A building that recruits nothing shows "Brak" and keeps it.
    ComboBox15->setEnabled(!editor_.recruitsNothing());
}

void BuildingPage::changePair(QComboBox* selector)
{
    // When the user keeps the edits, the form, the list and pair_ all stay with the old pair.
    if (!leaveFor(selector))
        return;
    // The building in the form belongs to the old pair, so it is cleared before pair_ and the list
    // move on.
    clearForm();
    showPairFolder();
}
