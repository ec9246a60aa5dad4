/*
 * Builds the form for one record of the central artifact table and connects its selector and save
 * button. A pick goes through pickRecord() in the base class, which loads the record into editor_,
 * and the binder then fills the controls; a save takes the opposite path, from the binder's values
 * through saveRecord(). The save button stays disabled until a first pick succeeds.
 */
#include "ui/editors/ArtifactTablePage.h"

#include "core/editors/ArtifactEditor.h"
#include "core/editors/Kinds.h"
#include "ui/app/PageRegistry.h"
#include "ui/app/Shell.h"
#include "ui/app/Widgets.h"
#include "ui/editors/ObjectTextFields.h"
#include "ui/editors/PageParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

} // namespace

namespace {

const RegisteredPage artifactTablePageRegistration{kinds::artifactRecord, "TabSheet7", ArtifactTablePage::staticMetaObject,
                                   [](Workspace& state, const EditorKind& kind) -> QWidget* { return new ArtifactTablePage(state, kind); }};

} // namespace

ArtifactTablePage::ArtifactTablePage(Workspace& state, const EditorKind& kind, QWidget* parent)
    : CentralTablePage(state, kind, parent)
{
    setObjectName(QLatin1String(artifactTablePageRegistration.name()));

    // The identifiers are never translated.
    ComboBox10 = makeSelector("ComboBox10", ArtifactTableEditor::entries());
    ComboBox10->setMinimumWidth(300);
    auto* pickRow = new QHBoxLayout;
    auto* artifactLabel = makeLabel("Label5");
    // A shortcut key in the label's caption then moves the focus to the selector.
    artifactLabel->setBuddy(ComboBox10);
    pickRow->addWidget(artifactLabel);
    pickRow->addWidget(ComboBox10);
    pickRow->addStretch();

    auto* ComboBox16 = makeSelector("ComboBox16", ArtifactEditor::classes().captions());
    auto* ComboBox17 = makeSelector("ComboBox17", ArtifactTableEditor::slotRows().captions());
    auto* Edit52 = makeNumberEdit("Edit52", 96);
    auto* Edit53 = makeNumberEdit("Edit53", 96);
    auto* CheckBox2 = named(new QCheckBox, "CheckBox2");
    binder_.bind(QStringLiteral("class"), ComboBox16);
    binder_.bind(QStringLiteral("slot"), ComboBox17);
    binder_.bind(QStringLiteral("price"), Edit52);
    binder_.bind(QStringLiteral("ai-value"), Edit53);
    binder_.bind(QStringLiteral("merchant"), CheckBox2);

    auto* properties = new QFormLayout;
    auto* texts = new ObjectTextFields(this, kind, "Label180", "Label181");
    texts->addRows(properties);
    properties->addRow(makeLabel("Label79"), ComboBox16);
    properties->addRow(makeLabel("Label80"), ComboBox17);
    properties->addRow(makeLabel("Label81"), Edit52);
    properties->addRow(makeLabel("Label82"), Edit53);
    properties->addRow(CheckBox2);

    // The page shows spell power before knowledge; the file has them the other way round.
    const struct {
        // The field's key in the binder. Values travel under this key, so the order of the rows
        // below affects only the screen, not the file.
        const char* key;
        const char* label;
        // Object names of the two controls that together make one bonus.
        const char* sign;
        const char* digits;
    } bonuses[] = {
        {"attack", "Label84", "ComboBox18", "Edit54"},
        {"defence", "Label85", "ComboBox19", "Edit55"},
        {"spell-power", "Label86", "ComboBox20", "Edit56"},
        {"knowledge", "Label87", "ComboBox21", "Edit57"},
        {"morale", "Label88", "ComboBox22", "Edit58"},
        {"luck", "Label89", "ComboBox23", "Edit59"},
    };
    auto* bonusGrid = new QGridLayout;
    bonusGrid->addWidget(makeLabel("Label83"), 0, 0, 1, 3);
    // Row 0 holds the heading, so attack lands in row 1 and luck in row 6.
    int row = 1;
    for (const auto& bonus : bonuses) {
        auto* sign = makeSelector(bonus.sign, FieldBinder::signRows());
        sign->setFixedWidth(48);
        auto* digits = makeNumberEdit(bonus.digits, 64);
        auto* label = makeLabel(bonus.label);
        label->setBuddy(sign);
        // One key with two controls: for "attack" the sign comes from ComboBox18 and the digits
        // from Edit54, and the binder treats them as a single value.
        binder_.bind(QString::fromLatin1(bonus.key), sign, digits);
        bonusGrid->addWidget(label, row, 0);
        bonusGrid->addWidget(sign, row, 1);
        bonusGrid->addWidget(digits, row, 2, Qt::AlignLeft);
        ++row;
    }
    // The empty fourth column takes the spare width, which keeps label, sign and digits close
    // together.
    bonusGrid->setColumnStretch(3, 1);

    auto* GroupBox7 = named(new QGroupBox, "GroupBox7");
    auto* groupColumns = new QHBoxLayout(GroupBox7);
    groupColumns->addLayout(properties);
    groupColumns->addSpacing(24);
    groupColumns->addLayout(bonusGrid);
    groupColumns->addStretch();

    Button11 = named(new QPushButton, "Button11");
    // There is no record to save yet; ComboBox10Change() enables the button after a successful
    // load.
    Button11->setEnabled(false);

    auto* page = new QVBoxLayout(this);
    page->addLayout(pickRow);
    page->addWidget(GroupBox7);
    page->addWidget(Button11, 0, Qt::AlignRight);
    page->addWidget(makeStatusLine());
    page->addStretch();

    // The save action is handed over unguarded, so a failure reaches whoever runs it. A direct
    // click on the button goes through the guarded connection below, which shows the failure in a
    // box.
    setEditing(state_, editor_, binder_, Button11, [this] { Button11Click(); });
    setTextFields(texts);
    watchSelector(ComboBox10);
    // activated comes only from the user's choice, not from setting the index in code, so putting
    // the selector back after a refused or failed pick does not start another load.
    connect(ComboBox10, &QComboBox::activated, this, shell::guarded(this, &ArtifactTablePage::ComboBox10Change));
    connect(Button11, &QPushButton::clicked, this, shell::guarded(this, &ArtifactTablePage::Button11Click));
}

void ArtifactTablePage::refreshRecords()
{
    // pickRecord() finds the record by row number, so the rows must keep the order of entries()
    // whatever names they show.
    nameRecordRows(ComboBox10, state_, *kinds::artifactRecord, ArtifactTableEditor::entries());
}

void ArtifactTablePage::ComboBox10Change()
{
    // False means the user kept unsaved edits: the controls must stay untouched, or those edits
    // would be overwritten. A failed load throws and skips the rest as well.
    if (!pickRecord())
        return;
    binder_.show(editor_);
    Button11->setEnabled(true);
    // Comes last, when the controls already hold the new record's values.
    noteEdits();
}

void ArtifactTablePage::Button11Click()
{
    // Passed as a function and not as ready values, so the controls are read inside each save
    // attempt.
    saveRecord([this] { return binder_.values(); });
}
