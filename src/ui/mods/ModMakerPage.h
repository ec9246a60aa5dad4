#pragma once

#include "core/mods/ModPacking.h"

#include <QWidget>

struct Workspace;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

// "MODMaker": packs the work folder's trees (see modarchive::treesToPack) into <target>/<name>.h5m with 7-Zip. The archiver runs in the
// background; the page shows that it works and tells the user how it ended:
// made, made with a warning of 7-Zip, or failed.
class ModMakerPage : public QWidget {
    Q_OBJECT

public:
    explicit ModMakerPage(Workspace& state, QWidget* parent = nullptr);

    // The own target folder, ending with "/"; set at start-up and whenever the
    // mod manager accepts a game folder.
    void setOwnTargetFolder(const QString& folder);
    QString ownTargetFolder() const;
    // The work folder changed from previous: an own target folder that was the work folder
    // follows it.
    void followWorkFolder(const QString& previous, const QString& folder);
    bool isPacking() const;

    void RadioButton1Click();
    void RadioButton2Click();
    void Button9Click();
    void Button10Click();

signals:
    // An archive was written at path.
    void packed(const QString& path);

private:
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
};
