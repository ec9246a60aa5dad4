#pragma once

#include "support/Desktop.h"
#include "support/FindControl.h"
#include "support/SampleProgram.h"
#include "ui/app/MainWindow.h"

#include <QString>
#include <memory>

class FileList;
class QComboBox;

// The window as a user meets it: started on a fresh copy of the sample program folder, with
// the desktop's dialogs stood in for and a work folder of its own. One per test.
class WindowHarness {
public:
    WindowHarness();
    ~WindowHarness();
    WindowHarness(const WindowHarness&) = delete;
    WindowHarness& operator=(const WindowHarness&) = delete;

    // The control named name on the page named page ("TabSheet3"), or in the whole window.
    template <typename T>
    T* find(const char* name, const char* page = nullptr) const
    {
        return findControl<T>(page ? pageNamed(page) : window.get(), name);
    }
    // The page named page, made now if it was not yet.
    QWidget* pageNamed(const char* page) const;
    // Picks a row as the user does, so the selector's handler runs.
    void choose(QComboBox* selector, int row) const;
    // Selects an entry of a file list as a click does; a missing entry fails the test run.
    void choose(FileList* list, const QString& entry) const;
    // The work folder's copy of a game file.
    QByteArray saved(const QString& relative) const { return work.read(relative); }

    SampleProgram program;
    TempFolder work;
    Desktop desktop;
    std::unique_ptr<MainWindow> window;
};
