/*
 * Reads and rewrites fields whose line numbers a derived class supplies through fields(). Keys are
 * looked up in that list on every access, so the lines are the present ones. Saving builds an
 * edited copy, writes it, and only then makes it the current document.
 */
#include "core/editors/FieldFile.h"

#include "core/Error.h"
#include "core/app/Folders.h"
#include "core/app/Text.h"

#include <QFileInfo>

QString FieldFile::name() const
{
    const QString entry = QFileInfo(path_).fileName();
    return entry.chopped(qMin<qsizetype>(4, entry.size()));
}

Field FieldFile::field(const QString& key) const
{
    // fields() returns a fresh list, so the match is handed back by value; a reference would
    // dangle.
    for (const Field& f : fields()) {
        if (f.key == key)
            return f;
    }
    throw UsageError(text::pick(QStringLiteral("Nieznany klucz \"%1\"."), QStringLiteral("Unknown key \"%1\"."))
                         .arg(key));
}

QByteArray FieldFile::value(const QString& key) const
{
    return doc_.readValue(field(key).line);
}

FieldValues FieldFile::values() const
{
    FieldValues out;
    for (const Field& f : fields())
        out.append({f.key, doc_.readValue(f.line)});
    return out;
}

void FieldFile::checkFields(const LineDocument& doc, const QList<Field>& fields)
{
    // Each line must give its value and take a new one.
    LineDocument scratch = doc;
    for (const Field& f : fields)
        scratch.replaceValue(f.line, scratch.readValue(f.line));
}

void FieldFile::adopt(LineDocument doc, const QString& path)
{
    doc_ = std::move(doc);
    path_ = path;
}

LineDocument FieldFile::withValues(const FieldValues& values) const
{
    LineDocument copy = doc_;
    for (const auto& [key, value] : values)
        copy.replaceValue(field(key).line, value);
    return copy;
}

QString FieldFile::saveEdited(const FieldValues& values, const QString& workFolder,
                              const QString& relativeFolder)
{
    LineDocument copy = withValues(values);
    const QString written = folders::saveToWorkFolder(workFolder, relativeFolder, name() + ".xdb", copy);
    // Comes after the write, so a failed save keeps the old document.
    doc_ = std::move(copy);
    return written;
}
