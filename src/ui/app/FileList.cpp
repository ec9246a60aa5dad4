#include "ui/app/FileList.h"

#include "core/app/Folders.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMouseEvent>
#include <QSignalBlocker>

FileList::FileList(const QStringList& masks, QWidget* parent)
    : QListWidget(parent), masks_(masks)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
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
    if (describe) {
        for (int row = 0; row < count(); ++row)
            item(row)->setToolTip(describe(folders::join(entryFolder, item(row)->text())));
    }
    setCurrentRow(-1);
    folder_ = folder;
    entryFolder_ = entryFolder;
    lister_ = lister;
    describe_ = describe;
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
    const QString before = selectedName();
    QListWidget::mousePressEvent(event);
    // A click on the entry already chosen is a choice too.
    if (!before.isEmpty() && selectedName() == before && itemAt(event->position().toPoint()))
        emit entryChosen();
}

void FileList::selectPath(const QString& path)
{
    const QSignalBlocker quiet(this);
    const QFileInfo file(path);
    const auto found = path.isEmpty() || QDir(file.path()) != QDir(folder_)
        ? QList<QListWidgetItem*>() : findItems(file.fileName(), Qt::MatchExactly);
    if (found.isEmpty()) {
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    setCurrentItem(found.first());
}

