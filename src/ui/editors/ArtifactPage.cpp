#include "ui/editors/ArtifactPage.h"

#include "core/app/AppState.h"
#include "core/editors/Kinds.h"
#include "ui/app/FileList.h"
#include "ui/app/Shell.h"
#include "ui/app/Widgets.h"
#include "ui/lang/CaptionLoader.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ArtifactPage::ArtifactPage(AppState& state, QWidget* parent)
    : EditorPage(parent), state_(state)
{
    setObjectName(QStringLiteral("TabSheet1"));

    FileListBox1 = named(new FileList({QStringLiteral("*.xdb")}), "FileListBox1");
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(makeLabel("Label44", QStringLiteral("Artefakt:")));
    listColumn->addWidget(FileListBox1);

    auto* group = named(new QGroupBox(QStringLiteral("Właściwości ")), "GroupBox1");
    Label3 = makeLabel("Label3", QString());
    captions::markRuntimeText(Label3);
    auto* ComboBox1 = makeSelector("ComboBox1", ArtifactEditor::classes().captions());
    auto* Edit3 = named(new QLineEdit, "Edit3");
    auto* Edit4 = named(new QLineEdit, "Edit4");
    auto* CheckBox1 = named(new QCheckBox(QStringLiteral("Może znaleźć się u Sprzedawcy Artefaktów")), "CheckBox1");
    Button3 = named(new QPushButton(QStringLiteral("Zapisz Zmiany")), "Button3");
    Button3->setEnabled(false);
    binder_.bind(QStringLiteral("class"), ComboBox1);
    binder_.bind(QStringLiteral("price"), Edit3);
    binder_.bind(QStringLiteral("ai-value"), Edit4);
    binder_.bind(QStringLiteral("merchant"), CheckBox1);

    auto* form = new QFormLayout(group);
    form->addRow(makeLabel("Label2", QStringLiteral("Nazwa pliku:")), Label3);
    form->addRow(makeLabel("Label4", QStringLiteral("Typ artefaktu:")), ComboBox1);
    form->addRow(makeLabel("Label6", QStringLiteral("Koszt zakupu (w sztukch złota):")), Edit3);
    form->addRow(makeLabel("Label7", QStringLiteral("Wartość dla AI:")), Edit4);
    form->addRow(CheckBox1);

    auto* fieldColumn = new QVBoxLayout;
    fieldColumn->addWidget(group);
    fieldColumn->addWidget(Button3, 0, Qt::AlignRight);
    fieldColumn->addWidget(makeStatusLine());
    fieldColumn->addStretch();

    auto* page = new QHBoxLayout(this);
    page->addLayout(listColumn, 2);
    page->addLayout(fieldColumn, 3);

    setEditing(editor_, binder_, Button3, [this] { Button3Click(); });
    connect(FileListBox1, &FileList::entryChosen, this, shell::guarded(this, &ArtifactPage::FileListBox1Click));
    connect(Button3, &QPushButton::clicked, this, shell::guarded(this, &ArtifactPage::Button3Click));
}

void ArtifactPage::showStartFolder()
{
    pointList(FileListBox1, state_, ArtifactEditor::relativeFolder());
}

void ArtifactPage::FileListBox1Click()
{
    if (!loadSelected(FileListBox1, editor_, Button3,
                      [this](const QString& entry) { editor_.load(entries::document(state_, entry)); }))
        return;
    Label3->setText(editor_.name());
    binder_.show(editor_);
}

void ArtifactPage::Button3Click()
{
    reportSave([this](bool replace) { return editor_.save(binder_.values(), state_.workFolder, replace); });
}

void ArtifactPage::clearShownFile()
{
    Label3->clear();
}
