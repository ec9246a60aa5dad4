#include "support/WindowHarness.h"

#include <QTabWidget>

#include "ui/app/FileList.h"
#include "ui/app/Shell.h"

#include <QComboBox>

WindowHarness::WindowHarness()
{
    desktop.install();
    window = std::make_unique<MainWindow>();
    window->startUp();
    if (!desktop.errors.isEmpty())
        qFatal("start-up failed: %s", qPrintable(desktop.errors.join('\n')));
    // The folder changes after start-up, so the lists have to refresh their marks.
    window->state().workFolder = work.path() + '/';
    for (FileList* list : window->findChildren<FileList*>())
        list->refreshMarks();
}

WindowHarness::~WindowHarness()
{
    window.reset();
    shell::hooks() = shell::Hooks();
}

void WindowHarness::choose(QComboBox* selector, int row) const
{
    // Qt does not emit activated for a change made in code, so the signal is sent by hand.
    selector->setCurrentIndex(row);
    emit selector->activated(row);
}

void WindowHarness::choose(FileList* list, const QString& entry) const
{
    const auto found = list->findItems(entry, Qt::MatchExactly);
    if (found.size() != 1)
        qFatal("no entry %s in %s", qPrintable(entry), qPrintable(list->objectName()));
    list->setCurrentItem(found.first());
}

QWidget* WindowHarness::pageNamed(const char* page) const
{
    for (int index = 0; index < window->pages()->count(); ++index) {
        if (window->page(index)->objectName() == QLatin1String(page))
            return window->page(index);
    }
    return findControl<QWidget>(window.get(), page);
}
