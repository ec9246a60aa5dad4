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
class QLineEdit;
class QPushButton;
class QTabWidget;

// The main window: eleven pages over a strip with the database folder, the
// work folder and its picker, the work mode and "O programie".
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

private:
    void runStartUpSteps();
    void setWorkFolder(const QString& folder);

    AppState state_;
    QTabWidget* PageControl1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QComboBox* ComboBox42;
    ArtifactPage* artifactPage_;
    CreaturePage* creaturePage_;
    ModManagerPage* modManagerPage_;
    ModMakerPage* modMakerPage_;
    LanguagePage* languagePage_;
    std::unique_ptr<AboutBox> aboutBox_;
};
