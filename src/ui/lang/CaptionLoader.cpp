#include "ui/lang/CaptionLoader.h"

#include "core/base/Error.h"
#include "core/base/Folders.h"
#include "core/base/Text.h"
#include "core/document/LineDocument.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>

namespace captions {
namespace {

// A caption file's lines in order, with the table's Polish caption of each, by the control
// each one captions.
struct Plan {
    QString file;
    QStringList polish; // one per line of the file
    // Each control named, in the order first named, with its lines' places in the file.
    QList<std::pair<QString, QList<qsizetype>>> named;
};

const QList<Plan>& plans()
{
    static const QList<Plan> all = [] {
        QList<Plan> out;
        QHash<QString, qsizetype> groupOf;
        for (const Line& line : table()) {
            if (out.isEmpty() || out.last().file != line.file) {
                out << Plan{line.file, {}, {}};
                groupOf.clear();
            }
            Plan& plan = out.last();
            if (!line.control.isEmpty()) {
                const auto group = groupOf.constFind(line.control);
                if (group == groupOf.cend()) {
                    groupOf.insert(line.control, plan.named.size());
                    plan.named.append({line.control, {plan.polish.size()}});
                } else {
                    plan.named[*group].second << plan.polish.size();
                }
            }
            plan.polish << line.polish;
        }
        return out;
    }();
    return all;
}

// The table leaves a Polish cell empty where the pages fill the control: a blank line then
// keeps what the control shows. An English file's lines are put as they are.
enum class Blanks { Put, Kept };

// The controls of a window by objectName, each the one findChild would find: looked up once
// for the hundreds of captions put at a time, which keeps start-up quick.
class Controls {
public:
    explicit Controls(QWidget* window)
    {
        if (window)
            add(window);
    }
    QObject* find(const QString& name) const { return name.isEmpty() ? nullptr : byName_.value(name); }

private:
    // findChild's order: a parent's children before their own children.
    void add(const QObject* parent)
    {
        for (QObject* child : parent->children()) {
            if (!byName_.contains(child->objectName()))
                byName_.insert(child->objectName(), child);
        }
        for (const QObject* child : parent->children())
            add(child);
    }

    QHash<QString, QObject*> byName_;
};

// The windows' controls; a file named *_2.ini captions the spell-list dialog (form 2), every
// other the main window.
struct Captioned {
    const Windows& windows;
    Controls main;
    Controls dialog;

    explicit Captioned(const Windows& w) : windows(w), main(w.main), dialog(w.dialog) {}
    const Controls& of(const QString& file) const { return file.endsWith(QLatin1String("_2.ini")) ? dialog : main; }
};

void setCaption(QObject* found, const QString& caption)
{
    if (auto* label = qobject_cast<QLabel*>(found)) {
        label->setText(caption);
    } else if (auto* button = qobject_cast<QAbstractButton*>(found)) {
        button->setText(caption);
    } else if (auto* group = qobject_cast<QGroupBox*>(found)) {
        group->setTitle(caption);
    } else if (auto* page = qobject_cast<QWidget*>(found)) {
        // A tab page: its caption belongs to the tab widget that holds it.
        for (QWidget* parent = page->parentWidget(); parent; parent = parent->parentWidget()) {
            if (auto* tabs = qobject_cast<QTabWidget*>(parent)) {
                // The tab holds the page itself or the scroll area around it.
                for (int index = 0; index < tabs->count(); ++index) {
                    if (tabs->widget(index) == page || tabs->widget(index)->isAncestorOf(page))
                        tabs->setTabText(index, caption);
                }
                break;
            }
        }
    }
}

// Gives one control the lines that name it: a list its rows, a grid its column titles, a
// menu its items, a window its title, any other control its caption. A control whose text the
// page sets at run time keeps it.
void captionControl(const Windows& windows, const Controls& window, const QString& name, const QStringList& lines,
                    Blanks blanks)
{
    const auto put = [blanks, &lines](qsizetype k) { return blanks == Blanks::Put || !lines[k].isEmpty(); };
    for (QWidget* form : {windows.dialog, windows.about}) {
        if (form && form->objectName() == name) {
            if (put(0))
                form->setWindowTitle(lines.first());
            return;
        }
    }
    QObject* found = window.find(name);
    if (!found || found->property("runtimeText").toBool())
        return;
    if (auto* list = qobject_cast<QComboBox*>(found)) {
        // The same rows with new captions: the selected row, and what a save writes, stay.
        const QSignalBlocker quiet(list);
        for (int row = 0; row < list->count() && row < lines.size(); ++row) {
            if (put(row))
                list->setItemText(row, lines[row]);
        }
    } else if (auto* grid = qobject_cast<QTableWidget*>(found)) {
        for (int column = 0; column < grid->columnCount() && column < lines.size(); ++column) {
            if (!put(column))
                continue;
            if (QTableWidgetItem* title = grid->horizontalHeaderItem(column))
                title->setText(lines[column]);
            else
                grid->setHorizontalHeaderItem(column, new QTableWidgetItem(lines[column]));
        }
    } else if (auto* menu = qobject_cast<QMenu*>(found)) {
        const QList<QAction*> items = menu->actions();
        for (qsizetype k = 0; k < items.size() && k < lines.size(); ++k) {
            if (put(k))
                items[k]->setText(lines[k]);
        }
    } else if (put(0)) {
        setCaption(found, lines.first());
    }
}

void apply(const Plan& plan, const QStringList& lines, const Captioned& windows, Blanks blanks)
{
    const Controls& window = windows.of(plan.file);
    for (const auto& [name, places] : plan.named) {
        QStringList own;
        for (const qsizetype k : places) {
            if (k < lines.size())
                own << lines[k];
        }
        if (!own.isEmpty())
            captionControl(windows.windows, window, name, own, blanks);
    }
}

QList<Line> parsed()
{
    QFile file(QStringLiteral(":/lang/captions.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("The caption table is not built into the program.");
    QList<Line> lines;
    for (QByteArray row : file.readAll().split('\n')) {
        if (row.endsWith('\r'))
            row.chop(1); // a checkout with Windows line ends
        if (row.isEmpty() || row.startsWith('#'))
            continue;
        const QList<QByteArray> cells = row.split('\t');
        if (cells.size() != 4)
            qFatal("The caption table has a row of %d cells: %s", static_cast<int>(cells.size()), row.constData());
        lines << Line{QString::fromUtf8(cells[0]), QString::fromUtf8(cells[1]), QString::fromUtf8(cells[2]),
                      QString::fromUtf8(cells[3])};
    }
    return lines;
}

} // namespace

const QList<Line>& table()
{
    static const QList<Line> lines = parsed();
    return lines;
}

Line lineOf(const QString& control)
{
    for (const Line& line : table()) {
        if (line.control == control)
            return line;
    }
    return {};
}

QString englishFolder(const QString& programFolder)
{
    const QString own = folders::join(programFolder, QStringLiteral("Lang/ENG"));
    if (QFileInfo(own).isDir())
        return own;
    const QString installed =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(KELDORIAN_CAPTIONS_FROM_PROGRAM));
    return QFileInfo(installed).isDir() ? QDir::cleanPath(installed) : own;
}

QStringList fileNames()
{
    QStringList names;
    for (const Plan& plan : plans())
        names << plan.file;
    return names;
}

void putPolish(const Windows& windows)
{
    const Captioned captioned(windows);
    for (const Plan& plan : plans())
        apply(plan, plan.polish, captioned, Blanks::Kept);
}

QList<QStringList> readEnglish(const QString& folder)
{
    QList<QStringList> contents;
    for (const Plan& plan : plans()) {
        const QString path = folders::join(folder, plan.file);
        const LineDocument doc = LineDocument::load(path);
        const int needed = static_cast<int>(plan.polish.size());
        if (doc.count() != needed) {
            throw KeldorianError(text::pick(QStringLiteral("Plik napisów \"%1\" ma %2 wierszy, a potrzeba %3. Napisy "
                                                           "pozostają polskie."),
                                            QStringLiteral("The caption file \"%1\" has %2 lines where %3 are needed. "
                                                           "The captions stay Polish."))
                                     .arg(QDir::toNativeSeparators(path))
                                     .arg(doc.count())
                                     .arg(needed));
        }
        QStringList lines;
        for (int i = 0; i < doc.count(); ++i)
            lines << QString::fromUtf8(doc.line(i));
        contents << lines;
    }
    return contents;
}

void putEnglish(const QList<QStringList>& english, const Windows& windows, const std::function<void(int)>& progress)
{
    const Captioned captioned(windows);
    for (qsizetype i = 0; i < plans().size() && i < english.size(); ++i) {
        apply(plans()[i], english[i], captioned, Blanks::Put);
        if (progress)
            progress(static_cast<int>(1 + 9 * (i + 1) / plans().size()));
    }
}

QList<QStringList> loadEnglish(const QString& folder, const Windows& windows, const std::function<void(int)>& progress)
{
    if (progress)
        progress(0);
    const QList<QStringList> english = readEnglish(folder);
    putEnglish(english, windows, progress);
    return english;
}

void markRuntimeText(QWidget* label)
{
    label->setProperty("runtimeText", true);
}

} // namespace captions
