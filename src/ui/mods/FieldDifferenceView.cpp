/*
 * Shows how the copies of one path in the game's archives differ. showPath empties the view, finds
 * the path in the index and has the copies compared; it then fills the table of fields, the
 * changed lines or both, and sums up the result in a note. Headers, copies and row values share
 * one order, that of the path's members, so the winner's place there is also its column. Row
 * captions come from a function that the owner can replace, by default the small map below.
 */
#include "ui/mods/FieldDifferenceView.h"

#include "core/base/Text.h"
#include "core/database/GameIndex.h"
#include "core/editors/Kinds.h"
#include "core/mods/PathCopies.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Widgets.h"
#include "ui/editors/EditorPage.h"
#include "ui/editors/FieldBinder.h"
#include "ui/lang/CaptionLoader.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// What no page captions: a creature's spells (a dialog's list) and a hero's name.
QString unboundCaption(const QString& key)
{
    // Both languages are kept and the choice is made at each call, so a change of language shows
    // at the next use. A key that is not in the map comes back unchanged.
    static const QMap<QString, QPair<QString, QString>> captions{
        {QStringLiteral("spells"), {QStringLiteral("Zaklęcia"), QStringLiteral("Spells")}},
        {QStringLiteral("name"), {QStringLiteral("Nazwa"), QStringLiteral("Name")}},
    };
    const auto found = captions.constFind(key);
    return found == captions.cend() ? key : text::pick(found->first, found->second);
}

// Gives a column its header: the archive's name, the date and, where it applies, a third line on
// what the game does with the copy. The winner is tested first, so a winning copy is not called
// ignored even when its epoch flag is set.
QString headerOf(const GameIndex& index, const GamePath& path, int member)
{
    const GameMember& copy = path.members[member];
    QString header = index.archives().at(copy.archive).name + '\n' + text::date(copy.date());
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
    // Works without any editor page, so the view can caption its rows before setCaptions is
    // called.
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
    table_->setTextElideMode(Qt::ElideNone);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Stretched columns share the width but do not shrink below this, which is what makes the
    // table scroll: six copies need at least 660 pixels, and a narrower table scrolls sideways.
    table_->horizontalHeader()->setMinimumSectionSize(110);
    table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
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
    // An explicit minimum keeps the layout from setting its own from the widgets it holds, so
    // showing the table or the lines cannot push a splitter.
    setMinimumSize(minimumSizeHint());
}

// The returned function keeps plain pointers to the window or its pages, so it must not be called
// after they are gone.
FieldDifferenceView::Captions FieldDifferenceView::captionsOf(QWidget* window)
{
    // The main window makes a page when its tab is first shown: a kind's captions are its
    // page's, made now if it was not yet. Other windows' pages are there as long as the window:
    // looked up once, not for every caption.
    auto* main = qobject_cast<MainWindow*>(window);
    const QList<EditorPage*> pages = main ? QList<EditorPage*>() : window->findChildren<EditorPage*>();
    return [main, pages](const EditorKind& kind, const QString& key) {
        for (const EditorPage* page : main ? QList<EditorPage*>{main->pageOf(kind)} : pages) {
            if (!page)
                continue;
            // A page fits only if it edits the very same fields object as kind: the addresses are
            // compared, not the contents. The first two tests also guard the pointers used here
            // and below.
            if (!page->editedFile() || !page->fieldBinder() || &page->editedFile()->fields() != &kind.fields())
                continue;
            // The binder is asked first, then the page's list captions. If both are empty the
            // search goes on to the next page, and ends with unboundCaption.
            QString caption = page->fieldBinder()->caption(key);
            if (caption.isEmpty())
                caption = page->listCaption(key);
            if (!caption.isEmpty())
                return caption;
        }
        return unboundCaption(key);
    };
}

void FieldDifferenceView::clear()
{
    title_->clear();
    title_->setToolTip(QString());
    note_->clear();
    note_->hide();
    // QTableWidget::clear removes items and headers but keeps the table's size, so the rows and
    // columns are set to zero as well.
    table_->clear();
    table_->setRowCount(0);
    table_->setColumnCount(0);
    lines_->clear();
    table_->hide();
    lines_->hide();
}

void FieldDifferenceView::showPath(const GameIndex& index, const QString& path, const QString& name)
{
    clear();
    const std::optional<GamePath> found = index.find(path);
    const QString spelt = found ? found->members.first().entryName : path; // as the archives spell it
    title_->setText(name.isEmpty() ? spelt : QStringLiteral("%1 — %2").arg(name, spelt));
    title_->setToolTip(spelt);
    if (!found) {
        note_->setText(text::pick(QStringLiteral("Żadne archiwum nie ma tego pliku."),
                                  QStringLiteral("No archive holds this file.")));
        return;
    }

    const PathCopies compared = pathcopies::comparePath(index, *found);
    QStringList headers;
    // One header per member, in member order; fillTable and changedLines look headers up by the
    // number of the copy.
    for (int member = 0; member < found->members.size(); ++member)
        headers << headerOf(index, *found, member);

    // Problems come first. The next two notes exclude each other, so a single copy is not also
    // said to equal every other.
    QStringList notes = compared.problems;
    if (compared.copies.size() < 2)
        notes << text::pick(QStringLiteral("Tylko jedno archiwum ma ten plik."), QStringLiteral("Only one archive holds this file."));
    else if (compared.sameBytes)
        notes << text::pick(QStringLiteral("Wszystkie kopie mają te same bajty."), QStringLiteral("Every copy has the same bytes."));
    if (compared.binary)
        notes << text::pick(QStringLiteral("Plik binarny: różnice pokazują się tylko w tekście."),
                            QStringLiteral("A binary file: differences are shown for text only."));

    if (compared.holdsEntries) {
        fillTable(compared, headers, found->winner);
        // Two copies that differ only in a line that holds no field give no rows although their
        // bytes differ; without this note the empty table would look like a mistake.
        if (compared.rows.isEmpty() && !compared.sameBytes) {
            notes << text::pick(QStringLiteral("Pola są takie same; kopie różnią się innymi wierszami."),
                                QStringLiteral("The fields are alike; the copies differ in other lines."));
        }
    }
    if (compared.comparesLines()) {
        lines_->setPlainText(changedLines(compared, headers));
        lines_->show();
    }
    note_->setText(notes.join('\n'));
    note_->setVisible(!notes.isEmpty());
}

// Needs a header and a row value for each copy. A winner outside the columns leaves everything in
// normal type.
void FieldDifferenceView::fillTable(const PathCopies& compared, const QStringList& headers, int winner)
{
    const int columns = int(compared.copies.size());
    const auto emphasise = [](QTableWidgetItem* item) {
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
    };
    table_->setColumnCount(columns);
    table_->setRowCount(int(compared.rows.size()));
    for (int column = 0; column < columns; ++column) {
        auto* header = new QTableWidgetItem(headers[column]);
        if (column == winner)
            emphasise(header);
        table_->setHorizontalHeaderItem(column, header);
    }
    for (int r = 0; r < compared.rows.size(); ++r) {
        const PathCopies::Row& row = compared.rows[r];
        // A table's records share the file: each row names its record.
        QString caption = captions_(*row.kind, row.key);
        // With the entry "Goblin" and the caption "Name" the row reads "Goblin: Name".
        if (row.kind->sharedFile)
            caption = row.entry + QStringLiteral(": ") + caption;
        table_->setVerticalHeaderItem(r, new QTableWidgetItem(caption));
        for (int column = 0; column < columns; ++column) {
            const std::optional<QString>& value = row.values[column];
            // Three cases are kept apart: a dash for a copy without the value, "(none)" for a list
            // that is there but empty, and otherwise the value itself, so an empty plain field
            // shows an empty cell.
            auto* item = new QTableWidgetItem(!value ? QStringLiteral("—")
                                              : row.list && value->isEmpty()
                                                  ? text::pick(QStringLiteral("(brak)"), QStringLiteral("(none)"))
                                                  : *value);
            if (column == winner)
                emphasise(item);
            table_->setItem(r, column, item);
        }
    }
    // The copies share the view's width, however wide it is: each value wraps in its cell (a
    // hero's skills one entry a line when need be), so the winner's column never lies past a
    // sideways scroll. Only more copies than can stand side by side scroll.
    table_->resizeRowsToContents();
    table_->show();
}

// Needs at least one copy, and the first must have its bytes; showPath calls it only when
// comparesLines() holds.
QString FieldDifferenceView::changedLines(const PathCopies& compared, const QStringList& headers)
{
    // Each later copy's changed lines against the first.
    const QByteArray& first = *compared.copies.first().bytes;
    const QString firstHeader = QString(headers.first()).replace('\n', QStringLiteral(", "));
    QString text;
    // Copies without bytes are skipped, but the column still counts them, so each header stays
    // with its own copy.
    for (int column = 1; column < compared.copies.size(); ++column) {
        if (!compared.copies[column].bytes)
            continue;
        text += QStringLiteral("%1  ←  %2\n").arg(QString(headers[column]).replace('\n', QStringLiteral(", ")), firstHeader);
        // Filled by the comparison with the number of changes it left out of its list.
        qsizetype more = 0;
        for (const LineChange& line : linechanges::compare(first, *compared.copies[column].bytes, &more)) {
            // A change with a line number in the later copy is shown as added, any other as
            // removed: after 12 gives "+ 12:", while after 0 with before 7 gives "- 7:".
            text += line.after > 0 ? QStringLiteral("  + %1: ").arg(line.after) : QStringLiteral("  - %1: ").arg(line.before);
            text += QString::fromUtf8(line.text) + '\n';
        }
        if (more > 0)
            text += ::text::pick(QStringLiteral("  ... jeszcze %1 zmienionych wierszy\n"),
                                 QStringLiteral("  ... %1 more changed lines\n"))
                        .arg(more);
    }
    return text;
}
