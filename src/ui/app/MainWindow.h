#pragma once

#include "core/database/Workspace.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class AboutBox;
class ArtifactPage;
class CreaturePage;
class ModMakerPage;
class ModManagerPage;
class LanguagePage;
class QComboBox;
class QLabel;
struct DatabaseChoice;
class QLineEdit;
class QPushButton;
class QTabWidget;
namespace captions {
struct Windows;
}

// The main window: eleven pages over a strip with the database in use and its picker (a
// folder or an installed game, and the game's view), the work folder and its picker, the
// work mode and "O programie".
class MainWindow : public QWidget {
    Q_OBJECT

public:
    enum Page { Artifacts, ArtifactTable, Creatures, Spells, Runes, Buildings, HeroClasses, Heroes,
                ModManager, ModMaker, Language, PageCount };

    MainWindow();
    ~MainWindow() override;

    Workspace& state() { return state_; }
    QTabWidget* pages() const { return PageControl1; }
    // The page of tab index (each tab scrolls its page), or null when there is no such tab.
    QWidget* page(int index) const;
    ArtifactPage* artifactPage() const { return artifactPage_; }
    CreaturePage* creaturePage() const { return creaturePage_; }
    ModManagerPage* modManagerPage() const { return modManagerPage_; }
    ModMakerPage* modMakerPage() const { return modMakerPage_; }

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
    void runStartUpSteps(Start start);
    // Opens the database chosen last and points every page at it. When it cannot be used,
    // the program folder's is kept and what went wrong is returned, for start-up to say.
    QString useRememberedDatabase();
    // Start-up: every page's lists on the folders of the database in use; throws at the
    // first folder or table the database lacks.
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
    ArtifactPage* artifactPage_;
    CreaturePage* creaturePage_;
    ModManagerPage* modManagerPage_;
    ModMakerPage* modMakerPage_;
    LanguagePage* languagePage_;
    QWidget* pages_[PageCount] = {};
    QList<QWidget*> stripControls_;
    std::unique_ptr<AboutBox> aboutBox_;
};
