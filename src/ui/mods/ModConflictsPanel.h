#pragma once

#include "core/editors/ObjectTexts.h"

#include <QGroupBox>
#include <QHash>
#include <QList>

#include <memory>
#include <optional>

class Conflicts;
class FieldDifferenceView;
class GameIndex;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct Conflict;

// The conflicts of the mod selected on "MODManager": the sources it overrides and those that
// override it, with counts, and its contested paths with the winner marked; the paths whose
// copies hold identical bytes are listed apart. The game's archives are read when a mod is
// first shown and again after forget().
class ModConflictsPanel : public QGroupBox {
    Q_OBJECT

public:
    explicit ModConflictsPanel(QWidget* parent = nullptr);
    ~ModConflictsPanel() override;

    // Shows the conflicts of the mod at modPath (an archive of gameFolder); an empty path
    // clears the panel.
    void showMod(const QString& gameFolder, const QString& modPath);
    // The game's archives changed (a mod enabled, disabled, installed, renamed or deleted).
    void forget();
    // What "Copy list" puts on the clipboard.
    QString listText() const;
    void copyList() const;
    // The panel's own captions, set with the English caption files (which do not name them).
    void caption(bool english);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showPath(QTreeWidgetItem* item);
    // A path selected in the list shows every source that holds it, with its entry date, the
    // winner marked, and what differs between their copies, field by field.
    void showPathDifferences(const Conflict& conflict);
    const Conflict* conflictOf(const QTreeWidgetItem* item) const;
    // The in-game name of the object the file at path holds, read once per file until forget().
    QString nameOf(const QString& path);
    // Names the listed paths a few at a time, so that a long list shows at once.
    void nameRows();

    QLabel* status_;
    QLabel* overrides_;
    QLabel* overriddenBy_;
    QTreeWidget* paths_;
    QTreeWidget* copies_;
    QPushButton* copy_;
    FieldDifferenceView* differences_;
    QString gameFolder_;
    QString modPath_;
    int source_ = -1;
    bool english_ = false; // the language the panel was last filled in
    std::shared_ptr<const GameIndex> index_;
    std::unique_ptr<Conflicts> conflicts_;
    std::optional<objecttexts::Sources> texts_; // the game as it is played
    QHash<QString, QString> names_;             // by path
    QList<QTreeWidgetItem*> unnamed_;           // path rows still to be named
};
