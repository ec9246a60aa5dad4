#include "ui/lang/CaptionLoader.h"

#include "core/Error.h"
#include "core/app/Folders.h"
#include "core/app/Text.h"
#include "core/document/LineDocument.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>

namespace captions {
namespace {

enum class Window { Main, Dialog, About };
enum class Role {
    Lines,  // line k captions the control named names[k]; an empty name skips the line
    Items,  // the lines are the rows of the list names[0]
    Titles, // the lines are the column titles of the table names[0]
    Menu,   // the lines caption the menu names[0]'s items in order
    Forms,  // line 0 titles the dialog, line 1 the About box
};

struct Plan {
    QString file;
    Window window;
    Role role;
    QStringList names;
};

QStringList numbered(const QString& prefix, int first, int last)
{
    QStringList names;
    for (int n = first; n <= last; ++n)
        names << prefix + QString::number(n);
    return names;
}

// The main window's lists whose rows are captions. The skill levels (35) are identifiers
// written to files and the record numbers (36, 37, 39) are numbers: neither is translated.
const QList<int> translatedLists{1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12, 13, 14, 15, 16, 17, 18, 19,
                                 20, 21, 22, 23, 24, 25, 26, 28, 29, 30, 31, 32, 33, 42};

const QList<Plan>& plans()
{
    static const QList<Plan> all = [] {
        QList<Plan> out;
        out << Plan{"Buttons_1.ini", Window::Main, Role::Lines, QStringList{""} + numbered("Button", 2, 22) + QStringList{"Button1"}};
        out << Plan{"Buttons_2.ini", Window::Dialog, Role::Lines, {"Button1", "RemoveSpellButton"}};
        out << Plan{"CheckBoxs.ini", Window::Main, Role::Lines, numbered("CheckBox", 1, 5)};
        for (int n : translatedLists)
            out << Plan{QStringLiteral("ComboBox%1_1.ini").arg(n), Window::Main, Role::Items, {QStringLiteral("ComboBox%1").arg(n)}};
        out << Plan{"ComboBox1_2.ini", Window::Dialog, Role::Items, {"ComboBox1"}};
        out << Plan{"ComboBox2_2.ini", Window::Dialog, Role::Items, {"ComboBox2"}};
        out << Plan{"Labels_1.ini", Window::Main, Role::Lines, numbered("Label", 1, 166) + QStringList{"", "Label168"}};
        out << Plan{"Labels_2.ini", Window::Dialog, Role::Lines, numbered("Label", 1, 4)};
        out << Plan{"PopupMenu1_1.ini", Window::Main, Role::Menu, {"PopupMenu1"}};
        out << Plan{"PopupMenu2_1.ini", Window::Main, Role::Menu, {"PopupMenu2"}};
        out << Plan{"GroupBoxes_1.ini", Window::Main, Role::Lines, numbered("GroupBox", 1, 16)};
        out << Plan{"TabSheets_1.ini", Window::Main, Role::Lines, numbered("TabSheet", 1, 14) + QStringList{"TabSheet16"}};
        out << Plan{"RadioButtons_1.ini", Window::Main, Role::Lines, numbered("RadioButton", 1, 12)};
        for (int n = 1; n <= 3; ++n)
            out << Plan{QStringLiteral("ValueListEditor%1_1.ini").arg(n), Window::Main, Role::Titles, {QStringLiteral("ValueListEditor%1").arg(n)}};
        out << Plan{"ValueListEditor1_2.ini", Window::Dialog, Role::Titles, {"ValueListEditor1"}};
        out << Plan{"Forms.ini", Window::Main, Role::Forms, {}};
        return out;
    }();
    return all;
}

QWidget* windowOf(const Windows& windows, Window which)
{
    switch (which) {
    case Window::Main:
        return windows.main;
    case Window::Dialog:
        return windows.dialog;
    case Window::About:
        return windows.about;
    }
    return nullptr;
}

template <typename T>
T* control(QWidget* window, const QString& name)
{
    return window && !name.isEmpty() ? window->findChild<T*>(name) : nullptr;
}

// How many lines a file must have for the controls it feeds, or -1 when its list is absent.
int linesNeeded(const Plan& plan, QWidget* window)
{
    switch (plan.role) {
    case Role::Lines:
        return static_cast<int>(plan.names.size());
    case Role::Items: {
        const auto* list = control<QComboBox>(window, plan.names.first());
        return list ? list->count() : -1;
    }
    case Role::Titles:
    case Role::Forms:
        return 2;
    case Role::Menu: {
        const auto* menu = control<QMenu>(window, plan.names.first());
        return menu ? static_cast<int>(menu->actions().size()) : -1;
    }
    }
    return -1;
}

void setCaption(QWidget* window, const QString& name, const QString& caption)
{
    QObject* found = control<QObject>(window, name);
    if (auto* label = qobject_cast<QLabel*>(found)) {
        if (!label->property("runtimeText").toBool())
            label->setText(caption);
    } else if (auto* button = qobject_cast<QAbstractButton*>(found)) {
        button->setText(caption);
    } else if (auto* group = qobject_cast<QGroupBox*>(found)) {
        group->setTitle(caption);
    } else if (auto* page = qobject_cast<QWidget*>(found)) {
        // A tab page: its caption belongs to the tab widget that holds it.
        for (QWidget* parent = page->parentWidget(); parent; parent = parent->parentWidget()) {
            if (auto* tabs = qobject_cast<QTabWidget*>(parent)) {
                tabs->setTabText(tabs->indexOf(page), caption);
                break;
            }
        }
    }
}

void apply(const Plan& plan, const QStringList& lines, const Windows& windows)
{
    QWidget* window = windowOf(windows, plan.window);
    switch (plan.role) {
    case Role::Lines:
        for (qsizetype k = 0; k < lines.size(); ++k)
            setCaption(window, plan.names[k], lines[k]);
        break;
    case Role::Items:
        // The same rows with new captions: the selected row, and what a save writes, stay.
        if (auto* list = control<QComboBox>(window, plan.names.first())) {
            const QSignalBlocker quiet(list);
            for (int row = 0; row < list->count(); ++row)
                list->setItemText(row, lines[row]);
        }
        break;
    case Role::Titles:
        if (auto* table = control<QTableWidget>(window, plan.names.first()))
            table->setHorizontalHeaderLabels(lines);
        break;
    case Role::Menu:
        if (auto* menu = control<QMenu>(window, plan.names.first())) {
            const QList<QAction*> items = menu->actions();
            for (qsizetype k = 0; k < items.size(); ++k)
                items[k]->setText(lines[k]);
        }
        break;
    case Role::Forms:
        if (windows.dialog)
            windows.dialog->setWindowTitle(lines[0]);
        if (windows.about)
            windows.about->setWindowTitle(lines[1]);
        break;
    }
}

} // namespace

QString englishFolder(const QString& programFolder)
{
    const QString own = folders::join(programFolder, QStringLiteral("Lang/ENG"));
    if (QFileInfo(own).isDir())
        return own;
    const QString installed = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/keldorian/Lang/ENG"));
    return QFileInfo(installed).isDir() ? QDir::cleanPath(installed) : own;
}

QStringList fileNames()
{
    QStringList names;
    for (const Plan& plan : plans())
        names << plan.file;
    return names;
}

void loadEnglish(const QString& folder, const Windows& windows, const std::function<void(int)>& progress)
{
    const auto report = [&progress](int position) {
        if (progress)
            progress(position);
    };
    report(0);
    QList<QStringList> contents;
    for (const Plan& plan : plans()) {
        const QString path = folders::join(folder, plan.file);
        const LineDocument doc = LineDocument::load(path);
        const int needed = linesNeeded(plan, windowOf(windows, plan.window));
        if (needed >= 0 && doc.count() != needed) {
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
    for (qsizetype i = 0; i < plans().size(); ++i) {
        apply(plans()[i], contents[i], windows);
        report(static_cast<int>(1 + 9 * (i + 1) / plans().size()));
    }
}

void markRuntimeText(QWidget* label)
{
    label->setProperty("runtimeText", true);
}

} // namespace captions
