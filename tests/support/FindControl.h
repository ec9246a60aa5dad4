#pragma once

#include "ui/app/MainWindow.h"

#include <QObject>
#include <QString>
#include <QTabWidget>
#include <QtGlobal>

// The main window makes a page when its tab is first shown: a test that walks every page
// makes them all first.
inline void makeEveryPage(MainWindow& window)
{
    for (int index = 0; index < window.pages()->count(); ++index)
        window.page(index);
}

// The control named name below root; a missing one ends the test run, since
// every later step would only fail for that reason. The main window makes a page
// when it is first shown: a control of a page not made yet is looked for once
// every page is made.
template <typename T>
T* findControl(const QObject* root, const char* name)
{
    T* found = root->findChild<T*>(QString::fromLatin1(name));
    if (!found) {
        if (auto* window = qobject_cast<MainWindow*>(const_cast<QObject*>(root))) {
            makeEveryPage(*window);
            found = root->findChild<T*>(QString::fromLatin1(name));
        }
    }
    if (!found)
        qFatal("no control %s", name);
    return found;
}
