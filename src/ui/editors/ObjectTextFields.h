#pragma once

#include "core/editors/EditedFile.h"
#include "core/editors/ObjectTexts.h"

#include <QObject>

#include <array>

struct Workspace;
struct EditorKind;
class QFormLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// The in-game name and description of the object a page shows, as fields of the page: read
// from the texts the object's file names (the work folder's first in editor mode), edited, and
// written by the page's save with the object's copy, in one commit. A text the object names
// but no source holds starts empty and is written new; one the object names none of, or that
// is no text, cannot be edited, and the field says why.
class ObjectTextFields : public QObject {
    Q_OBJECT

public:
    // Fields for the objects of kind, named after page ("TabSheet1Name", "TabSheet1Description",
    // "TabSheet1TextNote"), captioned by the labels of the caption table named nameLabel and
    // descriptionLabel; a kind without descriptions gets the name alone.
    ObjectTextFields(QWidget* page, const EditorKind& kind, const char* nameLabel, const char* descriptionLabel);

    // Adds the fields and the note under them to form, as its next rows.
    void addRows(QFormLayout* form);
    // The same in grid from row: labels in column 0, fields across the columns after it up to
    // lastColumn, so that they line up with the grid's own fields. Returns the next free row.
    int addRows(QGridLayout* grid, int row, int lastColumn);
    QLineEdit* nameEdit() const { return name_; }
    QPlainTextEdit* descriptionEdit() const { return description_; }

    // Shows the texts of file, the loaded entry of the kind (named as the kind names it).
    void show(const Workspace& state, const EditedFile& file, const QString& entry);
    void clear();
    // Whether a field differs from what was shown or saved last.
    bool changed() const;
    // Before a save: when a changed text is shared by other objects, asks whether to change it
    // for them too. False when the user keeps it.
    bool confirmShared(QWidget* owner) const;
    // For the page's save: stages each changed text in the save's session.
    EditedFile::MoreFiles stager(bool replace);
    // After the save committed: the texts written are what the fields show; returns where
    // they were written.
    QStringList keepSaved();

signals:
    void edited();

private:
    struct Text {
        objecttexts::Part part;
        QLabel* label = nullptr;
        QWidget* field = nullptr; // a QLineEdit or a QPlainTextEdit
        objecttexts::Found found;
        QString shown; // what the file holds, as shown last
        QString staged; // where the last save wrote it, until kept
        bool faithful = true; // the field holds the text as it is
    };
    static bool editable(const Text& text);
    QString valueOf(const Text& text) const;
    void setValue(Text& text, const QString& value);
    void stage(EditSession& session, bool replace);
    // The note under the fields: why a text is not there.
    void showNote();

    const EditorKind& kind_;
    const Workspace* state_ = nullptr;
    QString entry_;
    QLineEdit* name_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QLabel* note_ = nullptr;
    QList<Text> texts_;
};
