#include "core/database/Database.h"

#include "core/app/Folders.h"

#include <QDir>
#include <QFileInfo>

LineDocument Database::document(const QString& relative) const
{
    return LineDocument::fromBytes(read(relative), location(relative), shownName(relative));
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
    return folders::listFiles(location(folder), masks);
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
