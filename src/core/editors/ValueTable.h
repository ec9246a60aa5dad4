#pragma once

#include <QByteArray>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <vector>

// The rows of a selector that stands for game identifiers. Selectors are bound
// to identifiers by row number, never by caption, so translated captions keep
// working.
class ValueTable {
public:
    struct Row {
        QString caption;
        QByteArray id;
    };

    ValueTable(std::initializer_list<std::pair<const char*, const char*>> rows);
    // Rows whose caption is their identifier.
    ValueTable(std::initializer_list<const char*> ids);

    int size() const { return static_cast<int>(rows_.size()); }
    QStringList captions() const;
    QStringList ids() const;
    // The row whose identifier equals id exactly, or nothing.
    std::optional<int> rowOf(const QByteArray& id) const;
    // The identifier of a row; empty for no row (-1) or one out of range.
    QByteArray idAt(int row) const;
    QString captionAt(int row) const;

private:
    std::vector<Row> rows_;
};
