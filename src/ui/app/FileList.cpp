#include "ui/app/FileList.h"

#include "core/app/AppState.h"
#include "core/app/Folders.h"
#include "core/app/Text.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QDateTime>
#include <QLocale>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <utility>

namespace {

// Whether an entry has an edited copy.
constexpr int markedRole = Qt::UserRole + 1;

// Shows the mark after the file name; the entry's text stays the name alone.
class MarkDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(markedRole).toBool())
            option->text += text::pick(QStringLiteral("  [kopia]"), QStringLiteral("  [copy]"));
    }
};

} // namespace

FileList::FileList(const QStringList& masks, QWidget* parent)
    : QListWidget(parent), masks_(masks)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new MarkDelegate(this));
    // The selection, not the current row: a click makes its row current before
    // selecting it, and focus makes a row current without selecting it.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!selectedName().isEmpty())
            emit entryChosen();
    });
}

void FileList::setFolder(const QString& folder)
{
    setEntries(folder, folder, [folder, masks = masks_] { return folders::listFiles(folder, masks); });
}

void FileList::setEntries(const QString& folder, const QString& entryFolder, const Lister& lister,
                          const std::function<QString(const QString&)>& describe)
{
    const QStringList names = lister();
    const QSignalBlocker quiet(this);
    clear();
    addItems(names);
    if (fileIcons_) {
        const QFileIconProvider icons;
        const QDir dir(folder);
        for (int row = 0; row < count(); ++row)
            item(row)->setIcon(icons.icon(QFileInfo(dir.filePath(item(row)->text()))));
    }
    setCurrentRow(-1);
    folder_ = folder;
    entryFolder_ = entryFolder;
    lister_ = lister;
    describe_ = describe;
    refreshMarks();
}

void FileList::showEmpty(const QString& folder, const QString& entryFolder)
{
    const QSignalBlocker quiet(this);
    clear();
    folder_ = folder;
    entryFolder_ = entryFolder;
    lister_ = {};
    describe_ = {};
}

void FileList::refresh()
{
    if (lister_)
        setEntries(folder_, entryFolder_, Lister(lister_), std::function<QString(const QString&)>(describe_));
}

void FileList::refreshMarks()
{
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem* entry = item(row);
        // Entries are named relative to the game; a plain folder's list has no copies.
        const QString relative = folders::join(entryFolder_, entry->text());
        const QString copyPath = state_ ? state_->editedCopy(relative) : QString();
        const QFileInfo copy(copyPath);
        const bool marked = !copyPath.isEmpty();
        entry->setData(markedRole, marked);
        QStringList tip;
        if (describe_)
            tip << describe_(relative);
        if (marked)
            tip << text::pick(QStringLiteral("Folder roboczy ma już zmienioną kopię tego pliku (zapisaną %1). "
                                             "Tryb Kreator pokazuje plik gry i zapyta przed zastąpieniem kopii; "
                                             "tryb Edytor otwiera kopię."),
                              QStringLiteral("The work folder already holds an edited copy of this file (saved "
                                             "%1). Creator mode shows the game's file and asks before replacing "
                                             "the copy; editor mode opens the copy."))
                       .arg(QLocale(text::english() ? QLocale::English : QLocale::Polish)
                                .toString(copy.lastModified(), QLocale::ShortFormat));
        tip.removeAll(QString());
        entry->setToolTip(tip.join(QLatin1Char('\n')));
    }
}

bool FileList::isMarked(const QString& name) const
{
    const auto found = findItems(name, Qt::MatchExactly);
    return !found.isEmpty() && found.first()->data(markedRole).toBool();
}

QString FileList::selectedName() const
{
    const QListWidgetItem* item = currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

QString FileList::selectedPath() const
{
    const QString name = selectedName();
    return name.isEmpty() ? QString() : folders::join(folder_, name);
}

QString FileList::selectedEntry() const
{
    const QString name = selectedName();
    return name.isEmpty() ? QString() : folders::join(entryFolder_, name);
}

void FileList::selectFirstIfNone()
{
    if (!selectedName().isEmpty() || count() == 0)
        return;
    const QSignalBlocker quiet(this);
    setCurrentRow(0);
}

void FileList::mousePressEvent(QMouseEvent* event)
{
    const QListWidgetItem* clicked = itemAt(event->position().toPoint());
    const bool onChosen = clicked && clicked->isSelected();
    settleAfter([this, event] { QListWidget::mousePressEvent(event); });
    // A click on the entry already chosen is a choice too. A click on another entry was a
    // choice already, through the selection, even when its question kept the entry shown.
    if (onChosen && clicked->isSelected())
        emit entryChosen();
}

void FileList::keyPressEvent(QKeyEvent* event)
{
    settleAfter([this, event] { QListWidget::keyPressEvent(event); });
}

void FileList::settleAfter(const std::function<void()>& handle)
{
    // The view goes on selecting the row it moved to after the choice's handler ran; an entry
    // the handler kept is selected again once the view is done.
    const bool outer = !handlingInput_;
    handlingInput_ = true;
    if (outer)
        keptPath_.reset();
    handle();
    if (!outer)
        return;
    handlingInput_ = false;
    if (const std::optional<QString> kept = std::exchange(keptPath_, std::nullopt))
        selectPath(*kept);
}

void FileList::selectPath(const QString& path)
{
    if (handlingInput_)
        keptPath_ = path;
    const QSignalBlocker quiet(this);
    // An entry may lie in a folder under the list's folder ("3rd/CombatMage.xdb").
    const QString inList = path.isEmpty() || folder_.isEmpty() ? QString() : QDir(folder_).relativeFilePath(path);
    const bool outside = inList.isEmpty() || inList.startsWith(QStringLiteral("../")) || QDir::isAbsolutePath(inList);
    const auto found = outside ? QList<QListWidgetItem*>() : findItems(inList, Qt::MatchExactly);
    if (found.isEmpty()) {
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    setCurrentItem(found.first());
}

