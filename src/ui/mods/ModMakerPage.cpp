/*
 * Builds the page that packs a work folder into a mod archive and checks that folder against the
 * game first. A click on the create button makes a plan, runs the check on a worker thread and
 * starts a ModPacking only if the check ran to its end and found no errors, or the user accepts
 * them. The same check can be run alone, and its findings fill a list from which files are opened
 * and identical copies removed. All widget work stays on the interface thread: checkThread_,
 * packing_ and packAfterCheck_ tell which stage is under way, and the handlers test them before
 * they start anything. Each way out of packing has to pass through endBusy(), which gives the
 * buttons back.
 */
#include "ui/mods/ModMakerPage.h"

#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/database/GameIndex.h"
#include "core/database/Workspace.h"
#include "core/document/LineDocument.h"
#include "core/editors/Kinds.h"
#include "core/mods/Differences.h"
#include "core/mods/ModArchive.h"
#include "core/mods/ModPacking.h"
#include "core/mods/PackingWarnings.h"
#include "ui/app/Focus.h"
#include "ui/app/PageRegistry.h"
#include "ui/app/Shell.h"
#include "ui/app/Widgets.h"
#include "ui/lang/CaptionLoader.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using Severity = CheckFinding::Severity;

// A finding's row keeps the path it is about.
constexpr int findingPathRole = Qt::UserRole;

// What a check in the background hands back.
struct CheckRun {
    // The work folder as it was when the check started; the finished handler compares it with the
    // current one to tell whether the findings still apply.
    QString workFolder;
    // Set before the findings are made, so it can be present even when the check itself failed.
    std::shared_ptr<const GameIndex> played;
    QList<CheckFinding> findings;
    // Empty when the check ran to its end; otherwise the text shown to the user.
    QString failure;
};

// Note leaves the switch by break and shares the final return, so that every path returns a value.
// With no default label, compilers can warn when a new severity has no case.
QStyle::StandardPixmap iconOf(Severity severity)
{
    switch (severity) {
    case Severity::Error:
        return QStyle::SP_MessageBoxCritical;
    case Severity::Warning:
        return QStyle::SP_MessageBoxWarning;
    case Severity::Note:
        break;
    }
    return QStyle::SP_MessageBoxInformation;
}

// The three arg() calls fill %1, %2 and %3 in turn, so their order must match the text: two
// errors, no warnings and one note give "Errors: 2, warnings: 0, notes: 1."
QString countsText(const QList<CheckFinding>& findings)
{
    if (findings.isEmpty())
        return text::pick(QStringLiteral("Sprawdzenie nie znalazło niczego do poprawienia."),
                          QStringLiteral("The check found nothing to mend."));
    return text::pick(QStringLiteral("Błędy: %1, ostrzeżenia: %2, uwagi: %3."),
                      QStringLiteral("Errors: %1, warnings: %2, notes: %3."))
        .arg(modcheck::count(findings, Severity::Error))
        .arg(modcheck::count(findings, Severity::Warning))
        .arg(modcheck::count(findings, Severity::Note));
}

// The constructor takes its object name from this registration too, so the page is named in one
// place.
const RegisteredPage modMakerPageRegistration{910, "TabSheet6", ModMakerPage::staticMetaObject,
                                               [](Workspace& state) -> QWidget* { return new ModMakerPage(state); }};

} // namespace

ModMakerPage::ModMakerPage(Workspace& state, QWidget* parent)
    : QWidget(parent), state_(state)
{
    setObjectName(QLatin1String(modMakerPageRegistration.name()));

    auto* Label74 = makeLabel("Label74");
    Label74->setWordWrap(true);

    auto* GroupBox6 = named(new QGroupBox, "GroupBox6");
    Edit50 = named(new QLineEdit(QStringLiteral("MyMOD")), "Edit50");
    RadioButton1 = named(new QRadioButton, "RadioButton1");
    RadioButton2 = named(new QRadioButton, "RadioButton2");
    RadioButton1->setChecked(true);
    Edit51 = named(new QLineEdit, "Edit51");
    // The folder is never typed: it changes only through setOwnTargetFolder(), whether the mode is
    // enabled or not.
    Edit51->setReadOnly(true);
    Edit51->setEnabled(false);
    Button9 = named(new QPushButton, "Button9");
    Button9->setFixedSize(26, 25);
    Button9->setEnabled(false);
    Button10 = named(new QPushButton, "Button10");
    Button10->setMinimumWidth(110);

    packingLabel_ = named(new QLabel, "packingLabel");
    captions::markRuntimeText(packingLabel_);
    packingProgress_ = named(new QProgressBar, "packingProgress");
    // Equal minimum and maximum make Qt show a moving busy bar, as no share of the work done is
    // known here.
    packingProgress_->setRange(0, 0);
    packingProgress_->setTextVisible(false);
    packingProgress_->setMaximumWidth(180);
    // The hidden bar keeps its place in the row, so the label beside it does not jump when packing
    // starts or ends.
    QSizePolicy keepPlace = packingProgress_->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    packingProgress_->setSizePolicy(keepPlace);
    packingProgress_->hide();

    auto* ownFolder = new QHBoxLayout;
    ownFolder->addWidget(RadioButton2);
    ownFolder->addWidget(Edit51, 1);
    ownFolder->addWidget(Button9);

    auto* create = new QHBoxLayout;
    create->setSpacing(10);
    create->addWidget(packingProgress_);
    create->addWidget(packingLabel_, 1);
    create->addWidget(Button10);

    auto* options = new QGridLayout(GroupBox6);
    options->setVerticalSpacing(8);
    options->addWidget(makeLabel("Label75"), 0, 0);
    options->addWidget(Edit50, 0, 1);
    options->addWidget(makeLabel("Label76"), 1, 0, Qt::AlignTop);
    options->addWidget(RadioButton1, 1, 1);
    options->addLayout(ownFolder, 2, 1);
    options->addLayout(create, 3, 0, 1, 2);
    options->setColumnStretch(1, 1);

    checkGroup_ = named(new QGroupBox, "checkGroup");
    checkButton_ = named(new QPushButton, "checkButton");
    checkButton_->setMinimumWidth(110);
    removeCopiesButton_ = named(new QPushButton, "removeCopiesButton");
    removeCopiesButton_->setEnabled(false);
    checkLabel_ = named(new QLabel, "checkLabel");
    checkLabel_->setWordWrap(true);
    captions::markRuntimeText(checkLabel_);
    findings_ = named(new QTreeWidget, "checkFindings");
    findings_->setColumnCount(2);
    findings_->setRootIsDecorated(false);
    // Every row must have the same height for this; showFindings() keeps the messages to one line
    // for that reason.
    findings_->setUniformRowHeights(true);
    findings_->setAlternatingRowColors(true);
    findings_->setSelectionMode(QAbstractItemView::SingleSelection);
    findings_->setMinimumHeight(160);
    findings_->header()->setStretchLastSection(true);
    findings_->setColumnWidth(0, 300);
    auto* checkRow = new QHBoxLayout;
    checkRow->setSpacing(10);
    checkRow->addWidget(checkButton_);
    checkRow->addWidget(checkLabel_, 1);
    checkRow->addWidget(removeCopiesButton_);
    auto* checkLayout = new QVBoxLayout(checkGroup_);
    checkLayout->addLayout(checkRow);
    checkLayout->addWidget(findings_, 1);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(16, 16, 16, 16);
    page->setSpacing(12);
    page->addWidget(Label74);
    page->addWidget(GroupBox6);
    page->addWidget(checkGroup_, 1);
    auto* note = new QVBoxLayout;
    note->setSpacing(2);
    note->addWidget(makeLabel("Label77"));
    note->addWidget(makeLabel("Label78"));
    page->addLayout(note);
#ifndef Q_OS_WIN
    // The note on Windows' administrator rights concerns Windows alone.
    for (int line = 0; line < note->count(); ++line)
        note->itemAt(line)->widget()->hide();
#endif

    // The click handlers may throw, as removeCopiesClick() does when no game is known; the shell's
    // guard stands between them and Qt's event loop, which exceptions must not cross. The list's
    // signal carries an item, so its lambda calls the guard itself.
    connect(RadioButton1, &QRadioButton::clicked, this, shell::guarded(this, &ModMakerPage::RadioButton1Click));
    connect(RadioButton2, &QRadioButton::clicked, this, shell::guarded(this, &ModMakerPage::RadioButton2Click));
    connect(Button9, &QPushButton::clicked, this, shell::guarded(this, &ModMakerPage::Button9Click));
    connect(Button10, &QPushButton::clicked, this, shell::guarded(this, &ModMakerPage::Button10Click));
    connect(checkButton_, &QPushButton::clicked, this, shell::guarded(this, &ModMakerPage::checkClick));
    connect(removeCopiesButton_, &QPushButton::clicked, this, shell::guarded(this, &ModMakerPage::removeCopiesClick));
    connect(findings_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        shell::guard(this, [this, item] { openFinding(item); });
    });
    // Comes last because it writes to widgets made above.
    caption(false);
}

// The thread is a child of the page, and destroying a QThread that still runs aborts the program.
// Closing the page may therefore block until a check under way has ended.
ModMakerPage::~ModMakerPage()
{
    // The check reads nothing of the page; it is let end before its thread goes.
    if (checkThread_)
        checkThread_->wait();
}

void ModMakerPage::caption(bool english)
{
    // Compared before english_ is overwritten; a repeated call with the same language only sets
    // the captions again and starts no new check.
    const bool changed = english != english_;
    english_ = english;
    const auto pick = [english](const char* polish, const char* inEnglish) {
        return english ? QString::fromUtf8(inEnglish) : QString::fromUtf8(polish);
    };
    checkGroup_->setTitle(pick("Sprawdzenie MODa", "MOD check"));
    checkButton_->setText(pick("Sprawdź MOD", "Check MOD"));
    checkButton_->setToolTip(pick("Sprawdza pliki folderu roboczego z grą, w którą MOD będzie grany: odwołania, "
                                  "teksty, numery obiektów, daty i kopie identyczne z plikami gry",
                                  "Checks the work folder's files against the game the MOD will be played with: "
                                  "references, texts, object numbers, dates and copies identical to the game's"));
    removeCopiesButton_->setText(pick("Usuń identyczne kopie", "Remove identical copies"));
    removeCopiesButton_->setToolTip(pick("Usuwa z folderu roboczego pliki identyczne z plikami gry",
                                         "Removes from the work folder the files identical to the game's"));
    findings_->setHeaderLabels({pick("Plik", "File"), pick("Komunikat", "Message")});
    // The findings speak the language of the check that found them: they are found again once
    // the interface has switched (its flag follows the captions).
    if (changed && !shownFindings_.isEmpty()) {
        // A zero timer runs once control is back in the event loop, after the switch is complete.
        // The state is tested there and not here, since a check or a packing may have begun in
        // between. With the page as context, the call is dropped if the page is destroyed first.
        QTimer::singleShot(0, this, [this] {
            if (!isChecking() && !isPacking())
                shell::guard(this, [this] { startCheck({}); });
        });
    }
}

void ModMakerPage::setOwnTargetFolder(const QString& folder)
{
    Edit51->setText(QDir::toNativeSeparators(folder));
}

// While a check runs the list is left alone, as the finished handler sees the changed folder and
// empties it. The own target moves along only if it is empty or was the previous work folder: with
// D:/a changed to D:/b, a target of D:/a becomes D:/b, while E:/mods stays.
void ModMakerPage::followWorkFolder(const QString& previous, const QString& folder)
{
    // The findings were those of the other folder.
    if (!isChecking()) {
        // Showing an empty list also writes that nothing was found, which is untrue of a folder
        // not yet checked, so the label has to be cleared after it.
        showFindings({});
        checkLabel_->clear();
    }
    if (ownTargetFolder().isEmpty() || QDir(ownTargetFolder()) == QDir(previous))
        setOwnTargetFolder(folder);
}

// The field holds the platform's separators for display; callers get the path back with Qt's
// forward slashes, the reverse of setOwnTargetFolder().
QString ModMakerPage::ownTargetFolder() const
{
    return QDir::fromNativeSeparators(Edit51->text());
}

// Also true while the check that precedes packing runs, when packing_ is still null. Without that
// flag, showFindings() would enable the check button between the two stages.
bool ModMakerPage::isPacking() const
{
    return packing_ != nullptr || packAfterCheck_;
}

void ModMakerPage::RadioButton1Click()
{
    // Disabling keeps the text, so a folder chosen earlier is there again when the other option is
    // picked.
    Edit51->setEnabled(false);
    Button9->setEnabled(false);
}

void ModMakerPage::RadioButton2Click()
{
    Edit51->setEnabled(true);
    Button9->setEnabled(true);
}

void ModMakerPage::Button9Click()
{
    const QString title = text::pick(QStringLiteral("Wskaż Własny folder, w którym zostanie zapisany MOD"),
                                     QStringLiteral("Browse for the folder in which the MOD will be saved"));
    if (const auto chosen = shell::pickFolder(this, title))
        setOwnTargetFolder(*chosen);
}

void ModMakerPage::Button10Click()
{
    if (isPacking() || isChecking())
        return;
    const QString work = state_.workFolder;
    const QString target = RadioButton1->isChecked() ? work : ownTargetFolder();
    // The plan is fixed at the click: editing the name or the target during the check does not
    // change what is packed or which archive the user agreed to replace.
    const PackPlan plan = modpacking::planPacking(target, Edit50->text(), work);
    // The older archive goes only once the new one is made.
    if (plan.replaces) {
        const bool replace = shell::confirm(
            this,
            text::pick(QStringLiteral("Archiwum \"%1\" już istnieje. Czy zastąpić je nowym?"),
                       QStringLiteral("The archive \"%1\" already exists. Replace it with a new one?"))
                .arg(QDir::toNativeSeparators(plan.archivePath)),
            text::pick(QStringLiteral("Utwórz MOD"), QStringLiteral("Create MOD")));
        if (!replace)
            return;
    }

    // Must be read before the next line, which disables the button and so takes the focus from it;
    // endBusy() uses the answer to give the focus back.
    focusWasOnButton_ = holdsFocus(Button10);
    disableKeepingFocus(Button10, Edit50);
    // Without a game known there is nothing to check against: packing goes on as it always did.
    if (packing::knownGame(state_).isEmpty()) {
        startPacking(plan);
        return;
    }
    // Set before startCheck(), which calls back before it returns when no work folder is chosen.
    packAfterCheck_ = true;
    packingLabel_->setText(text::pick(QStringLiteral("Trwa sprawdzanie MODa..."), QStringLiteral("Checking the MOD...")));
    packingProgress_->show();
    // The plan is captured by value because this function has normally returned by the time the
    // check ends. A check that failed, or whose work folder changed meanwhile, comes back with ran
    // false and nothing is packed, with no question asked.
    startCheck([this, plan](bool ran) {
        // Cleared first, so that from here isPacking() depends on packing_ alone and endBusy() can
        // follow if nothing is started.
        packAfterCheck_ = false;
        const qsizetype errors = modcheck::count(shownFindings_, Severity::Error);
        const bool pack = ran
                          && (errors == 0
                              || shell::confirm(this,
                                                text::pick(QStringLiteral("Sprawdzenie znalazło w MODzie błędy (%1): "
                                                                          "lista jest pod przyciskiem \"Sprawdź MOD\". "
                                                                          "Czy mimo to utworzyć MOD?"),
                                                           QStringLiteral("The check found errors in the MOD (%1), listed "
                                                                          "under \"Check MOD\". Create the MOD anyway?"))
                                                    .arg(errors),
                                                text::pick(QStringLiteral("Utwórz MOD"), QStringLiteral("Create MOD"))));
        if (pack)
            shell::guard(this, [this, &plan] { startPacking(plan); });
        // Covers a refused question, a check that did not run and a packing that failed to start.
        // Once packing is under way, its finished handler ends the busy state instead.
        if (!packing_)
            endBusy();
    });
}

void ModMakerPage::startPacking(const PackPlan& plan)
{
    packing_ = new ModPacking(modarchive::findArchiver(), plan, this);
    connect(packing_, &ModPacking::finished, this, [this](const ModPacking::Result& result) {
        // The object is still emitting this signal, so it is deleted later and not at once. The
        // pointer is cleared before packingEnded(), so that isPacking() is already false when the
        // buttons return.
        packing_->deleteLater();
        packing_ = nullptr;
        packingEnded(result);
    });
    packingLabel_->setText(text::pick(QStringLiteral("Trwa tworzenie MODa..."), QStringLiteral("Creating the MOD...")));
    packingProgress_->show();
    try {
        packing_->start();
    } catch (...) {
        // No finished signal is counted on after a failed start, so the object is deleted here and
        // the page released before the exception goes on to the caller's guard.
        delete packing_;
        packing_ = nullptr;
        endBusy();
        throw;
    }
}

void ModMakerPage::endBusy()
{
    Button10->setEnabled(true);
    checkButton_->setEnabled(!isChecking());
    // The focus goes back only if it still sits on the name field where it was parked; a user who
    // has moved elsewhere meanwhile is not pulled away.
    if (focusWasOnButton_ && holdsFocus(Edit50))
        Button10->setFocus(Qt::OtherFocusReason);
    packingLabel_->clear();
    packingProgress_->hide();
}

void ModMakerPage::checkClick()
{
    if (isChecking() || isPacking())
        return;
    startCheck({});
}

// Runs one check and then calls then, if given: with true when the findings shown belong to the
// current work folder, with false otherwise. Callers make sure that no check is running, since
// checkThread_ is overwritten here. A missing folder or game calls back at once, before this
// function returns; otherwise the call comes from the finished handler.
void ModMakerPage::startCheck(const std::function<void(bool)>& then)
{
    const QString gameFolder = packing::knownGame(state_);
    const QString work = state_.workFolder;
    const auto fail = [&](const QString& why) {
        checkLabel_->setText(why);
        if (then)
            then(false);
    };
    if (work.isEmpty())
        return fail(text::pick(QStringLiteral("Nie wybrano folderu roboczego."), QStringLiteral("No work folder is chosen.")));
    if (gameFolder.isEmpty()) {
        return fail(text::pick(QStringLiteral("Sprawdzenie potrzebuje gry: wybierz zainstalowaną grę jako bazę danych "
                                              "albo wskaż jej folder w MODManager."),
                               QStringLiteral("The check needs the game: choose an installed game as the database, or "
                                              "point MODManager to its folder.")));
    }
    // The worker touches no widget: it hands its findings back when its thread ends.
    auto run = std::make_shared<CheckRun>();
    run->workFolder = work;
    checkThread_ = QThread::create([run, gameFolder, work] {
        // An exception that left the thread's function would end the program, so the failure
        // travels as text and is shown by the finished handler.
        try {
            // The window's own index when its database is this game as it is played.
            run->played = GameIndex::shared(gameFolder, GameView::Played);
            run->findings = modcheck::check(run->played, differences::open(gameFolder, work));
        } catch (const KeldorianError& failure) {
            run->failure = failure.message();
        } catch (const std::exception& failure) {
            run->failure = QString::fromLocal8Bit(failure.what());
        }
    });
    checkThread_->setParent(this);
    // With the page as context, this runs on the interface thread and may touch widgets.
    // checkThread_ is cleared before anything else is updated, since the page's state is judged by
    // it.
    connect(checkThread_, &QThread::finished, this, [this, run, then] {
        checkThread_->deleteLater();
        checkThread_ = nullptr;
        QApplication::restoreOverrideCursor();
        // When packing waits for this check, the button stays disabled; the callback below either
        // starts packing or calls endBusy().
        if (!packAfterCheck_ && !packing_)
            Button10->setEnabled(true);
        // Findings of a folder that is no longer the work folder are of no use.
        const bool ran = run->failure.isEmpty() && run->workFolder == state_.workFolder;
        showFindings(ran ? run->findings : QList<CheckFinding>());
        // The paths in the findings belong to this folder; removeCopiesClick() deletes from it and
        // not from whichever folder is current by then.
        checkedWorkFolder_ = run->workFolder;
        // Kept, so that the next check and a removal do not read the game's archives again.
        if (run->played)
            checkedGame_ = run->played;
        // The texts below have to follow showFindings(), which has just written its own count to
        // the label; otherwise a failed check would read as one that found nothing.
        if (!run->failure.isEmpty()) {
            checkLabel_->setText(run->failure);
            shell::error(this, run->failure);
        } else if (!ran) {
            checkLabel_->setText(text::pick(QStringLiteral("Folder roboczy zmienił się w trakcie sprawdzania: sprawdź MOD "
                                                           "jeszcze raz."),
                                            QStringLiteral("The work folder changed during the check: check the MOD "
                                                           "again.")));
        }
        emit checked();
        // Comes last, as the callback may open a question or start packing, and by now the list,
        // the buttons and the label are settled.
        if (then)
            then(ran);
    });
    checkButton_->setEnabled(false);
    removeCopiesButton_->setEnabled(false);
    // Packing waits for the check: a mod is never packed while its files are looked at.
    Button10->setEnabled(false);
    checkLabel_->setText(text::pick(QStringLiteral("Trwa sprawdzanie..."), QStringLiteral("Checking...")));
    // Paired with the restore in the finished handler; the override cursors form a stack, so each
    // set needs one restore.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    checkThread_->start();
}

void ModMakerPage::showFindings(const QList<CheckFinding>& findings)
{
    // Kept beside the rows because the error count before packing and the list of copies to remove
    // are taken from it.
    shownFindings_ = findings;
    findings_->clear();
    QList<QTreeWidgetItem*> rows;
    for (const CheckFinding& finding : findings) {
        auto* row = new QTreeWidgetItem;
        QString where = text::escaped(finding.path);
        if (finding.line > 0)
            where += ':' + QString::number(finding.line);
        row->setText(0, where);
        row->setIcon(0, style()->standardIcon(iconOf(finding.severity)));
        row->setToolTip(0, modcheck::severityName(finding.severity) + ' ' + where);
        // Line breaks become spaces to keep the row one line high; the tooltip has the message as
        // it was written.
        row->setText(1, QString(finding.message).replace('\n', ' '));
        row->setToolTip(1, finding.message);
        row->setData(0, findingPathRole, finding.path);
        rows << row;
    }
    findings_->addTopLevelItems(rows);
    // The paths whole where they fit, leaving the messages half the list.
    findings_->resizeColumnToContents(0);
    // The inner max keeps the upper bound from falling below 200, as std::clamp needs ordered
    // bounds. With a view 900 wide, a content width of 600 becomes 450 and one of 120 becomes 200;
    // with a view 300 wide the result is 200.
    findings_->setColumnWidth(0, std::clamp(findings_->columnWidth(0), 200, std::max(200, findings_->viewport()->width() / 2)));
    checkLabel_->setText(countsText(findings));
    checkButton_->setEnabled(!isPacking());
    removeCopiesButton_->setEnabled(!modcheck::identicalCopies(findings).isEmpty());
}

void ModMakerPage::openFinding(const QTreeWidgetItem* item)
{
    if (!item)
        return;
    // Copied out of the row, so nothing below depends on the row staying in the list.
    const QString path = item->data(0, findingPathRole).toString();
    // The page that shows a file is its kind's, as the editors read it.
    QList<EntryValues> entries;
    try {
        entries = differences::entriesOf(path, LineDocument::readFile(state_.inWork(path)));
    } catch (const KeldorianError&) {
        // A file that cannot be read has no page to show it; said below.
    }
    // A file may hold several entries; the first one's kind decides which page is asked for. An
    // unreadable file and one without entries both leave the list empty and end at the message
    // below.
    if (!entries.isEmpty())
        return emit fileChosen(entries.first().kind, path);
    checkLabel_->setText(text::pick(QStringLiteral("Żaden edytor nie pokazuje pliku \"%1\"."),
                                    QStringLiteral("No editor shows the file \"%1\"."))
                             .arg(text::escaped(path)));
}

void ModMakerPage::removeCopiesClick()
{
    const QStringList copies = modcheck::identicalCopies(shownFindings_);
    // Tested again although the button is disabled in these states, so the handler does not rely
    // on the button alone.
    if (copies.isEmpty() || isChecking() || isPacking())
        return;
    QStringList listed;
    for (const QString& copy : copies)
        listed << text::escaped(copy);
    const bool remove = shell::confirm(
        this,
        text::pick(QStringLiteral("Usunąć z folderu roboczego pliki identyczne z plikami gry (%1)? Plik, który "
                                  "różni się choć jednym bajtem, zostanie."),
                   QStringLiteral("Remove from the work folder the files identical to the game's (%1)? A file that "
                                  "differs by a single byte stays."))
            .arg(copies.size()),
        listed.join('\n'), text::pick(QStringLiteral("Usuń identyczne kopie"), QStringLiteral("Remove identical copies")));
    if (!remove)
        return;
    const QString gameFolder = packing::knownGame(state_);
    // The game may have been changed since the check, so it is looked up anew, before the cursor
    // is set and before any file is touched.
    if (gameFolder.isEmpty())
        throw KeldorianError(text::pick(QStringLiteral("Nie wiadomo, z jaką grą porównać pliki."),
                                        QStringLiteral("No game is known to compare the files with.")));
    CopyRemoval removal;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // A short wait: another run that holds the folder is said rather than waited for.
        removal = modcheck::removeIdenticalCopies(*GameIndex::shared(gameFolder, GameView::Played), checkedWorkFolder_,
                                                  copies, 5000);
    } catch (...) {
        // The cursor is restored on both paths; left set, it would stay over the whole application
        // after a failed removal.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    QString said = text::pick(QStringLiteral("Usunięte pliki: %1."), QStringLiteral("Files removed: %1.")).arg(removal.removed.size());
    if (!removal.kept.isEmpty()) {
        said += QStringLiteral("\n\n")
                + text::pick(QStringLiteral("Zostały:"), QStringLiteral("Kept:")) + '\n' + removal.kept.join('\n');
        shell::warning(this, said, QStringLiteral("MODMaker"));
    } else {
        shell::message(this, said, QStringLiteral("MODMaker"));
    }
    // The list still names the files just removed, so a new check replaces it.
    startCheck({});
}

// Takes the result by value because the outcome and the message are amended here. Warnings are
// looked for only after a successful packing, since they are judged from the finished archive, and
// their text is appended to the packer's own message.
void ModMakerPage::packingEnded(ModPacking::Result result)
{
    // The archive is written either way; what will lose in the game is a warning.
    if (result.ok()) {
        const PackingWarnings warnings =
            packing::warnings(packing::knownGame(state_), state_.workFolder, result.archivePath);
        if (!warnings.isEmpty()) {
            result.outcome = ModPacking::Outcome::PackedWithWarning;
            result.message += QStringLiteral("\n\n") + warnings.message();
        }
    }
    // Sent before the message is shown, so listeners learn of the archive without waiting for the
    // user to close a dialog.
    if (result.ok())
        emit packed(result.archivePath);
    // The page is released before the message, so it is not left looking busy behind the dialog.
    endBusy();
    switch (result.outcome) {
    case ModPacking::Outcome::Packed:
        shell::message(this, result.message, QStringLiteral("MODMaker"));
        break;
    case ModPacking::Outcome::PackedWithWarning:
        shell::warning(this, result.message, QStringLiteral("MODMaker"));
        break;
    case ModPacking::Outcome::Failed:
        shell::error(this, result.message);
        break;
    }
}
