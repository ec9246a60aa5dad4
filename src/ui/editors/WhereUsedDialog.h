#pragma once

#include <QDialog>

#include <memory>

struct Workspace;
class Database;
class QLabel;
class QListWidget;

// The files of the game as played that refer to one file of it: a list, filled once the
// game's reverse index of references is there (built on a thread of its own the first time).
class WhereUsedDialog : public QDialog {
    Q_OBJECT

public:
    // relative: the file, relative to the game ("GameMechanics/...").
    WhereUsedDialog(const Workspace& state, const QString& relative, QWidget* parent = nullptr);

    // The database the window's game stands for as it is played, kept while the window reads
    // that game, so that its index is built once.
    static std::shared_ptr<const Database> playedDatabase(const Workspace& state);

signals:
    // The list is filled (or says why it is not).
    void filled();

private:
    void fill(const std::shared_ptr<const Database>& database);

    QString relative_;
    QLabel* status_ = nullptr;
    QListWidget* list_ = nullptr;
};
