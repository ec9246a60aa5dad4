#pragma once

#include "core/document/LineDocument.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
class ReferenceIndex;
class GameIndex;

// Where the editors' game files come from: an extracted program folder or an installed game
// read in place. Paths are relative to the game's root ("GameMechanics/...", "MapObjects/..."),
// with "/" between folders.
class Database {
public:
    virtual ~Database() = default;

    // The names of the files directly in folder that match one of masks, sorted by name with
    // case ignored. Throws KeldorianError when the folder is not there.
    virtual QStringList list(const QString& folder, const QStringList& masks) const = 0;
    // The files of folder and of every folder under it that match one of masks, as paths
    // relative to folder ("3rd/CombatMage.xdb"): folder's own first, as list() gives them, then
    // each folder's, folders in name order and each before the folders under it, case ignored
    // (see sortAsTree). One that keeps no folders lists folder's own.
    virtual QStringList listTree(const QString& folder, const QStringList& masks) const { return list(folder, masks); }
    virtual bool hasFolder(const QString& folder) const = 0;
    virtual bool hasFile(const QString& relative) const = 0;
    // The file's bytes; throws KeldorianError naming the file (and its archive) when it is not
    // there, cannot be read or is larger than LineDocument::maxFileSize.
    virtual QByteArray read(const QString& relative) const = 0;
    // The file as a document whose origin is location(relative), named in messages as
    // shownName(relative) says.
    virtual LineDocument document(const QString& relative) const;

    // The path that names a file or folder in lists, and in messages where shownName() gives
    // no other name; it ends with relative.
    virtual QString location(const QString& relative) const = 0;
    // Where a file's winning copy came from, for the user (an archive, its entry date), or
    // empty when a folder holds it.
    virtual QString origin(const QString& relative) const;
    // The name messages give a file that is there: "ARCHIVE: MEMBER" for one read from an
    // archive; empty when its location names it.
    virtual QString shownName(const QString& relative) const;
    // What the window's strip shows: the folder, or the game and its view.
    virtual QString title() const = 0;
    // What was skipped on opening (bad archives, unsafe member paths, ignored members).
    virtual QStringList notes() const { return {}; }
    // The notes of what was skipped only.
    virtual QStringList problems() const { return {}; }
    // The folder whose files are the database's, when they lie on disk as they are; empty for
    // a game read from its archives.
    virtual QString extractedFolder() const { return {}; }
    // The index of the installed game read in place; none for files that lie on disk.
    virtual std::shared_ptr<const GameIndex> gameIndex() const { return {}; }

    // Which of the database's files refer to which: built on the first ask (the caller waits,
    // on any thread), then kept while the database lasts.
    const ReferenceIndex& referenceIndex() const;

protected:
    // Sorts relative paths as a tree reads: by their folders, name by name, a folder's own
    // files before those of the folders under it, then by file name; case ignored.
    static void sortAsTree(QStringList& paths);

private:
    mutable std::once_flag referencesBuilt_;
    mutable std::shared_ptr<const ReferenceIndex> references_;
};

// An extracted program folder, or the work folder: the files as they lie on disk.
class FolderDatabase : public Database {
public:
    explicit FolderDatabase(QString root);

    QStringList list(const QString& folder, const QStringList& masks) const override;
    // Folders reached through a link are not entered, so a link that leads back costs nothing.
    QStringList listTree(const QString& folder, const QStringList& masks) const override;
    bool hasFolder(const QString& folder) const override;
    bool hasFile(const QString& relative) const override;
    QByteArray read(const QString& relative) const override;
    LineDocument document(const QString& relative) const override;
    QString location(const QString& relative) const override;
    QString title() const override;
    QString extractedFolder() const override { return root_; }

private:
    QString root_;
};
