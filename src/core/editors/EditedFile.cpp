#include "core/editors/EditedFile.h"

#include "core/app/Folders.h"
#include "core/app/Text.h"

#include <QDir>
#include <QFileInfo>

namespace {

[[noreturn]] void failRewrite(const LineDocument& doc, int line, const Field& field)
{
    doc.failAt(line, text::pick(QStringLiteral("wiersza, który przyjmie nową wartość: <%1>…</%1>"),
                                QStringLiteral("a line that can take a new value: <%1>…</%1>"))
                         .arg(QString::fromUtf8(field.tag)));
}

} // namespace

QString EditedFile::name() const
{
    const QString entry = QFileInfo(path_).fileName();
    return entry.chopped(qMin<qsizetype>(4, entry.size()));
}

int EditedFile::lineOf(const QString& key) const
{
    const Field& field = fields::find(table_, key);
    return lines_.value(&field - table_.constData(), -1);
}

QByteArray EditedFile::value(const QString& key) const
{
    const int line = lineOf(key);
    return line < 0 ? QByteArray() : fields::read(doc_.lineView(line)).value_or(QByteArray());
}

FieldValues EditedFile::values() const
{
    FieldValues out;
    for (const Field& field : table_) {
        if (has(field.key))
            out.append({field.key, value(field.key)});
    }
    return out;
}

void EditedFile::edit(const FieldValues& values)
{
    LineDocument copy = doc_;
    // A file with a field line that cannot take a value is refused whole, naming the line.
    for (int i = 0; i < table_.size(); ++i) {
        const int line = lines_.value(i, -1);
        if (line >= 0 && !fields::rewrite(copy.lineView(line), table_[i].tag, QByteArray()))
            failRewrite(copy, line, table_[i]);
    }
    for (const auto& [key, value] : values) {
        const Field& field = fields::find(table_, key);
        const int line = lineOf(key);
        // A stored value the user left as it was goes back unchanged, even one out of form.
        if (line < 0 || value != fields::read(copy.lineView(line)))
            fields::checkSafe(field, value);
        if (line < 0) {
            throw KeldorianError(text::pick(QStringLiteral("%1: w tym pliku nie ma pola \"%2\"; nic nie zapisano."),
                                            QStringLiteral("%1: this file has no field \"%2\"; nothing was written."))
                                     .arg(QDir::toNativeSeparators(path_), key));
        }
        const std::optional<QByteArray> rewritten = fields::rewrite(copy.lineView(line), field.tag, value);
        if (!rewritten)
            failRewrite(copy, line, field);
        copy.setLine(line, *rewritten);
    }
    doc_ = std::move(copy);
}

void EditedFile::act(const QString& action, const QString&)
{
    throw UsageError(text::pick(QStringLiteral("Nieznany klucz \"%1\"; klucze: %2."),
                                QStringLiteral("Unknown key \"%1\"; keys: %2."))
                         .arg(action, (fields::keys(table_) + actions()).join(QStringLiteral(", "))));
}

void EditedFile::focus(const QString& entry)
{
    throw UsageError(QStringLiteral("%1 holds one object; it has no entry \"%2\".")
                         .arg(QDir::toNativeSeparators(path_), entry));
}

QString EditedFile::save(const FieldValues& values, const QString& workFolder)
{
    const QString target = destination(workFolder);
    const LineDocument before = doc_;
    edit(values);
    try {
        folders::writeDocument(target, doc_);
    } catch (...) {
        doc_ = before;
        throw;
    }
    return target;
}

void EditedFile::adopt(LineDocument doc, const QString& path, const Layout& layout)
{
    QList<int> lines = fields::locate(doc, table_, layout);
    doc_ = std::move(doc);
    path_ = path;
    lines_ = std::move(lines);
}

void EditedFile::replaceDocument(LineDocument doc, int from, int delta)
{
    doc_ = std::move(doc);
    for (int& line : lines_) {
        if (line >= from)
            line += delta;
    }
}
