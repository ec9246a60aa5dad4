#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Puts the captions on every window: the Polish ones of the caption table as the windows are
// built, and the English ones of Lang/ENG on request: one file per kind of control, one line
// per control or list row. Every English file is read and checked before any caption changes,
// so a missing file or one whose line count does not fit leaves the Polish captions whole.
namespace captions {

struct Windows {
    QWidget* main = nullptr;
    QWidget* dialog = nullptr; // the creature spell-list dialog
    QWidget* about = nullptr;
};

// One line of a caption file as the caption table (captions.tsv) holds it: the control it
// captions, the Polish caption the window is built with and the English one of the file.
// A list, a grid or a menu has a line per row, column or item, all naming it; a window's
// name captions its title. An unused line names no control.
struct Line {
    QString file;
    QString control;
    QString polish;
    QString english;
};

// Every line of every caption file, file by file in loading order.
const QList<Line>& table();
// The table's first line that captions control, for a page that puts a designed caption back;
// an empty line when none does.
Line lineOf(const QString& control);

// The folder the caption files come from: the program folder's Lang/ENG, else the one
// installed with the program.
QString englishFolder(const QString& programFolder);
// Every caption file the program reads, for tests and packaging.
QStringList fileNames();

// Puts the table's Polish column on the windows, once, as they are built: the pages make their
// captioned controls without text. A line with no Polish leaves its control as it is.
void putPolish(const Windows& windows);

// Throws KeldorianError naming the file that is missing or does not fit its controls.
// progress gets 0 to 10 as the files are applied.
// Returns the lines it put, one list per caption file, for putEnglish.
QList<QStringList> loadEnglish(const QString& folder, const Windows& windows,
                               const std::function<void(int)>& progress = {});
// The caption files' lines as loadEnglish reads them; throws as it does.
QList<QStringList> readEnglish(const QString& folder);
// Puts lines that loadEnglish returned on windows (a page made later).
void putEnglish(const QList<QStringList>& english, const Windows& windows,
                const std::function<void(int)>& progress = {});

// Marks a label whose text a page sets at run time (a loaded object's name or values): the
// loader leaves it alone.
void markRuntimeText(QWidget* label);

} // namespace captions
