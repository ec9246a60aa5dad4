#include "ui/app/FileList.h"

#include "core/base/Folders.h"
#include "core/base/Text.h"
#include "core/database/Workspace.h"
#include "core/document/FolderListing.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QDateTime>
#include <QLocale>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <utility>

namespace {

// Whether an entry has an edited copy.
constexpr int markedRole = Qt::UserRole + 1;
// The entry's in-game name, and why it has none.
constexpr int gameNameRole = Qt::UserRole + 2;
constexpr int noNameRole = Qt::UserRole + 3;
// What the filter compares: the name and the file name as text::searchKey gives them.
constexpr int searchKeyRole = Qt::UserRole + 4;

QString shownCaption(const QModelIndex& index, const QString& fileName)
{
    QString shown = FileList::captionOf(index.data(gameNameRole).toString(), fileName);
    if (index.data(markedRole).toBool())
        shown += text::pick(QStringLiteral("  [kopia]"), QStringLiteral("  [copy]"));
    return shown;
}

// Shows the in-game name before the file name and the mark after it; the entry's text stays
// the file name alone.
class MarkDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = shownCaption(index, option->text);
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
    setEntries(folder, folder, [folder, masks = masks_] { return folderlisting::files(folder, masks); });
}

void FileList::setEntries(const QString& folder, const QString& entryFolder, const Lister& lister,
                          const std::function<QString(const QString&)>& describe)
{
    const QStringList names = lister();
    // Named before the list changes: a namer that throws leaves it as it was, too.
    const QList<objecttexts::EntryName> named = namer_ ? namer_(names) : QList<objecttexts::EntryName>();
    const QSignalBlocker quiet(this);
    clear();
    addItems(names);
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem* entry = item(row);
        const objecttexts::EntryName name = named.value(row);
        entry->setData(gameNameRole, name.name);
        entry->setData(noNameRole, name.why);
        entry->setData(Qt::AccessibleTextRole, captionOf(name.name, entry->text()));
        entry->setData(searchKeyRole, text::searchKey(name.name + QLatin1Char('\n') + entry->text()));
    }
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
    applyFilter();
}

void FileList::showEmpty(const QString& folder, const QString& entryFolder)
{
    const QSignalBlocker quiet(this);
    clear();
    folder_ = folder;
    entryFolder_ = entryFolder;
    // With no lister, refresh() does nothing and the list stays empty.
    lister_ = {};
    describe_ = {};
}

void FileList::refresh()
{
    // Copies are passed because setEntries() takes references and assigns to these same members.
    // The selection is lost without a signal; selectPath() can restore it.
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
        tip << entry->data(noNameRole).toString();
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

QListWidgetItem* FileList::entryNamed(const QString& name) const
{
    const auto found = findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

bool FileList::isMarked(const QString& name) const
{
    const QListWidgetItem* entry = entryNamed(name);
    return entry && entry->data(markedRole).toBool();
}

QString FileList::captionOf(const QString& gameName, const QString& fileName)
{
    return gameName.isEmpty() ? fileName : gameName + QStringLiteral(" — ") + fileName;
}

QString FileList::gameName(const QString& name) const
{
    const QListWidgetItem* entry = entryNamed(name);
    return entry ? entry->data(gameNameRole).toString() : QString();
}

QString FileList::caption(const QString& name) const
{
    const QListWidgetItem* entry = entryNamed(name);
    return entry ? shownCaption(indexFromItem(entry), entry->text()) : QString();
}

QLineEdit* FileList::filterBox()
{
    if (filter_)
        return filter_;
    filter_ = new QLineEdit(parentWidget());
    filter_->setObjectName(objectName() + QStringLiteral("Filter"));
    filter_->setClearButtonEnabled(true);
    // As wide as the list's column, whatever its placeholder would ask for.
    filter_->setSizePolicy(QSizePolicy::Ignored, filter_->sizePolicy().verticalPolicy());
    captionFilter(text::english());
    connect(filter_, &QLineEdit::textChanged, this, &FileList::applyFilter);
    filter_->installEventFilter(this);
    return filter_;
}

void FileList::showEvent(QShowEvent* event)
{
    // Tab and the down arrow go on from the box to the list, where the arrows choose; the order
    // is set once both are in the window, which they are not while the page is being built.
    if (filter_ && filter_->window() == window())
        setTabOrder(filter_, this);
    QListWidget::showEvent(event);
}

bool FileList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == filter_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter) {
            setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QListWidget::eventFilter(watched, event);
}

void FileList::captionFilter(bool english)
{
    if (filter_)
        filter_->setPlaceholderText(english ? QStringLiteral("Search") : QStringLiteral("Szukaj"));
}

void FileList::applyFilter()
{
    const QString wanted = filter_ ? text::searchKey(filter_->text().trimmed()) : QString();
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem* entry = item(row);
        entry->setHidden(!wanted.isEmpty() && !entry->data(searchKeyRole).toString().contains(wanted));
    }
}

QString FileList::selectedName() const
{
    // The current item alone is not enough, since focus can make a row current without selecting
    // it.
    const QListWidgetItem* item = currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

// Gives the path in the listed folder, while selectedEntry() gives the name under entryFolder_,
// the form used to look up edited copies.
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
    // The first entry the filter shows; the first of all when it shows none.
    int first = 0;
    while (first < count() && item(first)->isHidden())
        ++first;
    const QSignalBlocker quiet(this);
    setCurrentRow(first < count() ? first : 0);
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

