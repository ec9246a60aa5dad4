/*
 * Shows which paths one mod shares with other archives of the game, who wins each and how the
 * copies differ. showMod builds or reuses the conflict data of the game folder, fills the path
 * tree and selects the first contested row; the selection then runs through showPath to
 * showPathDifferences, which fills the list of copies and the difference view. Object names are
 * added to the rows afterwards, in short slices on a timer. The conflicts, index, texts and cached
 * names belong to one game folder and are dropped together by forget.
 */
#include "ui/mods/ModConflictsPanel.h"

#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/database/GameDatabase.h"
#include "core/mods/Conflicts.h"
#include "core/mods/Differences.h"
#include "ui/app/Shell.h"
#include "ui/app/Widgets.h"
#include "ui/lang/CaptionLoader.h"
#include "ui/mods/FieldDifferenceView.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Item data: which list a path row belongs to and its place there.
constexpr int listRole = Qt::UserRole;
// The place counts within the whole contested or identical list, not among the rows shown, and
// holds only for the conflicts_ the tree was filled from.
constexpr int placeRole = Qt::UserRole + 1;
// The bare path is kept apart because nameRows later puts the object's name before it in the
// visible text.
constexpr int pathRole = Qt::UserRole + 2;
// The values start at 1 because an item without this data, such as a group's heading, reads as 0
// and must match neither list.
enum Listed { Contested = 1, Identical = 2 };

// Joins the counts into one line, such as "a.pak (12), b.pak (3)", or says "nothing" when there
// are none.
QString countsText(const Conflicts& conflicts, const QList<SourceCount>& counts)
{
    if (counts.isEmpty())
        return text::pick(QStringLiteral("nic"), QStringLiteral("nothing"));
    QStringList parts;
    for (const SourceCount& count : counts)
        parts << QStringLiteral("%1 (%2)").arg(conflicts.sources()[count.source]).arg(count.paths);
    return parts.join(QStringLiteral(", "));
}

QString overridesCaption()
{
    return text::pick(QStringLiteral("Nadpisuje:"), QStringLiteral("Overrides:"));
}

QString overriddenByCaption()
{
    return text::pick(QStringLiteral("Nadpisywany przez:"), QStringLiteral("Overridden by:"));
}

} // namespace

ModConflictsPanel::ModConflictsPanel(QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("conflictsPanel"));
    status_ = makeLabel("conflictStatus", QString());
    status_->setWordWrap(true);
    overrides_ = makeLabel("conflictOverrides", QString());
    overriddenBy_ = makeLabel("conflictOverriddenBy", QString());
    for (QLabel* label : {status_, overrides_, overriddenBy_}) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        captions::markRuntimeText(label);
    }
    overrides_->setWordWrap(true);
    overriddenBy_->setWordWrap(true);

    paths_ = named(new QTreeWidget, "conflictPaths");
    paths_->setColumnCount(3);
    paths_->setRootIsDecorated(true);
    // Lets the tree take one row's height for all of them, which keeps long lists quick; it relies
    // on every row being a single line.
    paths_->setUniformRowHeights(true);
    // A path is read whole; a narrow panel scrolls sideways instead.
    paths_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    paths_->header()->setStretchLastSection(true);
    copies_ = named(new QTreeWidget, "conflictCopies");
    copies_->setColumnCount(2);
    copies_->setRootIsDecorated(false);
    copies_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    copy_ = named(new QPushButton, "copyConflicts");
    copy_->setEnabled(false);
    // Always there, empty until a path is chosen: a splitter's part that came and went would
    // move the splitter.
    differences_ = named(new FieldDifferenceView, "conflictDifferences");

    // The selected path's copies, and under them what differs between them, field by field.
    auto* pathSplit = new QSplitter(Qt::Vertical);
    pathSplit->addWidget(copies_);
    pathSplit->addWidget(differences_);
    pathSplit->setStretchFactor(0, 2);
    pathSplit->setStretchFactor(1, 3);
    // The user can narrow a part but not drag it shut.
    pathSplit->setChildrenCollapsible(false);
    // The copies and their differences get the larger part: they are what is read.
    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(paths_);
    split->addWidget(pathSplit);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    split->setChildrenCollapsible(false);

    auto* counts = new QVBoxLayout;
    counts->setSpacing(2);
    counts->addWidget(overrides_);
    counts->addWidget(overriddenBy_);
    auto* top = new QHBoxLayout;
    top->addLayout(counts, 1);
    top->addWidget(copy_, 0, Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addLayout(top);
    layout->addWidget(split, 1);

    // The item is null when no row is current; conflictOf takes care of that.
    connect(paths_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { showPath(item); });
    connect(copy_, &QPushButton::clicked, this, [this] { copyList(); });
    caption(text::english());
    // Puts up the prompt to select a mod and records the language shown. It clears nearly every
    // widget made above, so it has to come after them.
    showMod(QString(), QString());
}

ModConflictsPanel::~ModConflictsPanel() = default;

// The language is an argument, so the captions can be changed while text::english() still gives
// the old one. Texts about the selected mod are not touched here; showMod writes those.
void ModConflictsPanel::caption(bool english)
{
    const auto pick = [english](const QString& polish, const QString& inEnglish) { return english ? inEnglish : polish; };
    setTitle(pick(QStringLiteral("Konflikty wybranego MODa"), QStringLiteral("Conflicts of the selected MOD")));
    paths_->setHeaderLabels({pick(QStringLiteral("Ścieżka"), QStringLiteral("Path")),
                             pick(QStringLiteral("Wygrywa"), QStringLiteral("Winner")),
                             pick(QStringLiteral("Przyczyna"), QStringLiteral("Reason"))});
    copies_->setHeaderLabels({pick(QStringLiteral("Źródło"), QStringLiteral("Source")),
                              pick(QStringLiteral("Data wpisu"), QStringLiteral("Entry date"))});
    copy_->setText(pick(QStringLiteral("Kopiuj listę"), QStringLiteral("Copy list")));
}

void ModConflictsPanel::showEvent(QShowEvent* event)
{
    // english_ is the language of the last showMod. Running it again with the same folder reuses
    // the conflict data, so only the texts and rows are made anew.
    QGroupBox::showEvent(event);
    // The interface language may have changed while the page was hidden.
    if (text::english() != english_)
        shell::guard(this, [this] { showMod(gameFolder_, modPath_); });
}

// After this the next showMod reads the game again even for the same folder. Until then conflictOf
// gives null and listText an empty text. conflicts_ was built from the index, so it goes first.
void ModConflictsPanel::forget()
{
    conflicts_.reset();
    index_.reset();
    texts_.reset();
    names_.clear();
}

// Everything shown is cleared before any step that can return early or throw, so no rows of the
// previous mod stay under a new status text.
void ModConflictsPanel::showMod(const QString& gameFolder, const QString& modPath)
{
    english_ = text::english();
    caption(english_);
    // The list holds plain pointers to rows that the next line deletes. If it were kept, a
    // nameRows call still waiting on its timer would use deleted items.
    unnamed_.clear();
    paths_->clear();
    copies_->clear();
    differences_->clear();
    overrides_->clear();
    overriddenBy_->clear();
    copy_->setEnabled(false);
    // No source is chosen until the mod is found below; listText gives nothing while this is
    // negative.
    source_ = -1;
    // showEvent passes the members themselves, so the arguments may refer to modPath_ and
    // gameFolder_. Assigning them to themselves does no harm, but forget must not clear them.
    modPath_ = modPath;
    if (gameFolder != gameFolder_)
        forget();
    gameFolder_ = gameFolder;
    if (modPath.isEmpty() || gameFolder.isEmpty()) {
        status_->setText(text::pick(QStringLiteral("Wybierz aktywny MOD, aby zobaczyć, które pliki nadpisuje i "
                                                   "które nadpisują inne."),
                                    QStringLiteral("Select an active MOD to see which files it overrides and which "
                                                   "are overridden.")));
        return;
    }
    if (!conflicts_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Override cursors are stacked, so each one set must be restored once, on failure as on
        // success; otherwise the wait cursor would stay.
        try {
            // The window's own index when its database is this game as it is played.
            index_ = GameIndex::shared(gameFolder, GameView::Played);
            conflicts_ = std::make_unique<Conflicts>(*index_);
            texts_ = differences::textsIn(std::make_shared<GameDatabase>(index_));
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
    }
    const Conflicts& conflicts = *conflicts_;
    // Negative when the mod is not among the sources the game reads.
    source_ = conflicts.sourceNamed(modPath);
    // Only the last part of the path is shown: "Mods/big.pak" gives "big.pak".
    const QString name = QDir::toNativeSeparators(modPath).section(QDir::separator(), -1);
    if (source_ < 0) {
        status_->setText(text::pick(QStringLiteral("Gra nie czyta \"%1\" (to nie jest aktywny MOD)."),
                                    QStringLiteral("The game does not read \"%1\" (it is not an active MOD)."))
                             .arg(name));
        return;
    }
    // Index problems that mention this source take the place of the usual status text.
    const QString problem = index_->problems().filter(conflicts.sources()[source_]).join(' ');
    status_->setText(problem.isEmpty() ? QStringLiteral("%1: %2").arg(
                                             conflicts.sources()[source_],
                                             text::pick(QStringLiteral("pliki obecne także w innych archiwach gry"),
                                                        QStringLiteral("files also held by other archives of the game")))
                                       : problem);
    overrides_->setText(overridesCaption() + ' ' + countsText(conflicts, conflicts.overrides(source_)));
    overriddenBy_->setText(overriddenByCaption() + ' ' + countsText(conflicts, conflicts.overriddenBy(source_)));

    const QIcon wins = style()->standardIcon(QStyle::SP_DialogApplyButton);
    const QIcon loses = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    // Adds a heading with a row for each conflict of the list that involves the mod, and returns
    // the number of rows. The heading is made even when that number is 0.
    const auto addGroup = [&](const QList<Conflict>& list, Listed listed, const QString& caption) {
        auto* group = new QTreeWidgetItem(paths_);
        int shown = 0;
        for (int place = 0; place < list.size(); ++place) {
            const Conflict& conflict = list[place];
            // Skipped conflicts still advance place. If only entries 0 and 4 involve the mod, its
            // rows carry the places 0 and 4, and the heading counts 2.
            if (!conflict.involves(source_))
                continue;
            ++shown;
            const ConflictCopy& winner = conflict.winner();
            // The winner's source means something only with hasWinner set. A contested path
            // without a winner therefore gets the warning icon and a dash.
            const bool own = conflict.hasWinner && winner.source == source_;
            auto* row = new QTreeWidgetItem(group);
            row->setText(0, conflict.path);
            row->setText(1, conflict.hasWinner ? conflicts.sources()[winner.source] + ' ' + Conflicts::dateText(winner)
                                               : QStringLiteral("-"));
            row->setText(2, Conflicts::reasonText(conflict.reason));
            // Identical copies get no icon, since it makes no difference which of them is loaded.
            if (listed == Contested)
                row->setIcon(1, own ? wins : loses);
            // The line is the one listText copies; its tabs become line breaks to suit a tooltip.
            row->setToolTip(0, conflicts.line(conflict).replace('\t', '\n'));
            row->setData(0, listRole, listed);
            row->setData(0, placeRole, place);
            row->setData(0, pathRole, conflict.path);
            unnamed_ << row;
        }
        group->setText(0, caption.arg(shown));
        QFont bold = group->font(0);
        bold.setBold(true);
        group->setFont(0, bold);
        group->setFirstColumnSpanned(true);
        // Enabled but not selectable: a heading can be opened and closed but does not stand for a
        // path.
        group->setFlags(Qt::ItemIsEnabled);
        return shown;
    };
    // Contested paths are added first, so their heading is top-level item 0, which the lines below
    // count on.
    const int contested = addGroup(conflicts.contested(), Contested,
                                   text::pick(QStringLiteral("Sporne ścieżki: %1"), QStringLiteral("Contested paths: %1")));
    addGroup(conflicts.identical(), Identical,
             text::pick(QStringLiteral("Te same bajty, bez prawdziwego konfliktu: %1"),
                        QStringLiteral("Identical bytes, no real conflict: %1")));
    paths_->topLevelItem(0)->setExpanded(true);
    copy_->setEnabled(true);
    // Selecting the row calls showPath at once, so source_ and conflicts_ must be set by now. A
    // mod with identical copies only starts with nothing selected.
    if (contested > 0)
        paths_->setCurrentItem(paths_->topLevelItem(0)->child(0));
    // Naming waits until control is back in the event loop, so the rows appear with bare paths
    // first.
    QTimer::singleShot(0, this, [this] { nameRows(); });
}

// Looks each path up once and keeps the answer, an empty one too, so a path without a named object
// is not searched for again. The names last until forget.
QString ModConflictsPanel::nameOf(const QString& path)
{
    if (!texts_)
        return {};
    const auto known = names_.constFind(path);
    if (known != names_.cend())
        return *known;
    return *names_.insert(path, differences::objectName(*texts_, path));
}

void ModConflictsPanel::nameRows()
{
    // A slice of time at a go: the list stays usable while a large mod's paths are named.
    QElapsedTimer spent;
    spent.start();
    // The time is checked before each row. At 4 ms a row, the checks at 0, 4, 8 and 12 ms pass and
    // the one at 16 stops, so four rows are named in one go.
    while (!unnamed_.isEmpty() && spent.elapsed() < 15) {
        QTreeWidgetItem* row = unnamed_.takeFirst();
        const QString path = row->data(0, pathRole).toString();
        const QString name = nameOf(path);
        if (!name.isEmpty())
            row->setText(0, QStringLiteral("%1 — %2").arg(name, path));
    }
    if (!unnamed_.isEmpty())
        QTimer::singleShot(0, this, [this] { nameRows(); });
}

// Turns a row back into its conflict. It gives null for no item, for a heading and after forget;
// the pointer leads into conflicts_ and is good only as long as that is kept.
const Conflict* ModConflictsPanel::conflictOf(const QTreeWidgetItem* item) const
{
    if (!item || !conflicts_)
        return nullptr;
    const int place = item->data(0, placeRole).toInt();
    switch (item->data(0, listRole).toInt()) {
    case Contested:
        return &conflicts_->contested().at(place);
    case Identical:
        return &conflicts_->identical().at(place);
    }
    return nullptr;
}

// Clears first, so a current item without a conflict leaves both views empty.
void ModConflictsPanel::showPath(QTreeWidgetItem* item)
{
    copies_->clear();
    differences_->clear();
    if (const Conflict* conflict = conflictOf(item))
        showPathDifferences(*conflict);
}

void ModConflictsPanel::showPathDifferences(const Conflict& conflict)
{
    for (int i = 0; i < conflict.copies.size(); ++i) {
        const ConflictCopy& copy = conflict.copies[i];
        auto* row = new QTreeWidgetItem(copies_);
        // With a winner, the first copy is taken to be it; without one, no copy is marked.
        const bool winner = i == 0 && conflict.hasWinner;
        row->setText(0, conflicts_->sources()[copy.source]);
        row->setText(1, Conflicts::dateText(copy)
                            + (winner ? text::pick(QStringLiteral("  (wygrywa)"), QStringLiteral("  (wins)")) : QString()));
        if (winner) {
            row->setIcon(0, style()->standardIcon(QStyle::SP_DialogApplyButton));
            QFont bold = row->font(0);
            bold.setBold(true);
            row->setFont(0, bold);
            row->setFont(1, bold);
        }
        // Shades the selected mod's own copy, so it can be found whether it wins or not.
        if (copy.source == source_)
            row->setBackground(0, palette().alternateBase());
    }
    // Captioned as the editor pages caption their fields at this moment, in either language.
    differences_->setCaptions(FieldDifferenceView::captionsOf(window()));
    // nameOf may run here before nameRows reaches this row; the cached name then serves both.
    differences_->showPath(*index_, conflict.path, nameOf(conflict.path));
}

// Gives the mod's name, the two count lines and then one line per conflict that involves it,
// contested ones first, ending in a line break. It reads the conflicts rather than the tree, so
// the names added to the rows do not appear.
QString ModConflictsPanel::listText() const
{
    if (!conflicts_ || source_ < 0)
        return {};
    const Conflicts& conflicts = *conflicts_;
    QStringList lines{conflicts.sources()[source_],
                      overridesCaption() + ' ' + countsText(conflicts, conflicts.overrides(source_)),
                      overriddenByCaption() + ' ' + countsText(conflicts, conflicts.overriddenBy(source_))};
    // Goes over pointers to the two lists, so neither list is copied.
    for (const QList<Conflict>* list : {&conflicts.contested(), &conflicts.identical()}) {
        for (const Conflict& conflict : *list) {
            if (conflict.involves(source_))
                lines << conflicts.line(conflict);
        }
    }
    return lines.join('\n') + '\n';
}

void ModConflictsPanel::copyList() const
{
    QApplication::clipboard()->setText(listText());
}
