#include "ui/editors/BuildingPage.h"

#include "core/app/AppState.h"
#include "core/editors/DwellingCreatures.h"
#include "core/editors/Kinds.h"
#include "core/editors/Towns.h"
#include "ui/app/FileList.h"
#include "ui/app/Shell.h"
#include "ui/app/Widgets.h"
#include "ui/editors/PageParts.h"
#include "ui/lang/CaptionLoader.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QStringList rowCaptions(const QList<BuildingEditor::Row>& rows)
{
    QStringList out;
    for (const BuildingEditor::Row& row : rows)
        out << row.caption;
    return out;
}

} // namespace

BuildingPage::BuildingPage(AppState& state, QWidget* parent)
    : EditorPage(parent), state_(state)
{
    setObjectName(QStringLiteral("TabSheet5"));

    ComboBox14 = makeSelector("ComboBox14", towns::captions(towns::Kind::Buildings));
    ComboBox14->setCurrentIndex(0);
    ComboBox13 = makeSelector("ComboBox13", rowCaptions(BuildingEditor::buildings()));
    ComboBox13->setCurrentIndex(0);
    FileListBox5 = named(new FileList({QStringLiteral("*.xdb")}), "FileListBox5");
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(makeLabel("Label60", QStringLiteral("Miasto:")));
    listColumn->addWidget(ComboBox14);
    listColumn->addWidget(makeLabel("Label61", QStringLiteral("Typ budowli:")));
    listColumn->addWidget(ComboBox13);
    listColumn->addWidget(FileListBox5);
    // Wide enough for the longest building kind, "Generator Istot 1 poziomu".
    ComboBox13->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    FileListBox5->setFixedWidth(qMax(190, ComboBox13->sizeHint().width()));
    ComboBox13->setFixedWidth(FileListBox5->width());
    ComboBox14->setFixedWidth(FileListBox5->width());

    Label63 = makeLabel("Label63", QString());
    captions::markRuntimeText(Label63);
    auto* Edit49 = makeNumberEdit("Edit49", 64);
    ComboBox15 = makeSelector("ComboBox15", dwellingCreatures().captions());
    ComboBox15->setMinimumWidth(240);
    auto* creatureLabel = makeLabel("Label73", QStringLiteral("Budowla umożliwia rekrutowanie stworzenia:"));

    QGridLayout* costs = makeCostRow(
        {
            {"wood", makeLabel("Label65", QStringLiteral("Drewno:")), makeNumberEdit("Edit42")},
            {"ore", makeLabel("Label66", QStringLiteral("Ruda:")), makeNumberEdit("Edit43")},
            {"mercury", makeLabel("Label67", QStringLiteral("Rtęć")), makeNumberEdit("Edit44")},
            {"crystals", makeLabel("Label68", QStringLiteral("Kryształy:")), makeNumberEdit("Edit45")},
            {"sulphur", makeLabel("Label69", QStringLiteral("Siarka:")), makeNumberEdit("Edit46")},
            {"gems", makeLabel("Label70", QStringLiteral("Klejnoty:")), makeNumberEdit("Edit47")},
            {"gold", makeLabel("Label71", QStringLiteral("Złoto:")), makeNumberEdit("Edit48", 64)},
        },
        binder_);
    binder_.bind(QStringLiteral("required-level"), Edit49);
    binder_.bind(QStringLiteral("creature"), ComboBox15);

    auto* nameRow = new QFormLayout;
    nameRow->addRow(makeLabel("Label62", QStringLiteral("Nazwa:")), Label63);
    auto* levelRow = new QFormLayout;
    levelRow->addRow(makeLabel("Label72", QStringLiteral("Wymagany poziom miasta:")), Edit49);

    auto* group = named(new QGroupBox(QStringLiteral("Właściwości")), "GroupBox5");
    auto* groupColumn = new QVBoxLayout(group);
    groupColumn->addLayout(nameRow);
    groupColumn->addSpacing(8);
    groupColumn->addWidget(makeLabel("Label64", QStringLiteral("Koszt zakupu:")));
    groupColumn->addLayout(costs);
    groupColumn->addSpacing(8);
    groupColumn->addLayout(levelRow);
    groupColumn->addSpacing(8);
    groupColumn->addWidget(creatureLabel);
    creatureLabel->setBuddy(ComboBox15);
    groupColumn->addWidget(ComboBox15, 0, Qt::AlignLeft);

    Button8 = named(new QPushButton(QStringLiteral("Zapisz Zmiany")), "Button8");
    Button8->setEnabled(false);
    auto* fieldColumn = new QVBoxLayout;
    fieldColumn->addWidget(group);
    fieldColumn->addWidget(Button8, 0, Qt::AlignRight);
    fieldColumn->addWidget(makeStatusLine());
    fieldColumn->addStretch();

    auto* page = new QHBoxLayout(this);
    page->addLayout(listColumn, 0);
    page->addLayout(fieldColumn, 1);

    setEditing(editor_, binder_, Button8, [this] { Button8Click(); });
    watchSelector(ComboBox14);
    watchSelector(ComboBox13);
    connect(ComboBox14, &QComboBox::activated, this, shell::guarded(this, &BuildingPage::ComboBox14Change));
    connect(ComboBox13, &QComboBox::activated, this, shell::guarded(this, &BuildingPage::ComboBox13Change));
    connect(FileListBox5, &FileList::entryChosen, this, shell::guarded(this, &BuildingPage::FileListBox5Click));
    connect(Button8, &QPushButton::clicked, this, shell::guarded(this, &BuildingPage::Button8Click));
}

void BuildingPage::showStartFolder()
{
    for (QComboBox* selector : {ComboBox14, ComboBox13})
        setSelectorRow(selector, 0);
    showPairFolder();
}

void BuildingPage::showPairFolder()
{
    const int town = ComboBox14->currentIndex();
    // Not every town has every kind of building: a pair without its folder lists nothing.
    pointList(FileListBox5, state_,
              BuildingEditor::listFolder(towns::rows(towns::Kind::Buildings).value(town).folder,
                                         BuildingEditor::buildingFolder(town, ComboBox13->currentIndex())),
              true);
}

void BuildingPage::FileListBox5Click()
{
    if (!loadSelected(FileListBox5, editor_, Button8,
                      [this](const QString& entry) { editor_.load(entries::document(state_, entry)); }))
        return;
    Label63->setText(editor_.name());
    binder_.show(editor_);
    showUnlisted(ComboBox15, editor_, QStringLiteral("creature"));
    // A building that recruits nothing shows "Brak" and keeps it.
    ComboBox15->setEnabled(!editor_.recruitsNothing());
}

void BuildingPage::Button8Click()
{
    reportSave([this](bool replace) { return editor_.save(binder_.values(), state_.workFolder, replace); });
}

void BuildingPage::clearShownFile()
{
    Label63->clear();
}

void BuildingPage::changePair(QComboBox* selector)
{
    if (!leaveFor(selector))
        return;
    clearForm();
    showPairFolder();
}
