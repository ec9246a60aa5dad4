#pragma once

#include "core/app/AppState.h"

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

    AppState& state() { return state_; }
    QTabWidget* pages() const { return PageControl1; }
    ArtifactPage* artifactPage() const { return artifactPage_; }
    CreaturePage* creaturePage() const { return creaturePage_; }
    ModManagerPage* modManagerPage() const { return modManagerPage_; }
    ModMakerPage* modMakerPage() const { return modMakerPage_; }

    // Runs once, when the window is first shown: fixes the folders, points the
    // lists, reads the settings. A failure stops it with an error box and leaves
    // the window usable with what was set so far.
    void startUp();

    // Puts the English captions of the program's Lang/ENG on every window.
    void loadEnglishCaptions(const std::function<void(int)>& progress);

    void ComboBox42Change();
    void Button1Click();
    void Button2Click();
    // Picks the database folder: an installed game or a folder of extracted game files.
    void DatabaseButtonClick();
    void DatabaseViewChange();

private:
    void runStartUpSteps();
    void setWorkFolder(const QString& folder);
    // Opens choice, makes it the database of every page and remembers it; throws and keeps
    // the database in use when it cannot be opened.
    void useDatabase(const DatabaseChoice& choice);
    // Shows the database in use in the strip.
    void showDatabase();
    // Every page re-points its lists; the failures are told once, together.
    void repointPages(bool newRun);
    // The strip's database controls in the interface language.
    void captionDatabaseControls(bool english);

    AppState state_;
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
    std::unique_ptr<AboutBox> aboutBox_;
};
