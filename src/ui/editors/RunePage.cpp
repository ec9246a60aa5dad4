#include "ui/editors/RunePage.h"

#include "core/app/AppState.h"
#include "core/editors/MagicTables.h"
#include "core/editors/Kinds.h"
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
#include <QVBoxLayout>

RunePage::RunePage(AppState& state, QWidget* parent)
    : EditorPage(parent), state_(state)
{
    setObjectName(QStringLiteral("TabSheet4"));

    FileListBox4 = named(new FileList({QStringLiteral("*.xdb")}), "FileListBox4");
    FileListBox4->setFixedWidth(210);
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(makeLabel("Label45", QStringLiteral("Runa:")));
    listColumn->addWidget(FileListBox4);

    Label47 = makeLabel("Label47", QString());
    captions::markRuntimeText(Label47);
    ComboBox11 = makeSelector("ComboBox11", magicLevels().captions());
    auto* Edit33 = makeNumberEdit("Edit33", 64);
    ComboBox12 = makeSelector("ComboBox12", magicElements().captions());
    ComboBox11->setMinimumWidth(160);
    ComboBox12->setMinimumWidth(160);
    binder_.bind(QStringLiteral("level"), ComboBox11);
    binder_.bind(QStringLiteral("required-hero-level"), Edit33);
    binder_.bind(QStringLiteral("element"), ComboBox12);

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(makeLabel("Label46", QStringLiteral("Nazwa:")), Label47);
    form->addRow(makeLabel("Label48", QStringLiteral("Poziom Runy:")), ComboBox11);
    form->addRow(makeLabel("Label49", QStringLiteral("Wymagany poziom bohatera:")), Edit33);
    form->addRow(makeLabel("Label50", QStringLiteral("Żywioł:")), ComboBox12);

    QGridLayout* costs = makeCostRow(
        {
            {"wood", makeLabel("Label52", QStringLiteral("Drewno:")), makeNumberEdit("Edit34")},
            {"ore", makeLabel("Label53", QStringLiteral("Ruda:")), makeNumberEdit("Edit35")},
            {"mercury", makeLabel("Label54", QStringLiteral("Rtęć")), makeNumberEdit("Edit36")},
            {"crystals", makeLabel("Label55", QStringLiteral("Kryształy:")), makeNumberEdit("Edit37")},
            {"sulphur", makeLabel("Label56", QStringLiteral("Siarka:")), makeNumberEdit("Edit38")},
            {"gems", makeLabel("Label57", QStringLiteral("Klejnoty:")), makeNumberEdit("Edit39")},
            {"gold", makeLabel("Label58", QStringLiteral("Złoto:")), makeNumberEdit("Edit40")},
            {"mana", makeLabel("Label59", QStringLiteral("Mana:")), makeNumberEdit("Edit41")},
        },
        binder_);

    auto* group = named(new QGroupBox(QStringLiteral("Właściwości")), "GroupBox4");
    auto* groupColumn = new QVBoxLayout(group);
    groupColumn->addLayout(form);
    groupColumn->addSpacing(8);
    groupColumn->addWidget(makeLabel("Label51", QStringLiteral("Koszt rzucenia:")));
    groupColumn->addLayout(costs);

    Button7 = named(new QPushButton(QStringLiteral("Zapisz Zmiany")), "Button7");
    Button7->setEnabled(false);
    auto* fieldColumn = new QVBoxLayout;
    fieldColumn->addWidget(group);
    fieldColumn->addWidget(Button7, 0, Qt::AlignRight);
    fieldColumn->addWidget(makeStatusLine());
    fieldColumn->addStretch();

    auto* page = new QHBoxLayout(this);
    page->addLayout(listColumn, 0);
    page->addLayout(fieldColumn, 1);

    setEditing(editor_, binder_, Button7, [this] { Button7Click(); });
    connect(FileListBox4, &FileList::entryChosen, this, shell::guarded(this, &RunePage::FileListBox4Click));
    connect(Button7, &QPushButton::clicked, this, shell::guarded(this, &RunePage::Button7Click));
}

void RunePage::showStartFolder()
{
    pointList(FileListBox4, state_, RuneEditor::relativeFolder());
}

void RunePage::FileListBox4Click()
{
    if (!loadSelected(FileListBox4, editor_, Button7,
                      [this](const QString& entry) { editor_.load(entries::document(state_, entry)); }))
        return;
    Label47->setText(editor_.name());
    binder_.show(editor_);
    showUnlisted(ComboBox11, editor_, QStringLiteral("level"));
    showUnlisted(ComboBox12, editor_, QStringLiteral("element"));
}

void RunePage::Button7Click()
{
    reportSave([this](bool replace) { return editor_.save(binder_.values(), state_.workFolder, replace); });
}

void RunePage::clearShownFile()
{
    Label47->clear();
}
