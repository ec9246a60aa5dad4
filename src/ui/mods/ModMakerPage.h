#pragma once

#include "core/mods/ModCheck.h"
#include "core/mods/ModPacking.h"

#include <QWidget>

#include <functional>
#include <memory>

struct EditorKind;
struct Workspace;
class GameIndex;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QThread;
class QTreeWidget;
class QTreeWidgetItem;

// "MODMaker": packs the work folder's trees (see modarchive::treesToPack) into <target>/<name>.h5m with 7-Zip. The archiver runs in the
// background; the page shows that it works and tells the user how it ended:
// made, made with a warning of 7-Zip, or failed. "Sprawdź MOD" checks the work folder against
// the game as played (see modcheck::check) in the background and lists what it found; packing
// checks first and asks before packing a mod with errors.
class ModMakerPage : public QWidget {
    Q_OBJECT

public:
    explicit ModMakerPage(Workspace& state, QWidget* parent = nullptr);
    ~ModMakerPage() override;

    // The own target folder, ending with "/"; set at start-up and whenever the
    // mod manager accepts a game folder.
    void setOwnTargetFolder(const QString& folder);
    QString ownTargetFolder() const;
    // The work folder changed from previous: an own target folder that was the work folder
    // follows it.
    void followWorkFolder(const QString& previous, const QString& folder);
    // Packing, or checking before it.
    bool isPacking() const;
    bool isChecking() const { return checkThread_ != nullptr; }
    // The check's own controls in the interface language; shown findings are checked again
    // in it.
    void caption(bool english);

    void RadioButton1Click();
    void RadioButton2Click();
    void Button9Click();
    void Button10Click();
    void checkClick();
    void removeCopiesClick();

signals:
    // An archive was written at path.
    void packed(const QString& path);
    // A finding's file was opened: path (relative to the game) is an entry of kind.
    void fileChosen(const EditorKind* kind, const QString& path);
    // A check ended and its findings are listed.
    void checked();

private:
    // Checks the work folder in the background, then lists the findings and runs then (with
    // whether the check ran through).
    void startCheck(const std::function<void(bool)>& then);
    void showFindings(const QList<CheckFinding>& findings);
    void openFinding(const QTreeWidgetItem* item);
    // Packs plan, once checked.
    void startPacking(const PackPlan& plan);
    // The page idle again after packing or a check before it.
    void endBusy();
    // Tells how packing ended, with what the archive will meet in the known game.
    void packingEnded(ModPacking::Result result);

    Workspace& state_;
    QLineEdit* Edit50;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QLineEdit* Edit51;
    QPushButton* Button9;
    QPushButton* Button10;
    QLabel* packingLabel_;
    QProgressBar* packingProgress_;
    ModPacking* packing_ = nullptr;
    bool focusWasOnButton_ = false;
    QGroupBox* checkGroup_;
    QPushButton* checkButton_;
    QPushButton* removeCopiesButton_;
    QLabel* checkLabel_;
    QTreeWidget* findings_;
    QList<CheckFinding> shownFindings_;
    QString checkedWorkFolder_; // the folder whose findings are shown
    std::shared_ptr<const GameIndex> checkedGame_;
    QThread* checkThread_ = nullptr;
    bool packAfterCheck_ = false;
    bool english_ = false;
};
