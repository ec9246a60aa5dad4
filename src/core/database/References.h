#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Database;

// How one game file names another: <Tag href="..."/>. A reference is absolute (from the game's
// root, with a leading "/") or relative to the referring file's folder; what follows "#" names an
// element of the file and is no part of its path.
namespace references {

// The path, relative to the game's root, that href names from the file at from (relative to the
// game's root). Empty for none: an empty href, one that is only an element ("#n:inline(...)"),
// or one that would lead above the root. "\" counts as "/", and "." and ".." are resolved.
QString resolve(const QString& from, const QString& href);

// The href attribute of line, with the XML entities it may hold decoded; nothing when the line
// has none.
std::optional<QString> hrefOf(QByteArrayView line);

// Every href of a file's bytes, in order: visit gets the offset of its attribute and its value as
// hrefOf gives it.
void forEachHref(QByteArrayView bytes, const std::function<void(qsizetype at, const QString& href)>& visit);

// The files a name is read from, first match wins: the work folder before the game's files in
// editor mode, the game's files alone in creator mode.
using Sources = QList<const Database*>;
// The first of sources holding relative, and its bytes; nothing when none holds it. Throws
// KeldorianError when the file is there but cannot be read.
struct Found {
    const Database* source = nullptr;
    QByteArray bytes;
};
std::optional<Found> read(const Sources& sources, const QString& relative);

} // namespace references
