#pragma once

#include "core/document/LineDocument.h"
#include "core/editors/ValueTable.h"

#include <QList>
#include <QPair>
#include <QString>

// One editable field: a key for scripts, the line that holds it, and how its
// value is encoded (free text, one of a table's identifiers, or "true"/"false").
struct Field {
    QString key;
    int line = 0;
    const ValueTable* choices = nullptr;
    bool flag = false;
};

using FieldValues = QList<QPair<QString, QByteArray>>;

// A game file loaded for editing: its own document and the lines of its fields.
// Loads and saves are all-or-nothing: a file whose field lines lack their
// markers is refused, and a failed save leaves document and disk as they were.
class FieldFile {
public:
    virtual ~FieldFile() = default;

    bool isLoaded() const { return !path_.isEmpty(); }
    const QString& path() const { return path_; }
    // The entry name less its last four characters (the ".xdb").
    QString name() const;
    const LineDocument& document() const { return doc_; }

    // The fields in the order a page shows them, at their present lines.
    virtual QList<Field> fields() const = 0;
    // Throws UsageError for a key this kind does not have.
    Field field(const QString& key) const;
    QByteArray value(const QString& key) const;
    FieldValues values() const;

protected:
    // Throws when one of fields' lines cannot be read.
    static void checkFields(const LineDocument& doc, const QList<Field>& fields);
    void adopt(LineDocument doc, const QString& path);
    // The document with the named fields rewritten; this file stays as it is.
    LineDocument withValues(const FieldValues& values) const;
    // Writes the rewritten document into the work folder, then keeps it.
    QString saveEdited(const FieldValues& values, const QString& workFolder,
                       const QString& relativeFolder);
    void keep(LineDocument doc) { doc_ = std::move(doc); }

private:
    LineDocument doc_;
    QString path_;
};
