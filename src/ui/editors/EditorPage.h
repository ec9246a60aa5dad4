#pragma once

#include "core/app/AppState.h"

#include <QWidget>

#include <functional>

class EditedFile;
class FileList;
class QLabel;
class QPushButton;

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

protected:
    // Points list at folder (relative to the game) in the state's work mode. In editor mode a
    // folder not made yet shows an empty list; in creator mode a missing folder of the game
    // shows one too, and the error says so, unless the folder may be missing.
    static void pointList(FileList* list, const AppState& state, const QString& folder, bool mayBeMissing = false);
};

// A page that edits one file at a time: a list to load from, a save button and a status
// line that says where the last save wrote, or why it wrote nothing.
class EditorPage : public WindowPage {
    Q_OBJECT

public:
    using WindowPage::WindowPage;
    QLabel* statusLine() const { return status_; }

protected:
    // The status line, for the page's layout, named after the page ("TabSheet1Status").
    QLabel* makeStatusLine();
    // Loads the list's selected entry (the first when none is) with load, which gets the entry
    // relative to the game (read it with entries::document). A failed load
    // leaves the list on the file the page shows, or with no selection and save disabled
    // when it shows none, and rethrows.
    void loadSelected(FileList* list, const EditedFile& shown, QPushButton* save,
                      const std::function<void(const QString& path)>& load);
    // Runs save, which returns the written path, and reports it in the status line; a
    // save that wrote nothing says why there instead of in a box.
    void reportSave(const std::function<QString()>& save);

private:
    QLabel* status_ = nullptr;
};
