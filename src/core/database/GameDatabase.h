#pragma once

#include "core/database/Database.h"
#include "core/database/GameIndex.h"

#include <memory>

// An installed game read in place, as the game resolves its files: every path's winning
// member across the archives of the index's view.
class GameDatabase : public Database {
public:
    explicit GameDatabase(std::shared_ptr<const GameIndex> index);
    // Opens the game folder's index in view, or shares the one the run holds (GameIndex::shared).
    GameDatabase(const QString& gameFolder, GameView view);

    const GameIndex& index() const { return *index_; }
    const std::shared_ptr<const GameIndex>& sharedIndex() const { return index_; }

    QStringList list(const QString& folder, const QStringList& masks) const override;
    // One pass over the index, whatever the number of folders.
    QStringList listTree(const QString& folder, const QStringList& masks) const override;
    bool hasFolder(const QString& folder) const override;
    bool hasFile(const QString& relative) const override;
    QByteArray read(const QString& relative) const override;
    // The path as the game sees it, under the game folder (no file lies there).
    QString location(const QString& relative) const override;
    // The winning archive and entry date, a tie, and the members the game ignores.
    QString origin(const QString& relative) const override;
    QString shownName(const QString& relative) const override;
    QString title() const override;
    QStringList notes() const override { return index_->notes(); }
    QStringList problems() const override { return index_->problems(); }
    std::shared_ptr<const GameIndex> gameIndex() const override { return index_; }

private:
    GameMember winner(const QString& relative) const;

    std::shared_ptr<const GameIndex> index_;
};
