#pragma once

#include "core/editors/ObjectTexts.h"

#include <QListWidget>
#include <QStringList>

#include <functional>
#include <optional>

struct Workspace;
class QLineEdit;

// A list of the files of one folder that match a mask, sorted by name. Showing
// a folder re-reads it and drops the selection. entryChosen() fires on every
// click on an entry and on every change of the selection by keyboard. An entry's text is its
// file name; the in-game name a namer gives is shown before it ("Black Knight — Black_Knight.xdb").
class FileList : public QListWidget {
    Q_OBJECT

public:
    explicit FileList(const QStringList& masks, QWidget* parent = nullptr);

    // Throws KeldorianError when the folder does not exist; the list then keeps
    // what it showed.
    void setFolder(const QString& folder);
    // Shows the names lister gives, as the files of folder (the path shown and compared);
    // entries are named under entryFolder. describe gives an entry's tooltip. A lister that
    // throws leaves the list as it was.
    using Lister = std::function<QStringList()>;
    void setEntries(const QString& folder, const QString& entryFolder, const Lister& lister,
                    const std::function<QString(const QString& entry)>& describe = {});
    // Shows nothing, as the files of folder (a folder still to be made, or missing).
    void showEmpty(const QString& folder, const QString& entryFolder);
    // Reads the list again from where it came from.
    void refresh();
    // Names the entries shown (their texts, in order) at every fill of the list; an entry
    // without a name shows its file name alone and says why in its tooltip. Takes effect when
    // the list next reads its folder.
    using Namer = std::function<QList<objecttexts::EntryName>(const QStringList& shown)>;
    void nameEntries(const Namer& namer) { namer_ = namer; }
    // The in-game name of the entry shown as name; empty without one.
    QString gameName(const QString& name) const;
    // What the list shows for the entry name: its in-game name, its file name, its mark.
    QString caption(const QString& name) const;
    // How an object is named where it is chosen: "Black Knight — Black_Knight.xdb", or what
    // stands for it (its file name, its identifier) alone when it has no in-game name.
    static QString captionOf(const QString& gameName, const QString& fileName);
    // The box above the list that hides the entries whose name and file name both lack what
    // it holds; made on the first call, named after the list ("FileListBox1Filter"). The filter
    // never changes the selection: a hidden entry stays chosen, with its edits.
    QLineEdit* filterBox();
    // The filter box's placeholder in the interface's language.
    void captionFilter(bool english);
    const QString& folder() const { return folder_; }
    // Shows each file with the icon the desktop gives its kind.
    void setFileIcons(bool on) { fileIcons_ = on; }
    // In creator mode, marks the entries that have an edited copy under the same relative
    // path in state's work folder, with a tooltip that says what the mark means. Takes
    // effect when the list next reads its folder or refreshMarks() runs.
    void markCopies(const Workspace* state) { state_ = state; }
    void refreshMarks();
    bool isMarked(const QString& name) const;

    QString selectedName() const;
    // The folder joined with the selected name; empty without a selection.
    QString selectedPath() const;
    // The entry folder joined with the selected name; empty without a selection.
    QString selectedEntry() const;
    // Selects the first entry when none is selected, without firing entryChosen().
    void selectFirstIfNone();
    // Selects the entry of path when it lies in this list's folder or a folder under it, else
    // none; fires nothing.
    void selectPath(const QString& path);

signals:
    void entryChosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Runs the view's own handling of a click or key, then selects again the entry that a
    // choice's handler kept meanwhile (selectPath), if any.
    void settleAfter(const std::function<void()>& handle);
    void applyFilter();
    QListWidgetItem* entryNamed(const QString& name) const;

    QStringList masks_;
    QString folder_;
    QString entryFolder_;
    Lister lister_;
    std::function<QString(const QString&)> describe_;
    Namer namer_;
    QLineEdit* filter_ = nullptr;
    const Workspace* state_ = nullptr;
    bool fileIcons_ = false;
    bool handlingInput_ = false;
    std::optional<QString> keptPath_;
};
