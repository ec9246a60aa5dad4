/*
 * Gives the shared behaviour of a source of game files and its version for plain folders on disk.
 * The base document() is put together from the virtual read(), location() and shownName(), so a
 * subclass that supplies those gets it for free. The folder version turns a relative path into one
 * on disk in location(), and its look-ups and reads go through that.
 */
#include "core/database/Database.h"

#include "core/base/Folders.h"
#include "core/database/ReferenceIndex.h"
#include "core/document/FolderListing.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

LineDocument Database::document(const QString& relative) const
{
    return LineDocument::fromBytes(read(relative), location(relative), shownName(relative));
}

const ReferenceIndex& Database::referenceIndex() const
{
    // Threads that ask at the same time wait for one build. If the build throws, the flag stays
    // unset and the next ask tries again. The index is built from this database, so its
    // constructor must not call referenceIndex() back.
    std::call_once(referencesBuilt_, [this] { references_ = std::make_shared<const ReferenceIndex>(*this); });
    return *references_;
}

void Database::sortAsTree(QStringList& paths)
{
    // Folder parts are compared before file names, so b.xdb, a/z.xdb and a/b/c.xdb come out in
    // that order: no folders first, then a, then the folder under a.
    const auto before = [](const QString& a, const QString& b) {
        const QStringList left = a.split('/');
        const QStringList right = b.split('/');
        const QStringList leftFolders = left.mid(0, left.size() - 1);
        const QStringList rightFolders = right.mid(0, right.size() - 1);
        for (qsizetype i = 0; i < qMin(leftFolders.size(), rightFolders.size()); ++i) {
            if (const int order = leftFolders[i].compare(rightFolders[i], Qt::CaseInsensitive))
                return order < 0;
        }
        if (leftFolders.size() != rightFolders.size())
            return leftFolders.size() < rightFolders.size();
        return left.last().compare(right.last(), Qt::CaseInsensitive) < 0;
    };
    std::stable_sort(paths.begin(), paths.end(), before);
}

QString Database::origin(const QString&) const
{
    return {};
}

QString Database::shownName(const QString&) const
{
    return {};
}

FolderDatabase::FolderDatabase(QString root) : root_(std::move(root)) {}

QStringList FolderDatabase::list(const QString& folder, const QStringList& masks) const
{
    return folderlisting::files(location(folder), masks);
}

QStringList FolderDatabase::listTree(const QString& folder, const QStringList& masks) const
{
    QStringList names = list(folder, masks);
    const QDir top(location(folder));
    QStringList deeper;
    QDirIterator walk(top.path(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString sub = walk.next();
        // files() gives bare names, so each is joined to its folder and then made relative to the
        // top one.
        for (const QString& name : folderlisting::files(sub, masks))
            deeper << top.relativeFilePath(folders::join(sub, name));
    }
    sortAsTree(deeper);
    return names + deeper;
}

bool FolderDatabase::hasFolder(const QString& folder) const
{
    return QFileInfo(location(folder)).isDir();
}

bool FolderDatabase::hasFile(const QString& relative) const
{
    return QFileInfo::exists(location(relative));
}

QByteArray FolderDatabase::read(const QString& relative) const
{
    return LineDocument::readFile(location(relative));
}

LineDocument FolderDatabase::document(const QString& relative) const
{
    // Read as the editors always read a file: only a regular file, up to the size limit.
    return LineDocument::load(location(relative));
}

QString FolderDatabase::location(const QString& relative) const
{
    return folders::join(root_, relative);
}

QString FolderDatabase::title() const
{
    return QDir::toNativeSeparators(root_);
}
