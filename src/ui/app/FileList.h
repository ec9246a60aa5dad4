#pragma once

#include <QListWidget>
#include <QStringList>

struct AppState;

// A list of the files of one folder that match a mask, sorted by name. Showing
// a folder re-reads it and drops the selection. entryChosen() fires on every
// click on an entry and on every change of the selection by keyboard.
class FileList : public QListWidget {
    Q_OBJECT

public:
    explicit FileList(const QStringList& masks, QWidget* parent = nullptr);

    // Throws KeldorianError when the folder does not exist; the list then keeps
    // what it showed.
    void setFolder(const QString& folder);
    // Shows folder, or nothing when it does not exist (a folder still to be made).
    void showFolder(const QString& folder);
    void refresh() { setFolder(folder_); }
    const QString& folder() const { return folder_; }
    // Shows each file with the icon the desktop gives its kind.
    void setFileIcons(bool on) { fileIcons_ = on; }
    // In creator mode, marks the entries that have an edited copy under the same relative
    // path in state's work folder, with a tooltip that says what the mark means. Takes
    // effect when the list next reads its folder or refreshMarks() runs.
    void markCopies(const AppState* state) { state_ = state; }
    void refreshMarks();
    bool isMarked(const QString& name) const;

    QString selectedName() const;
    // The folder joined with the selected name; empty without a selection.
    QString selectedPath() const;
    // Selects the first entry when none is selected, without firing entryChosen().
    void selectFirstIfNone();
    // Selects the entry of path when it lies in this list's folder, else none; fires nothing.
    void selectPath(const QString& path);

signals:
    void entryChosen();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QStringList masks_;
    QString folder_;
    const AppState* state_ = nullptr;
    bool fileIcons_ = false;
};
