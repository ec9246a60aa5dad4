/*
 * Carries the steps shared by pages that edit one record of a central table: enabling the
 * selector, opening the picked record and saving it. Derived pages supply the table and the
 * selector, then fill their own controls after pickRecord() returns true.
 */
#include "ui/editors/CentralTablePage.h"

#include "core/database/Workspace.h"
#include "core/editors/Kinds.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>

CentralTablePage::CentralTablePage(Workspace& state, const EditorKind& kind, QWidget* parent)
    : EditorPage(parent), state_(state), kind_(kind)
{
}

void CentralTablePage::applyWorkMode()
{
    recordSelector()->setEnabled(state_.workMode == WorkMode::Creator
                                 || QFileInfo::exists(table().sourcePath(state_)));
    // An empty page says why it is empty: editor mode without the work folder's table.
    const QString note = kind_.emptyListNote ? kind_.emptyListNote(state_) : QString();
    replaceNote(emptyNote_, note);
    recordSelector()->setToolTip(note);
    // A hidden page skips this and catches up in showEvent(), where isVisible() is already true.
    if (isVisible())
        refreshRecords();
}

QStringList CentralTablePage::records()
{
    return records_.isEmpty() ? table().shape().entries : records_;
}

void CentralTablePage::workFolderChanged()
{
    table().startNewRun();
    applyWorkMode();
}

bool CentralTablePage::pickRecord()
{
    if (!leaveFor(recordSelector()))
        return false;
    const QStringList entries = records();
    try {
        kind_.load(table(), state_, entries.value(recordSelector()->currentIndex()));
        compareWithGame(state_, kind_, table().entry());
    } catch (...) {
        // With records a, b, c and a still loaded, a failed pick of c puts the selector back on
        // row 0; with nothing loaded it shows no row. The rethrow leaves the error box to the
        // caller's guard.
        setSelectorRow(recordSelector(), table().isLoaded() ? entries.indexOf(table().entry()) : -1);
        throw;
    }
    showTexts(state_, table().entry());
    if (statusLine())
        showStatus({});
    return true;
}

void CentralTablePage::saveRecord(const std::function<FieldValues()>& controls)
{
    reportSave([&](bool replace) { return table().save(controls(), state_, replace, textsToStage(replace)); });
    // A save in editor mode may have made the work table the selector waits for.
    applyWorkMode();
}

void CentralTablePage::clearShownFile()
{
    setSelectorRow(recordSelector(), -1);
}

void CentralTablePage::showEvent(QShowEvent* event)
{
    applyWorkMode();
    EditorPage::showEvent(event);
}
