#include "ui/mods/FieldDifferenceView.h"

#include "core/Error.h"
#include "core/app/Text.h"
#include "core/database/GameIndex.h"
#include "core/editors/Kinds.h"
#include "core/mods/Differences.h"
#include "ui/app/Widgets.h"
#include "ui/editors/EditorPage.h"
#include "ui/editors/FieldBinder.h"
#include "ui/lang/CaptionLoader.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QPlainTextEdit>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

// One archive's copy of the path, as read.
struct Copy {
    QString header;
    std::optional<QByteArray> bytes; // nothing when it could not be read
    bool binary = false;
    QList<EntryValues> entries;
};

QString joined(const QList<QByteArray>& entries)
{
    if (entries.isEmpty())
        return text::pick(QStringLiteral("(brak)"), QStringLiteral("(none)"));
    QByteArrayList texts(entries.cbegin(), entries.cend());
    return QString::fromUtf8(texts.join(", "));
}

// What no page captions: a creature's spells (a dialog's list) and a hero's name.
QString unboundCaption(const QString& key)
{
    static const QMap<QString, QPair<QString, QString>> captions{
        {QStringLiteral("spells"), {QStringLiteral("Zaklęcia"), QStringLiteral("Spells")}},
        {QStringLiteral("name"), {QStringLiteral("Nazwa"), QStringLiteral("Name")}},
    };
    const auto found = captions.constFind(key);
    return found == captions.cend() ? key : text::pick(found->first, found->second);
}

// The entry's value of key in a copy: a field's or a list's, or nothing when it lacks it.
std::optional<QString> valueIn(const Copy& copy, const EditorKind* kind, const QString& entry, const QString& key)
{
    for (const EntryValues& values : copy.entries) {
        if (values.kind != kind || values.entry != entry)
            continue;
        for (const auto& [name, value] : values.values) {
            if (name == key)
                return QString::fromUtf8(value);
        }
        for (const auto& [name, list] : values.lists) {
            if (name == key)
                return joined(list);
        }
    }
    return std::nullopt;
}

QString headerOf(const GameIndex& index, const GamePath& path, int member)
{
    const GameMember& copy = path.members[member];
    QString header = index.archives().at(copy.archive).name + '\n' + copy.date().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    if (member == path.winner) {
        header += '\n' + (path.tie ? text::pick(QStringLiteral("✔ wczytuje ją gra (remis dat)"),
                                                QStringLiteral("✔ the game loads it (a tie of dates)"))
                                   : text::pick(QStringLiteral("✔ wczytuje ją gra"), QStringLiteral("✔ the game loads it")));
    } else if (copy.epoch) {
        header += '\n' + text::pick(QStringLiteral("gra ją pomija (data 1980-01-01)"),
                                    QStringLiteral("ignored by the game (dated 1980-01-01)"));
    }
    return header;
}

} // namespace

FieldDifferenceView::FieldDifferenceView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FieldDifferenceView"));
    captions_ = [](const EditorKind&, const QString& key) { return unboundCaption(key); };
    title_ = named(new QLabel, "FieldDifferenceTitle");
    title_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    note_ = named(new QLabel, "FieldDifferenceNote");
    // Filled with each path shown, in the language of the moment; no caption file names them.
    captions::markRuntimeText(title_);
    captions::markRuntimeText(note_);
    note_->setWordWrap(true);
    table_ = named(new QTableWidget, "FieldDifferenceTable");
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(true);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lines_ = named(new QPlainTextEdit, "FieldDifferenceLines");
    lines_->setReadOnly(true);
    lines_->setLineWrapMode(QPlainTextEdit::NoWrap);
    lines_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title_);
    layout->addWidget(note_);
    layout->addWidget(table_, 1);
    layout->addWidget(lines_, 1);
    table_->hide();
    lines_->hide();
}

FieldDifferenceView::Captions FieldDifferenceView::captionsOf(const QWidget* window)
{
    // The pages are there as long as the window: looked up once, not for every caption.
    return [pages = window->findChildren<EditorPage*>()](const EditorKind& kind, const QString& key) {
        for (const EditorPage* page : pages) {
            if (!page->editedFile() || !page->fieldBinder() || &page->editedFile()->fields() != kind.fields)
                continue;
            QString caption = page->fieldBinder()->caption(key);
            if (caption.isEmpty())
                caption = page->listCaption(key);
            if (!caption.isEmpty())
                return caption;
        }
        return unboundCaption(key);
    };
}

void FieldDifferenceView::showPath(const GameIndex& index, const QString& path)
{
    title_->setText(path);
    table_->clear();
    table_->setRowCount(0);
    table_->setColumnCount(0);
    lines_->clear();
    table_->hide();
    lines_->hide();
    const GamePath* found = index.find(path);
    if (found)
        title_->setText(found->members.first().entryName); // as the archives spell it
    if (!found) {
        note_->setText(text::pick(QStringLiteral("Żadne archiwum nie ma tego pliku."),
                                  QStringLiteral("No archive holds this file.")));
        return;
    }

    QList<Copy> copies;
    QStringList problems;
    for (int member = 0; member < found->members.size(); ++member) {
        Copy copy{headerOf(index, *found, member), std::nullopt, false, {}};
        try {
            copy.bytes = index.read(found->members[member]);
            copy.binary = differences::isBinary(*copy.bytes);
            if (!copy.binary)
                copy.entries = differences::entriesOf(path, *copy.bytes, &problems);
        } catch (const KeldorianError& failure) {
            problems << failure.message();
        }
        copies << copy;
    }

    QStringList notes = problems;
    const bool same = std::all_of(copies.cbegin(), copies.cend(), [&copies](const Copy& copy) {
        return copy.bytes && copy.bytes == copies.first().bytes;
    });
    if (copies.size() < 2)
        notes << text::pick(QStringLiteral("Tylko jedno archiwum ma ten plik."), QStringLiteral("Only one archive holds this file."));
    else if (same)
        notes << text::pick(QStringLiteral("Wszystkie kopie mają te same bajty."), QStringLiteral("Every copy has the same bytes."));
    const bool binary = std::any_of(copies.cbegin(), copies.cend(), [](const Copy& copy) { return copy.binary; });
    if (binary)
        notes << text::pick(QStringLiteral("Plik binarny: różnice pokazują się tylko w tekście."),
                            QStringLiteral("A binary file: differences are shown for text only."));

    // The rows: every field or list of every entry some copy holds, where the copies differ.
    struct Row {
        QString caption;
        QStringList values;
    };
    QList<Row> rows;
    QList<QPair<const EditorKind*, QString>> entries; // in the order met
    QSet<QPair<const EditorKind*, QString>> met;
    for (const Copy& copy : copies) {
        for (const EntryValues& values : copy.entries) {
            const auto entry = qMakePair(values.kind, values.entry);
            if (!met.contains(entry)) {
                met.insert(entry);
                entries.append(entry);
            }
        }
    }
    for (const auto& [kind, entry] : entries) {
        QStringList keys;
        for (const Copy& copy : copies) {
            for (const EntryValues& values : copy.entries) {
                if (values.kind != kind || values.entry != entry)
                    continue;
                for (const auto& field : values.values)
                    keys << field.first;
                for (const auto& list : values.lists)
                    keys << list.first;
            }
        }
        keys.removeDuplicates();
        for (const QString& key : keys) {
            Row row;
            for (const Copy& copy : copies)
                row.values << valueIn(copy, kind, entry, key).value_or(QStringLiteral("—"));
            if (row.values.size() > 1 && row.values.count(row.values.first()) == row.values.size())
                continue;
            // A table's records share the file: each row names its record.
            row.caption = captions_(*kind, key);
            if (kind->sharedFile)
                row.caption = entry + QStringLiteral(": ") + row.caption;
            rows << row;
        }
    }

    if (!entries.isEmpty()) {
        table_->setColumnCount(int(copies.size()));
        table_->setRowCount(int(rows.size()));
        for (int column = 0; column < copies.size(); ++column) {
            auto* header = new QTableWidgetItem(copies[column].header);
            if (column == found->winner) {
                QFont bold = header->font();
                bold.setBold(true);
                header->setFont(bold);
            }
            table_->setHorizontalHeaderItem(column, header);
        }
        for (int r = 0; r < rows.size(); ++r) {
            table_->setVerticalHeaderItem(r, new QTableWidgetItem(rows[r].caption));
            for (int column = 0; column < copies.size(); ++column) {
                auto* item = new QTableWidgetItem(rows[r].values[column]);
                if (column == found->winner) {
                    QFont bold = item->font();
                    bold.setBold(true);
                    item->setFont(bold);
                }
                table_->setItem(r, column, item);
            }
        }
        // Each column as wide as its archive's name and date, or its longest list entry: a
        // list (a hero's skills) wraps in its cell, one entry a line, and the copies stay side
        // by side. A narrow view scrolls sideways.
        for (int column = 0; column < copies.size(); ++column) {
            int width = table_->horizontalHeader()->sectionSizeHint(column);
            for (int r = 0; r < rows.size(); ++r) {
                const QTableWidgetItem* item = table_->item(r, column);
                const QFontMetrics metrics(item->font());
                for (const QString& part : item->text().split(QStringLiteral(", ")))
                    width = qMax(width, metrics.horizontalAdvance(part + QStringLiteral(",")) + 2 * metrics.averageCharWidth());
            }
            table_->setColumnWidth(column, width);
        }
        table_->resizeRowsToContents();
        table_->show();
        if (rows.isEmpty() && !same) {
            notes << text::pick(QStringLiteral("Pola są takie same; kopie różnią się innymi wierszami."),
                                QStringLiteral("The fields are alike; the copies differ in other lines."));
        }
    }
    if ((entries.isEmpty() || rows.isEmpty()) && !same && !binary && copies.size() > 1 && copies.first().bytes) {
        // Any other text file: each later copy's changed lines against the first.
        QString text;
        for (int column = 1; column < copies.size(); ++column) {
            if (!copies[column].bytes)
                continue;
            text += QStringLiteral("%1  ←  %2\n").arg(QString(copies[column].header).replace('\n', QStringLiteral(", ")),
                                                       QString(copies.first().header).replace('\n', QStringLiteral(", ")));
            for (const LineChange& line : differences::lineChanges(*copies.first().bytes, *copies[column].bytes)) {
                text += line.after > 0 ? QStringLiteral("  + %1: ").arg(line.after) : QStringLiteral("  - %1: ").arg(line.before);
                text += QString::fromUtf8(line.text) + '\n';
            }
        }
        lines_->setPlainText(text);
        lines_->show();
    }
    note_->setText(notes.join('\n'));
    note_->setVisible(!notes.isEmpty());
}
