/*
 * Builds the form that edits one artifact file and registers the page under its kind. The controls
 * are bound by field key to the binder, and setEditing() joins editor, binder and file controls;
 * from then on a click in the list loads through loadChosen() and the button saves through
 * saveFields(), both in the base class.
 */
#include "ui/editors/ArtifactPage.h"

#include "core/database/Workspace.h"
#include "core/editors/Kinds.h"
#include "ui/app/FileList.h"
#include "ui/app/PageRegistry.h"
#include "ui/app/Widgets.h"
#include "ui/editors/ObjectTextFields.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Constructed during static initialisation, so the page registers without being called from
// elsewhere. The constructor below takes its object name from here, which keeps the two names the
// same.
const RegisteredPage artifactPageRegistration{kinds::artifact, "TabSheet1", ArtifactPage::staticMetaObject,
                                   [](Workspace& state, const EditorKind& kind) -> QWidget* { return new ArtifactPage(state, kind); }};

} // namespace

ArtifactPage::ArtifactPage(Workspace& state, const EditorKind& kind, QWidget* parent)
    : EditorPage(parent), state_(state)
{
    setObjectName(QLatin1String(artifactPageRegistration.name()));

    const FileControls controls = makeFileControls("FileListBox1", "Label3", "Button3");
    FileListBox1 = controls.list;
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(makeLabel("Label44"));
    listColumn->addWidget(FileListBox1->filterBox());
    listColumn->addWidget(FileListBox1);

    auto* group = named(new QGroupBox, "GroupBox1");
    auto* ComboBox1 = makeSelector("ComboBox1", ArtifactEditor::classes().captions());
    auto* Edit3 = named(new QLineEdit, "Edit3");
    auto* Edit4 = named(new QLineEdit, "Edit4");
    auto* CheckBox1 = named(new QCheckBox, "CheckBox1");
    // The keys belong to ArtifactEditor::table(), over which the binder was made; a control bound
    // under another key would not reach its field.
    binder_.bind(QStringLiteral("class"), ComboBox1);
    binder_.bind(QStringLiteral("price"), Edit3);
    binder_.bind(QStringLiteral("ai-value"), Edit4);
    binder_.bind(QStringLiteral("merchant"), CheckBox1);

    auto* form = new QFormLayout(group);
    form->addRow(makeLabel("Label2"), controls.name);
    auto* texts = new ObjectTextFields(this, kind, "Label169", "Label170");
    texts->addRows(form);
    form->addRow(makeLabel("Label4"), ComboBox1);
    form->addRow(makeLabel("Label6"), Edit3);
    form->addRow(makeLabel("Label7"), Edit4);
    form->addRow(CheckBox1);

    auto* page = new QHBoxLayout(this);
    // Stretch factors 2 and 3: of 1000 pixels the list gets about 400 and the fields 600, as far
    // as their size limits allow.
    page->addLayout(listColumn, 2);
    page->addLayout(makeFieldColumn(group, controls.save), 3);

    setEditing(state_, kind, editor_, binder_, controls,
               [this] { FileListBox1Click(); }, [this] { Button3Click(); });
    setTextFields(texts);
}

void ArtifactPage::showStartFolder()
{
    // Also runs on a work-mode switch, through applyWorkMode(), so it must work on a page already
    // in use.
    nameListEntries();
    pointList(FileListBox1, state_, ArtifactEditor::relativeFolder());
}
