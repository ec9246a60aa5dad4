#include "ui/editors/ArtifactPage.h"

#include "core/app/AppState.h"
#include "ui/app/FileList.h"
#include "ui/app/Shell.h"
#include "ui/app/Widgets.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ArtifactPage::ArtifactPage(AppState& state, QWidget* parent)
    : QWidget(parent), state_(state)
{
    setObjectName(QStringLiteral("TabSheet1"));

    FileListBox1 = named(new FileList({QStringLiteral("*.xdb")}), "FileListBox1");
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(makeLabel("Label44", QStringLiteral("Artefakt:")));
    listColumn->addWidget(FileListBox1);

    auto* group = named(new QGroupBox(QStringLiteral("Właściwości ")), "GroupBox1");
    Label3 = makeLabel("Label3", QString());
    ComboBox1 = makeSelector("ComboBox1", ArtifactEditor::classes().captions());
    Edit3 = named(new QLineEdit, "Edit3");
    Edit4 = named(new QLineEdit, "Edit4");
    CheckBox1 = named(new QCheckBox(QStringLiteral("Może znaleźć się u Sprzedawcy Artefaktów")), "CheckBox1");
    Button3 = named(new QPushButton(QStringLiteral("Zapisz Zmiany")), "Button3");
    Button3->setEnabled(false);

    auto* form = new QFormLayout(group);
    form->addRow(makeLabel("Label2", QStringLiteral("Nazwa pliku:")), Label3);
    form->addRow(makeLabel("Label4", QStringLiteral("Typ artefaktu:")), ComboBox1);
    form->addRow(makeLabel("Label6", QStringLiteral("Koszt zakupu (w sztukch złota):")), Edit3);
    form->addRow(makeLabel("Label7", QStringLiteral("Wartość dla AI:")), Edit4);
    form->addRow(CheckBox1);

    auto* fieldColumn = new QVBoxLayout;
    fieldColumn->addWidget(group);
    fieldColumn->addWidget(Button3, 0, Qt::AlignRight);
    fieldColumn->addStretch();

    auto* page = new QHBoxLayout(this);
    page->addLayout(listColumn, 2);
    page->addLayout(fieldColumn, 3);

    connect(FileListBox1, &FileList::entryChosen, this, shell::guarded(this, &ArtifactPage::FileListBox1Click));
    connect(Button3, &QPushButton::clicked, this, shell::guarded(this, &ArtifactPage::Button3Click));
}

void ArtifactPage::FileListBox1Click()
{
    FileListBox1->selectFirstIfNone();
    editor_.load(FileListBox1->selectedPath());

    Button3->setEnabled(true);
    Label3->setText(editor_.name());
    if (const auto row = ArtifactEditor::classes().rowOf(editor_.value(QStringLiteral("class"))))
        ComboBox1->setCurrentIndex(*row);
    Edit3->setText(QString::fromUtf8(editor_.value(QStringLiteral("price"))));
    Edit4->setText(QString::fromUtf8(editor_.value(QStringLiteral("ai-value"))));
    CheckBox1->setChecked(editor_.value(QStringLiteral("merchant")) == "true");
}

void ArtifactPage::Button3Click()
{
    editor_.save({
                     {QStringLiteral("class"), ArtifactEditor::classes().idAt(ComboBox1->currentIndex())},
                     {QStringLiteral("price"), Edit3->text().toUtf8()},
                     {QStringLiteral("ai-value"), Edit4->text().toUtf8()},
                     {QStringLiteral("merchant"), CheckBox1->isChecked() ? "true" : "false"},
                 },
                 state_.workFolder);
}
