#pragma once

#include <QList>
#include <QWidget>

struct Workspace;
class FileList;
class ModConflictsPanel;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

// "MODManager": the mods of the installed game's Maps folder, active (*.h5m)
// and disabled (*.bak) side by side, and the launch of the game and its map
// editors. The game folder is remembered in conf.ini. The field, the lists,
// the size labels and the buttons always show the same game folder and
// selection: a move button is enabled only while its list has a selection.
class ModManagerPage : public QWidget {
    Q_OBJECT

public:
    // Where the last mod was packed: "Instaluj nowy MOD" opens there.
    void setLastPackedFolder(const QString& folder) { lastPackedFolder_ = folder; }
    explicit ModManagerPage(Workspace& state, QWidget* parent = nullptr);

    FileList* activeList() const { return FileListBox7; }
    FileList* disabledList() const { return FileListBox8; }
    ModConflictsPanel* conflictsPanel() const { return conflicts_; }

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
    // Takes the folder the field holds as the game folder, or refuses it.
    void applyGameFolderField();
    // Points the lists at the game's Maps folder and enables what the folder
    // offers; remember writes conf.ini as well. A folder without Maps is refused.
    void adoptGameFolder(const QString& gameFolder, bool remember);
    // Puts the accepted game folder back into the field and throws why refused was not taken.
    [[noreturn]] void refuseGameFolder(const QString& refused, const QString& reason);
    // The move button and the size label of a list follow its selection.
    void showSelectionOf(FileList* list, QPushButton* moveOut, QLabel* sizeLabel);
    void showSelections();
    // The conflicts panel follows the active list's selection.
    void showConflictsOfSelection();
    // Re-reads the lists an action changed, which drops their selection; the
    // entry at choose, when one of them shows it, is chosen again.
    void reread(const QList<FileList*>& lists, const QString& choose = QString());
    void showHint(FileList* list);
    void moveMod(FileList* from, bool enable);
    void deleteMod(FileList* list);
    void renameMod(FileList* list);
    QMenu* makeMenu(const char* objectName, FileList* list);

    Workspace& state_;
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
    ModConflictsPanel* conflicts_;
    QString lastPackedFolder_;
};
