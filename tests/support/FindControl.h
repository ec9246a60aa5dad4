#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

// The control named name below root; a missing one ends the test run, since
// every later step would only fail for that reason.
template <typename T>
T* findControl(const QObject* root, const char* name)
{
    T* found = root->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}
