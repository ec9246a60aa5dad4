/*
 * Shows where an edited page differs from the game's file and offers to put the game's value back.
 * FieldMarks handles single fields: mark() sets a tooltip, a thin bar and an event filter, through
 * which the bar follows its control and the context menu gains a restore entry, until unmark()
 * undoes it all. ListMarks handles a list in a grid: show() sorts the changes into added_ and
 * removed_, and reshow() turns them into bold rows and a label of links. Both classes run the
 * callbacks they were given through shell::guard() and do not change values themselves.
 */
#include "ui/editors/GameValueMarks.h"

#include "core/base/Text.h"
#include "core/editors/FieldTable.h"
#include "core/mods/Differences.h"
#include "ui/app/Shell.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>

namespace gamevalues {

QString restoreCaption()
{
    return text::pick(QStringLiteral("Przywróć wartość z gry"), QStringLiteral("Restore the game's value"));
}

QString tooltip(const QString& shownValue, bool restorable)
{
    QString tip = text::pick(QStringLiteral("Inna niż w pliku gry, gdzie jest: %1"),
                             QStringLiteral("Differs from the game's file, which holds: %1"))
                      .arg(shownValue);
    if (restorable)
        tip += text::pick(QStringLiteral("\n(menu podręczne: Przywróć wartość z gry)"),
                          QStringLiteral("\n(context menu: Restore the game's value)"));
    return tip;
}

// An entry without a colon shows as it is; one with a colon is split in two and reads as the first
// part with the second in brackets.
QString entryShown(const QByteArray& entry)
{
    if (!entry.contains(':'))
        return QString::fromUtf8(entry);
    const auto [id, mastery] = fields::splitListEntry(entry);
    return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(id), QString::fromUtf8(mastery));
}

} // namespace gamevalues

namespace {

constexpr int barWidth = 3;

} // namespace

// The bars belong to the controls' parents and the tooltips to the controls, so both would outlast
// this object if they were not taken back here.
FieldMarks::~FieldMarks()
{
    unmarkAll();
}

// The first control identifies the mark and is where the bar stands; the others share its tooltip
// and menu. An empty restore gives a mark that informs but adds no menu entry. An empty list does
// nothing.
void FieldMarks::mark(const QList<QWidget*>& controls, const QString& gameValue, std::function<void()> restore)
{
    if (controls.isEmpty())
        return;
    QWidget* first = controls.first();
    // The tooltip asks whether restore is set, so it has to be made before restore is moved from.
    const QString tip = gamevalues::tooltip(gameValue, bool(restore));
    // Marking again refreshes the callback and tooltips but keeps the saved ones. Saving again
    // would record the mark's own tooltip as the original, and unmark() would put that back.
    // contains() comes first because operator[] would insert an empty mark.
    if (Mark* known = marks_.contains(first) ? &marks_[first] : nullptr) {
        known->restore = std::move(restore);
        for (const QPointer<QWidget>& control : std::as_const(known->controls)) {
            if (control)
                control->setToolTip(tip);
        }
        if (known->bar)
            known->bar->setToolTip(tip);
        place(*known);
        return;
    }
    Mark mark;
    mark.restore = std::move(restore);
    for (QWidget* control : controls) {
        mark.controls << control;
        mark.tooltips << control->toolTip();
        control->setToolTip(tip);
        control->installEventFilter(this);
    }
    // The bar is a sibling of the control, so the control's geometry() can be used for it
    // unconverted. A control without a parent gets no bar.
    if (QWidget* holder = first->parentWidget()) {
        auto* bar = new QWidget(holder);
        bar->setObjectName(first->objectName() + QStringLiteral("GameMark"));
        bar->setAutoFillBackground(true);
        QPalette palette = bar->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::Highlight));
        bar->setPalette(palette);
        bar->setToolTip(tip);
        mark.bar = bar;
    }
    place(mark);
    marks_.insert(first, mark);
}

// A control at left 100, top 20 and height 24 gets a bar at 95, 22 that is 3 wide and 20 high,
// which leaves a gap of 2 pixels. Near the left edge the position stops at 0, where the bar may
// overlap the control, so it is raised.
void FieldMarks::place(const Mark& mark) const
{
    const QWidget* first = mark.controls.value(0);
    if (!mark.bar || !first)
        return;
    const QRect at = first->geometry();
    mark.bar->setGeometry(qMax(0, at.left() - barWidth - 2), at.top() + 2, barWidth, qMax(4, at.height() - 4));
    // isHidden() tells whether the control itself is hidden, not whether it is on screen, so a bar
    // on a page that is not showing appears together with the page.
    mark.bar->setVisible(!first->isHidden());
    mark.bar->raise();
}

void FieldMarks::unmark(QWidget* first)
{
    const auto found = marks_.find(first);
    if (found == marks_.end())
        return;
    // The copy is needed because erasing ends the life of the entry found points to.
    const Mark mark = *found;
    marks_.erase(found);
    for (qsizetype i = 0; i < mark.controls.size(); ++i) {
        if (QWidget* control = mark.controls[i]) {
            control->removeEventFilter(this);
            control->setToolTip(mark.tooltips.value(i));
        }
    }
    // The bar may already be gone with its parent; the QPointer is then null and the delete does
    // nothing.
    delete mark.bar;
}

void FieldMarks::unmarkAll()
{
    // unmark() erases from marks_, so the loop runs over a copy of the keys. A key serves only for
    // the lookup and is not dereferenced, so a control destroyed meanwhile does no harm.
    const QList<const QWidget*> marked = marks_.keys();
    for (const QWidget* first : marked)
        unmark(const_cast<QWidget*>(first));
}

QWidget* FieldMarks::barOf(const QWidget* first) const
{
    const auto found = marks_.constFind(first);
    return found == marks_.cend() ? nullptr : found->bar.data();
}

// Finds the mark from any of its controls, not just the first, so a sign selector and its digits
// lead to the same one. The pointer holds only until marks_ changes.
const FieldMarks::Mark* FieldMarks::markOf(const QObject* control) const
{
    for (const Mark& mark : marks_) {
        for (const QPointer<QWidget>& marked : mark.controls) {
            if (marked == control)
                return &mark;
        }
    }
    return nullptr;
}

bool FieldMarks::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // The event goes on to the control afterwards; place() measures the first control,
        // whichever one sent it.
        if (const Mark* mark = markOf(watched))
            place(*mark);
        break;
    case QEvent::ContextMenu: {
        const Mark* mark = markOf(watched);
        auto* control = qobject_cast<QWidget*>(watched);
        // Without a callback, or on a disabled control, the control's usual menu handling goes on.
        if (!mark || !mark->restore || !control || !control->isEnabled())
            break;
        // An edit keeps its own entries; the game's value comes last.
        auto* edit = qobject_cast<QLineEdit*>(control);
        QMenu* menu = edit ? edit->createStandardContextMenu() : new QMenu(control);
        if (edit)
            menu->addSeparator();
        QAction* restore = menu->addAction(gamevalues::restoreCaption());
        restore->setObjectName(QStringLiteral("RestoreGameValue"));
        // popup() returns at once, so the mark may be replaced or removed while the menu is open.
        // The action therefore holds its own copy of the callback, and its connection ends if the
        // control is destroyed.
        const std::function<void()> put = mark->restore;
        connect(restore, &QAction::triggered, control, [control, put] { shell::guard(control, put); });
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        // Stops the control from opening a second menu for the same click.
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

ListMarks::ListMarks(QTableWidget* grid, QLabel* missing, Entries entries, QObject* parent)
    : QObject(parent), grid_(grid), missing_(missing), entries_(std::move(entries))
{
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, &ListMarks::contextMenu);
    missing->setTextFormat(Qt::RichText);
    missing->setWordWrap(true);
    missing->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(missing, &QLabel::linkActivated, this, [this](const QString& link) {
        // The link is the index reshow() wrote, a position in removed_.
        const int index = link.toInt();
        if (index >= 0 && index < removed_.size() && addBack_) {
            // Copied because the callback may lead to show(), which rebuilds removed_.
            const QByteArray entry = removed_[index];
            shell::guard(grid_, [this, entry] { addBack_(entry); });
        }
    });
}

void ListMarks::onRestore(std::function<void(const QByteArray&)> addBack, std::function<void(int)> takeAway)
{
    addBack_ = std::move(addBack);
    takeAway_ = std::move(takeAway);
}

// An added entry is missing from the game's file; any other change is an entry only the game's
// file has. Changes of other lists are skipped.
void ListMarks::show(const QString& list, const QList<ListChange>& changes)
{
    added_.clear();
    removed_.clear();
    for (const ListChange& change : changes) {
        if (change.list == list)
            (change.added ? added_ : removed_) << change.entry;
    }
    reshow();
}

// Works from the lists show() stored, so it can run again when the grid's rows have changed. It
// relies on entries_() giving the entries in the order of the grid's rows.
void ListMarks::reshow()
{
    if (!grid_ || !missing_)
        return;
    addedRows_.clear();
    QList<QByteArray> unmatched = added_;
    const QList<QByteArray> shown = entries_();
    for (int row = 0; row < grid_->rowCount(); ++row) {
        // Each match uses up one added entry: with "A" added once and shown in two rows, only the
        // first is marked. Rows beyond the entries stay unmarked.
        const bool added = row < shown.size() && unmatched.removeOne(shown[row]);
        if (added)
            addedRows_ << row;
        for (int column = 0; column < grid_->columnCount(); ++column) {
            QTableWidgetItem* item = grid_->item(row, column);
            if (!item)
                continue;
            QFont font = item->font();
            font.setBold(added);
            item->setFont(font);
            // The line break in this tooltip is also the sign by which a later pass knows a mark
            // to take off; tooltips without one are left alone.
            if (added) {
                item->setToolTip(text::pick(QStringLiteral("%1: nie ma go w pliku gry\n(menu podręczne: Przywróć "
                                                           "wartość z gry)"),
                                            QStringLiteral("%1: not in the game's file\n(context menu: Restore the "
                                                           "game's value)"))
                                     .arg(item->text()));
            } else if (item->toolTip().contains('\n')) {
                item->setToolTip(item->text());
            }
        }
    }
    QStringList links;
    for (int i = 0; i < removed_.size(); ++i)
        links << QStringLiteral("<a href=\"%1\">%2</a>").arg(i).arg(gamevalues::entryShown(removed_[i]).toHtmlEscaped());
    missing_->setText(links.isEmpty() ? QString()
                                      : text::pick(QStringLiteral("W pliku gry także: %1"), QStringLiteral("The game's file also has: %1"))
                                            .arg(links.join(QStringLiteral(", "))));
    missing_->setToolTip(links.isEmpty() ? QString()
                                         : text::pick(QStringLiteral("Kliknij wpis, aby go przywrócić."),
                                                      QStringLiteral("Click an entry to put it back.")));
}

void ListMarks::contextMenu(const QPoint& at)
{
    const QTableWidgetItem* item = grid_->itemAt(at);
    // A click beside the items gives row -1, which leaves out the restore entry but still offers
    // the removed entries.
    const int row = item ? item->row() : -1;
    QMenu* menu = new QMenu(grid_);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (row >= 0 && addedRows_.contains(row) && takeAway_) {
        QAction* restore = menu->addAction(gamevalues::restoreCaption());
        restore->setObjectName(QStringLiteral("RestoreGameValue"));
        connect(restore, &QAction::triggered, grid_, [this, row] { shell::guard(grid_, [this, row] { takeAway_(row); }); });
    }
    for (int i = 0; i < removed_.size() && addBack_; ++i) {
        // The action holds the entry itself, since its index may mean another entry by the time it
        // is clicked.
        const QByteArray entry = removed_[i];
        QAction* back = menu->addAction(text::pick(QStringLiteral("Przywróć z gry: %1"), QStringLiteral("Put back from the game: %1"))
                                            .arg(gamevalues::entryShown(entry)));
        connect(back, &QAction::triggered, grid_, [this, entry] { shell::guard(grid_, [this, entry] { addBack_(entry); }); });
    }
    // WA_DeleteOnClose acts when a menu closes, so one that is not opened has to be deleted here.
    if (menu->isEmpty()) {
        delete menu;
        return;
    }
    // The position arrives in the viewport's coordinates, which differ from the grid's by its
    // headers and frame.
    menu->popup(grid_->viewport()->mapToGlobal(at));
}
