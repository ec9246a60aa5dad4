/*
 * Holds caption and identifier pairs in the order given, and translates between row numbers and
 * identifiers. Captions are read as UTF-8, while identifiers stay raw bytes for comparing with
 * file contents.
 */
#include "core/editors/ValueTable.h"

ValueTable::ValueTable(std::initializer_list<std::pair<const char*, const char*>> rows)
{
    rows_.reserve(rows.size());
    for (const auto& [caption, id] : rows)
        rows_.push_back({QString::fromUtf8(caption), QByteArray(id)});
}

ValueTable::ValueTable(std::initializer_list<const char*> ids)
{
    rows_.reserve(ids.size());
    for (const char* id : ids)
        rows_.push_back({QString::fromUtf8(id), QByteArray(id)});
}

QStringList ValueTable::captions() const
{
    QStringList out;
    for (const Row& row : rows_)
        out << row.caption;
    return out;
}

QStringList ValueTable::ids() const
{
    QStringList out;
    for (const Row& row : rows_)
        out << QString::fromLatin1(row.id);
    return out;
}

std::optional<int> ValueTable::rowOf(const QByteArray& id) const
{
    // With a repeated identifier the first row wins.
    for (int i = 0; i < size(); ++i) {
        if (rows_[i].id == id)
            return i;
    }
    return std::nullopt;
}

QByteArray ValueTable::idAt(int row) const
{
    // The range check lets a caller pass a selector's -1 straight in.
    return row >= 0 && row < size() ? rows_[row].id : QByteArray();
}

QString ValueTable::captionAt(int row) const
{
    return row >= 0 && row < size() ? rows_[row].caption : QString();
}
