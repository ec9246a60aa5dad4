#pragma once

#include "core/editors/CentralTable.h"
#include "ui/editors/EditorPage.h"

struct Workspace;
struct EditorKind;
class QComboBox;

// A page that edits one record of a central table at a time: a selector of the records, a
// run's edits adding up in the page's own table, a question before a save undoes edits an
// earlier run left in the work folder.
class CentralTablePage : public EditorPage {
    Q_OBJECT

public:
    // The record selector is enabled in creator mode, and in editor mode only while the work
    // folder holds the table.
    void applyWorkMode() override;
    // Another work folder starts a new run.
    void workFolderChanged() override;

protected:
    // kind names the table's kind in the registry, which opens its records.
    CentralTablePage(Workspace& state, const EditorKind& kind, QWidget* parent);

    virtual CentralTable& table() = 0;
    virtual QComboBox* recordSelector() const = 0;
    // The records the selector's rows stand for, in row order: the table's shape's, until the
    // page gives them.
    QStringList records();
    void setRecords(const QStringList& records) { records_ = records; }
    // Reads which records the table holds again, where the kind reads them from the table: run
    // when the page is shown and when the work mode changes while it shows.
    virtual void refreshRecords() {}

    // Opens the record the selector shows, after asking about unsaved edits: false, with the
    // selector back on the record shown, when the user keeps them. A failed pick puts the
    // selector back on the record the page shows (none when it shows none) and rethrows.
    bool pickRecord();
    // Saves the values the controls hold into the record shown and reports it in the status
    // line, asking first when the save would undo edits of an earlier run.
    void saveRecord(const std::function<FieldValues()>& controls);
    // No record chosen.
    void clearShownFile() override;
    // The work table may have come or gone since the page was last shown.
    void showEvent(QShowEvent* event) override;

    Workspace& state_;

private:
    const EditorKind& kind_;
    QStringList records_;
    QString emptyNote_; // the status line's word on why the page is empty
};
