#pragma once

#include "core/database/Workspace.h"
#include "core/mods/Differences.h"
#include "ui/app/FileList.h"

#include <QWidget>

#include <functional>
#include <optional>

class EditedFile;
class EditSession;
struct EditorKind;
class FieldBinder;
class FieldMarks;
class ObjectTextFields;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

// What the main window asks of every page, so it treats the pages alike.
class WindowPage : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
    // Start-up: point the page's lists at their folders of the present work mode. A missing
    // folder of the program stops start-up with its error.
    virtual void showStartFolder() {}
    // The work mode changed: re-point the lists and reset their selectors.
    virtual void applyWorkMode() {}
    // The user chose another work folder.
    virtual void workFolderChanged() {}

    // Whether the form holds edits that were not saved.
    virtual bool hasUnsavedEdits() const { return false; }
    // Asks Save / Discard / Cancel when the form holds unsaved edits. True when the page may
    // leave what it shows: nothing to ask, saved, or given up.
    virtual bool settleUnsavedEdits() { return true; }
    // Empties the form: no file shown, nothing to save, no status.
    virtual void clearForm() {}
    // Sizes that follow the captions, set once the window has its Polish ones.
    virtual void fitToCaptions() {}
    // The button that saves what the page shows (Ctrl+S presses it), or null.
    virtual QPushButton* saveButton() const { return nullptr; }
    // A window of the page's own that the caption files caption (a dialog), or null.
    virtual QWidget* captionedDialog() const { return nullptr; }

signals:
    // The form may have come to differ from its file, or stopped differing.
    void unsavedEditsChanged();

protected:
    // Points list at folder (relative to the game) in the state's work mode. In editor mode a
    // folder not made yet shows an empty list; in creator mode a missing folder of the game
    // shows one too, and the error says so, unless the folder may be missing. In creator mode
    // the entries with an edited copy in the work folder are marked.
    static void pointList(FileList* list, const Workspace& state, const QString& folder, bool mayBeMissing = false);
    // The same for the entries a kind lists under a town (its folder and the folders under it,
    // "3rd/CombatMage.xdb"), named by their path there.
    static void pointTownList(FileList* list, const Workspace& state, const EditorKind& kind, const QString& folder,
                              const QString& town);

private:
    // Shows what lister gives as the files of folder (relative to the game).
    static void showListed(FileList* list, const Workspace& state, const QString& folder, const FileList::Lister& lister);
};

// A page that edits one file at a time: a list to load from, a save button and a status
// line that says where the last save wrote, or why it wrote nothing. It knows whether its
// form differs from what it loaded or saved last, and asks before dropping such edits.
class EditorPage : public WindowPage {
    Q_OBJECT

public:
    using WindowPage::WindowPage;
    QLabel* statusLine() const { return status_; }
    // Captions "Gdzie użyty" in English or in Polish.
    void captionWhereUsed(bool english);
    // Shows text on the status line, whole in its tooltip where the line is too narrow for it.
    void showStatus(const QString& text);
    // Shows note on the status line in place of the one last shown through shown, which it
    // keeps; an empty note takes that one away unless something else has been said since.
    void replaceNote(QString& shown, const QString& note);
    // The page's editor and the binder of its fields, or null before setEditing.
    const EditedFile* editedFile() const { return file_; }
    const FieldBinder* fieldBinder() const { return binder_; }
    // The caption of what the page shows under key besides its bound fields (a hero's skills
    // list); empty when it shows nothing so named.
    virtual QString listCaption(const QString& key) const
    {
        Q_UNUSED(key);
        return {};
    }

    bool hasUnsavedEdits() const override;
    bool settleUnsavedEdits() override;
    void clearForm() override;
    QPushButton* saveButton() const override { return save_; }

    // The marks of the fields that differ from the game's own file.
    const FieldMarks* gameMarks() const { return marks_; }

protected:
    // What the page edits: its editor, the binder of its fields, its save button and the
    // handler that button runs (also run by a "Save" answer). A "Where used" button comes
    // beside the save button, for the file shown.
    void setEditing(const Workspace& state, EditedFile& file, FieldBinder& binder, QPushButton* save,
                    std::function<void()> saveClick);

    // The controls of a page that edits one file of a list at a time, made under their
    // objectNames: the list, the label that names the file shown, and the save button.
    struct FileControls {
        FileList* list = nullptr;
        QLabel* name = nullptr;
        QPushButton* save = nullptr;
    };
    static FileControls makeFileControls(const char* list, const char* name, const char* save);
    // The column right of the list: the page's group, the save button under it on the right,
    // and the status line.
    QVBoxLayout* makeFieldColumn(QWidget* group, QPushButton* save);
    // A page of one file at a time edits entries of kind with file and binder: a choice in the
    // list runs listClick and the save button saveClick, the page's own handlers, which call
    // loadChosen and saveFields.
    // The kind setEditing was given.
    const EditorKind& kind() const { return *kind_; }
    void setEditing(const Workspace& state, const EditorKind& kind, EditedFile& file, FieldBinder& binder,
                    const FileControls& controls, const std::function<void()>& listClick,
                    std::function<void()> saveClick);
    // Loads the list's chosen file through the kind, named folderPart/ENTRY as the kind names
    // its entries, ENTRY as the list shows it (see loadSelected), then names it and shows its
    // fields. False when the user kept the file shown.
    bool loadChosen(const QString& folderPart = QString());
    // Has the list name its entries in the game's texts at its next fill, named folderPart/ENTRY
    // as loadChosen names them; a kind without names in the texts leaves the file names alone.
    void nameListEntries(const QString& folderPart = QString());
    // Writes the bound fields into the work folder (see reportSave).
    void saveFields();
    // The object's name and description fields, which the page's loads show and its saves
    // write with the object's file (see showTexts and textsToStage).
    void setTextFields(ObjectTextFields* texts);
    // After a load of entry (named as the kind names it): shows its texts.
    void showTexts(const Workspace& state, const QString& entry);
    // What a save(replace) writes besides the object's file: its changed texts.
    std::function<void(EditSession&)> textsToStage(bool replace);
    // Empties what the page shows of a file besides its bound fields (names, lists).
    virtual void clearShownFile() {}

    // The status line, for the page's layout, named after the page ("TabSheet1Status").
    QLabel* makeStatusLine();

    // A selector that chooses the list's folder or the record shown: its change asks first,
    // and a cancelled change puts it back on its row.
    void watchSelector(QComboBox* selector);
    // Puts a watched selector on row without running its change handler.
    static void setSelectorRow(QComboBox* selector, int row);
    // For a watched selector's change handler: true when the page may leave what it shows;
    // false, with the selector back on its row and nothing else changed, when the user keeps it.
    bool leaveFor(QComboBox* selector);

    // Loads the list's selected entry (the first when none is) with load, which gets the entry
    // relative to the game (read it with entries::document), after asking about unsaved
    // edits; false, with the list back on the file shown, when the user keeps them. A failed
    // load leaves the list on the file the page shows, or with no selection and save disabled
    // when it shows none, and rethrows.
    bool loadSelected(FileList* list, const EditedFile& shown, QPushButton* save,
                      const std::function<void(const QString& path)>& load);
    // Runs save(false), which returns the written path, and reports it in the status line.
    // A save that would replace an edited copy of an earlier run asks first and runs
    // save(true) when the user replaces it; a save that wrote nothing says why in the status
    // line instead of in a box.
    void reportSave(const std::function<QString(bool replace)>& save);
    // Called after the page changed its file's document or form outside the bound fields.
    void noteEdits() { emit unsavedEditsChanged(); }

    // After a load of entry (named as kind names it) into the page's editor: reads the game's
    // own file of it once, so that the fields and lists that differ from it are marked as the
    // form changes. A file the game lacks marks nothing.
    void compareWithGame(const Workspace& state, const EditorKind& kind, const QString& entry);
    // The lists the file holds (a creature's spells, a hero's skills...) against the game's:
    // changes holds every list entry added or removed since the game's file, none when nothing
    // is compared.
    virtual void showListChanges(const QList<ListChange>& changes) { Q_UNUSED(changes); }
    // A value the page shows besides its bound fields (a hero's look), which a save writes
    // too: its controls, what they hold now (as the file would after a save), how a value of
    // the game's file reads, and how it is put back (null when it cannot be).
    struct ShownValue {
        QString key;
        QList<QWidget*> controls;
        std::function<QByteArray()> now;
        std::function<QString(const QByteArray&)> shown;
        std::function<void(const QByteArray&)> restore;
    };
    virtual QList<ShownValue> moreShownValues() { return {}; }
    // The entry shown as the game's own file holds it, when it does; the marks of what differs.
    const std::optional<EntryValues>& gameEntry() const { return game_; }
    FieldMarks& fieldMarks() { return *marks_; }

private:
    bool askToLeave(const std::function<void()>& keep);
    // Puts the "Where used" button left of the save button, in the save button's place.
    void placeWhereUsed();
    void showWhereUsed();
    // Marks the bound fields whose values differ from the game's, and shows the lists' changes.
    void markGameDifferences();
    // The entry's values as the page would save them now, read from its editor, its bound
    // fields and what more it shows.
    EntryValues valuesShown(const QList<ShownValue>& more) const;

    QLabel* status_ = nullptr;
    const Workspace* appState_ = nullptr;
    const EditorKind* kind_ = nullptr;
    FileControls controls_;
    FileList* list_ = nullptr; // the list the file was loaded from
    EditedFile* file_ = nullptr;
    FieldBinder* binder_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* whereUsed_ = nullptr; // beside save_ once the page is first shown
    std::function<void()> saveClick_;
    // The entry shown, as the game's own file holds it, when that file holds it.
    std::optional<EntryValues> game_;
    ObjectTextFields* texts_ = nullptr;
    FieldMarks* marks_ = nullptr;
};
