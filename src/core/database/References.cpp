/*
 * Finds href values in a file's raw bytes, turns them into paths from the game's root and reads
 * the files they name. forEachHref finds the attributes and leaves decoding to hrefOf; resolve
 * works on the decoded value and the referring file's path, and gives an empty path for no file,
 * which read answers with nothing. No state is kept between calls.
 */
#include "core/database/References.h"

#include "core/database/Database.h"

#include <QStringList>

namespace references {

QString resolve(const QString& from, const QString& href)
{
    QString path = href.trimmed();
    path.replace('\\', '/');
    // Cut before the test for empty, so that "#n:inline(x)" ends as no path.
    if (const qsizetype hash = path.indexOf('#'); hash >= 0)
        path.truncate(hash);
    if (path.isEmpty())
        return {};
    QStringList parts;
    // From "a/b/c.xdb", "../d.xdb" starts with the parts a and b; ".." drops b, which gives
    // "a/d.xdb". "/d.xdb" starts with no parts and gives "d.xdb".
    if (!path.startsWith('/')) {
        parts = QString(from).replace('\\', '/').split('/', Qt::SkipEmptyParts);
        if (!parts.isEmpty())
            parts.removeLast(); // the referring file's own name
    }
    for (const QString& part : path.split('/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (parts.isEmpty())
                return {}; // above the game's root: no file of the game
            parts.removeLast();
            continue;
        }
        parts << part;
    }
    // A reference to a folder names no file.
    if (parts.isEmpty() || path.endsWith('/'))
        return {};
    return parts.join('/');
}

namespace {

constexpr QByteArrayView hrefAttribute("href=\"");

} // namespace

std::optional<QString> hrefOf(QByteArrayView line)
{
    const qsizetype start = line.indexOf(hrefAttribute);
    if (start < 0)
        return std::nullopt;
    const qsizetype valueStart = start + hrefAttribute.size();
    const qsizetype end = line.indexOf('"', valueStart);
    if (end < 0)
        return std::nullopt;
    QString value = QString::fromUtf8(line.sliced(valueStart, end - valueStart));
    // &amp; last, so that "&amp;lt;" stays "&lt;".
    value.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    return value;
}

void forEachHref(QByteArrayView bytes, const std::function<void(qsizetype at, const QString& href)>& visit)
{
    for (qsizetype at = bytes.indexOf(hrefAttribute); at >= 0; at = bytes.indexOf(hrefAttribute, at + hrefAttribute.size())) {
        // hrefOf takes the first attribute it meets, so the slice must begin at this one. An href
        // with no closing quote gets no visit.
        if (const std::optional<QString> href = hrefOf(bytes.sliced(at)))
            visit(at, *href);
    }
}

std::optional<Found> read(const Sources& sources, const QString& relative)
{
    if (relative.isEmpty())
        return std::nullopt;
    for (const Database* source : sources) {
        // A null source is passed over. A failed read is not caught here, so no later source
        // stands in for it.
        if (source && source->hasFile(relative))
            return Found{source, source->read(relative)};
    }
    return std::nullopt;
}

} // namespace references
