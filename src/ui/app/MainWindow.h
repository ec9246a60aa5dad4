#pragma once

#include "core/database/Workspace.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class AboutBox;
class EditorPage;
class QComboBox;
class QLabel;
class QLayout;
struct DatabaseChoice;
class QLineEdit;
class QPushButton;
class QTabWidget;
class RegisteredPage;
struct EditorKind;
namespace captions {
struct Windows;
}

// The main window: the registered pages, each made when its tab is first shown, over a strip with the database in use and its picker (a
// folder or an installed game, and the game's view), the work folder and its picker, the
// work mode and "O programie".
class MainWindow : public QWidget {
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;

    Workspace& state() { return state_; }
    QTabWidget* pages() const { return PageControl1; }
    // The page of tab index (each tab scrolls its page), made now if it was not yet; null when
    // there is no such tab.
    QWidget* page(int index);
    // The page of class Page, made now if it was not yet.
    template <typename Page>
    Page* page()
    {
        return qobject_cast<Page*>(page(tabOf(Page::staticMetaObject)));
    }
    // The page of class Page when it has been made, else null.
    template <typename Page>
    Page* madePage() const
    {
        const int index = tabOf(Page::staticMetaObject);
        return index < 0 ? nullptr : qobject_cast<Page*>(tabs_[index].page);
    }
    // The page that edits kind, made now if it was not yet; null when no page edits it.
    EditorPage* pageOf(const EditorKind& kind);
    // The tab of the page that edits kind, or -1.
    int tabOf(const EditorKind& kind) const;
    // The tab of the page of class type, or -1.
    int tabOf(const QMetaObject& type) const;
    // Every page made so far.
    QList<QWidget*> madePages() const;

    // Where a run takes the game's files from: the database chosen last, or the program
    // folder the user named for this run (the choice stays remembered for later runs).
    enum class Start { RememberedDatabase, NamedProgramFolder };

    // Runs once, when the window is first shown: fixes the folders, points the
    // lists, reads the settings. A remembered database that cannot be used is
    // said and the program folder's used instead; another failure stops it with
    // an error box and leaves the window usable with what was set so far.
    void startUp(Start start = Start::RememberedDatabase);

    // Puts the English captions of the program's Lang/ENG on every window.
    void loadEnglishCaptions(const std::function<void(int)>& progress);

    void ComboBox42Change();
    void Button1Click();
    void Button2Click();
    // Picks the database folder: an installed game or a folder of extracted game files.
    void DatabaseButtonClick();
    void DatabaseViewChange();

    // Asks every page with unsaved edits Save / Discard / Cancel, showing each in turn. False
    // when the user kept one page's edits; pages asked before stay saved or given up. A
    // page whose edits were given up is emptied when clearDiscarded says so.
    bool settleUnsavedEdits(bool clearDiscarded);

protected:
    // Closing asks about unsaved edits first.
    void closeEvent(QCloseEvent* event) override;

private:
    // Shows the page of kind with path (relative to the game) chosen in its list, as the user
    // would choose it there.
    void showFile(const EditorKind& kind, const QString& path);
    struct Tab {
        const RegisteredPage* registration = nullptr;
        QWidget* holder = nullptr; // in the tab's scroll area, holds the page once made
        QWidget* page = nullptr; // null until first shown
    };
    // Makes the page of tab index and brings it up to what the window holds: captions in the
    // present language, mnemonics, lists on the present folders.
    void makePage(int index);
    // The window as large as page and the whole tab bar ask for, within the screen: the
    // largest page made so far sets its size, as long as the user has not sized it.
    void fitToPage(const QWidget* page);
    void runStartUpSteps(Start start);
    // Opens the database chosen last and points every page at it. When it cannot be used,
    // the program folder's is kept and what went wrong is returned, for start-up to say.
    QString useRememberedDatabase();
    // Start-up: every kind's first list on the folders of the database in use, in the pages
    // made so far and through the kind for the others; throws at the first folder or table
    // the database lacks.
    void showStartFolders();
    void setWorkFolder(const QString& folder);
    // Uses the work folder the user chose last when it can still take edited copies. Returns
    // the remembered folder when it cannot (start-up says so), else nothing.
    QString useRememberedWorkFolder();
    // Every page's form emptied and its lists on the folders of the present database, work
    // mode and work folder. Throws KeldorianError naming the folders of the game that are
    // missing.
    void reshowPages(bool newDatabase = false);
    // A "*" after the caption of a tab whose page holds unsaved edits.
    void showUnsavedMark(int index);
    // Opens choice, makes it the database of every page and remembers it; throws and keeps
    // the database in use when it cannot be opened.
    void useDatabase(const DatabaseChoice& choice);
    // Shows the database in use in the strip.
    void showDatabase();
    // The strip's database controls in the interface language.
    void captionDatabaseControls(bool english);
    // The windows the caption table captions.
    captions::Windows captionedWindows();
    // Mnemonics on the captions shown, in either language.
    void putMnemonics();
    // Ctrl+S: the shown page's save, when it can save.
    void saveShownPage();
    // Ctrl+F: the shown page's filter, or its list.
    void focusShownList();

    Workspace state_;
    QTabWidget* PageControl1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QComboBox* ComboBox42;
    QComboBox* databaseView_;
    QLabel* databaseViewLabel_;
    QPushButton* databaseButton_;
    QList<Tab> tabs_;
    QLayout* strip_ = nullptr;
    // The size fitToPage gave the window last; invalid before the first.
    QSize fittedSize_;
    // The kinds whose first list the database in use holds: a page of one made later shows it
    // at once, one of the others stays empty as it would have at start-up.
    QSet<const EditorKind*> startListed_;
    // The English captions in use, for pages made later; empty while the interface is Polish.
    QList<QStringList> english_;
    QList<QWidget*> stripControls_;
    std::unique_ptr<AboutBox> aboutBox_;
};
