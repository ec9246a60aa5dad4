#pragma once

#include <QWidget>

struct AppState;
class FileList;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

// "MODManager": the mods of the installed game's Maps folder, active (*.h5m)
// and disabled (*.bak) side by side, and the launch of the game and its map
// editors. The game folder is remembered in conf.ini.
class ModManagerPage : public QWidget {
    Q_OBJECT

public:
    explicit ModManagerPage(AppState& state, QWidget* parent = nullptr);

    FileList* activeList() const { return FileListBox7; }
    FileList* disabledList() const { return FileListBox8; }

    // Start-up: the game folder read from conf.ini, used without looking for
    // the game itself and without writing conf.ini again.
    void useRememberedGameFolder(const QString& gameFolder);

    void Button19Click();
    void FileListBox7Click();
    void FileListBox8Click();
    void FileListBox7MouseEnter();
    void FileListBox8MouseEnter();
    void Button17Click();
    void Button18Click();
    void Button21Click();
    void Button22Click();
    void Uruchom1Click();
    void FileListBox7DblClick();
    void Usu1Click();
    void Usu2Click();
    void ZmieNazw1Click();
    void ZmieNazw2Click();
    void Button20Click();

signals:
    // The game's Maps folder with a trailing "/", for the mod packer's own target.
    void mapsFolderChosen(const QString& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString gameFolderText() const;
    // Points the lists at the game's Maps folder and enables what the folder
    // offers; remember writes conf.ini as well.
    void adoptGameFolder(const QString& gameFolder, bool remember);
    void selectMod(FileList* list, QPushButton* moveOut, QLabel* sizeLabel);
    void showHint(FileList* list);
    void moveMod(FileList* from, QPushButton* moveOut, QPushButton* moveBack, QLabel* sizeLabel, bool enable);
    void deleteMod(FileList* list, QLabel* sizeLabel);
    void renameMod(FileList* list);
    QMenu* makeMenu(const char* objectName, FileList* list);

    AppState& state_;
    QLineEdit* Edit81;
    QPushButton* Button17;
    QPushButton* Button18;
    QPushButton* Button21;
    FileList* FileListBox7;
    FileList* FileListBox8;
    QLabel* Label165;
    QLabel* Label166;
    QRadioButton* RadioButton9;
    QRadioButton* RadioButton10;
    QRadioButton* RadioButton11;
    QRadioButton* RadioButton12;
    QMenu* PopupMenu1;
    QMenu* PopupMenu2;
};
