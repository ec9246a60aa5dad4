/*
 * Lists the active and the disabled mods of one game's Maps folder, lets the user install, move,
 * rename and delete them, and starts the game or an editor. A folder that is remembered, typed or
 * picked enters through adoptGameFolder, which points both lists at Maps and then stores the
 * folder in the shared Workspace; the conflicts panel and the launch read it from there. Actions
 * that change files follow one order: run the operation under attempt, call reread, and only then
 * throw the stored failure, so the lists match the disk even after an error. Selection changes run
 * through showSelectionOf, which keeps the move buttons and size labels in step.
 */
#include "ui/mods/ModManagerPage.h"

#include "core/base/Error.h"
#include "core/base/Folders.h"
#include "core/base/Text.h"
#include "core/database/Workspace.h"
#include "core/mods/GameLaunch.h"
#include "core/mods/MapsFolder.h"
#include "core/session/Settings.h"
#include "ui/app/FileList.h"
#include "ui/app/Focus.h"
#include "ui/app/PageRegistry.h"
#include "ui/app/Shell.h"
#include "ui/app/Widgets.h"
#include "ui/lang/CaptionLoader.h"
#include "ui/mods/ModConflictsPanel.h"

#include <QAction>
#include <QButtonGroup>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>
#include <optional>

namespace {

QString chooseFileCaption()
{
    return text::pick(QStringLiteral("Wybierz plik"), QStringLiteral("Choose file"));
}

// Runs an operation that may fail, so that the lists can still be re-read
// before the user hears why it failed.
std::optional<KeldorianError> attempt(const std::function<void()>& operation)
{
    // Only KeldorianError is held back. Another exception type passes straight through, and the
    // caller's reread does not run.
    try {
        operation();
    } catch (const KeldorianError& failure) {
        return failure;
    }
    return std::nullopt;
}

} // namespace

namespace {

// The constructor takes its object name from this registration, so the registered name and the
// widget's name cannot drift apart. The lambda makes the page without a parent; its caller has to
// give it an owner.
const RegisteredPage modManagerPageRegistration{900, "TabSheet13", ModManagerPage::staticMetaObject,
                                   [](Workspace& state) -> QWidget* { return new ModManagerPage(state); }};

} // namespace

// Builds the widgets, lays them out, fills the lists and connects the signals last, so that no
// handler runs while a member it uses is still unset.
ModManagerPage::ModManagerPage(Workspace& state, QWidget* parent)
    : QWidget(parent), state_(state)
{
    setObjectName(QLatin1String(modManagerPageRegistration.name()));

    auto* Label158 = makeLabel("Label158");
    Label158->setWordWrap(true);
    auto* GroupBox16 = named(new QGroupBox, "GroupBox16");

    Edit81 = named(new QLineEdit, "Edit81");
    auto* Button19 = named(new QPushButton, "Button19");
    Button19->setFixedSize(26, 25);
    Button21 = named(new QPushButton, "Button21");
    // Stays disabled until adoptGameFolder has run: installing copies into the folder of
    // FileListBox7, which before that is just the folder the program started in.
    Button21->setEnabled(false);

    // Both lists are pointed at the same folder; the name pattern alone decides which side a mod
    // appears on. Changing a file's extension is therefore enough to move it across.
    FileListBox7 = named(new FileList({QStringLiteral("*.h5m")}), "FileListBox7");
    FileListBox8 = named(new FileList({QStringLiteral("*.bak")}), "FileListBox8");
    Button17 = named(new QPushButton, "Button17");
    Button18 = named(new QPushButton, "Button18");
    auto* Button22 = named(new QPushButton, "Button22");
    // One width for the column, wide enough for the longest caption.
    for (QPushButton* button : {Button17, Button18, Button22})
        button->setMinimumWidth(100);
    // The buttons work crosswise: Button17 takes from the right list (*.bak) and Button18 from the
    // left one (*.h5m). Nothing is selected yet, so both start disabled, and showSelectionOf
    // enables them.
    Button17->setEnabled(false);
    Button18->setEnabled(false);
    Label165 = makeLabel("Label165", QString());
    Label166 = makeLabel("Label166", QString());
    // These two labels hold the size of the selected file, written by showSelectionOf, and not a
    // fixed caption.
    captions::markRuntimeText(Label165);
    captions::markRuntimeText(Label166);

    RadioButton9 = named(new QRadioButton, "RadioButton9");
    RadioButton10 = named(new QRadioButton, "RadioButton10");
    RadioButton11 = named(new QRadioButton, "RadioButton11");
    RadioButton12 = named(new QRadioButton, "RadioButton12");
    // The group is exclusive: checking one choice unchecks the others. Button20Click relies on
    // that, since it starts the first checked choice it meets. Until a game folder is adopted none
    // is checked.
    auto* launchChoices = new QButtonGroup(this);
    for (QRadioButton* choice : {RadioButton9, RadioButton10, RadioButton11, RadioButton12}) {
        choice->setEnabled(false);
        launchChoices->addButton(choice);
    }
    auto* Button20 = named(new QPushButton, "Button20");
    Button20->setMinimumWidth(100);

    // The page: folder row, the two lists around the move buttons, launch row.
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(makeLabel("Label159"));
    folderRow->addWidget(Edit81, 1);
    folderRow->addWidget(Button19);
    folderRow->addSpacing(12);
    folderRow->addWidget(Button21);

    // One line under a list: the caption keeps its natural width and the size label takes the
    // rest.
    auto sizeRow = [](const char* labelName, QLabel* sizeLabel) {
        auto* row = new QHBoxLayout;
        row->addWidget(makeLabel(labelName));
        row->addWidget(sizeLabel, 1);
        return row;
    };
    auto* moveColumn = new QVBoxLayout;
    moveColumn->addStretch();
    moveColumn->addWidget(Button17);
    moveColumn->addWidget(Button18);
    moveColumn->addSpacing(16);
    moveColumn->addWidget(Button22);
    moveColumn->addStretch();

    auto* lists = new QGridLayout;
    lists->addWidget(makeLabel("Label160"), 0, 0);
    lists->addWidget(makeLabel("Label161"), 0, 2);
    lists->addWidget(FileListBox7, 1, 0);
    lists->addLayout(moveColumn, 1, 1);
    lists->addWidget(FileListBox8, 1, 2);
    lists->addLayout(sizeRow("Label163", Label165), 2, 0);
    lists->addLayout(sizeRow("Label164", Label166), 2, 2);
    // The two list columns share the spare width equally; the button column between them keeps its
    // own.
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(2, 1);

    auto* choices = new QGridLayout;
    choices->addWidget(RadioButton9, 0, 0);
    choices->addWidget(RadioButton10, 0, 1);
    choices->addWidget(RadioButton11, 1, 0);
    choices->addWidget(RadioButton12, 1, 1);
    auto* launchRow = new QHBoxLayout;
    launchRow->addWidget(makeLabel("Label162"), 0, Qt::AlignTop);
    launchRow->addLayout(choices, 1);
    launchRow->addWidget(Button20, 0, Qt::AlignBottom);

    // The conflicts of the selected mod under the lists; the user sets the share of each.
    conflicts_ = new ModConflictsPanel;
    auto* listsBox = new QWidget;
    listsBox->setLayout(lists);
    lists->setContentsMargins(0, 0, 0, 0);
    auto* listsAndConflicts = named(new QSplitter(Qt::Vertical), "conflictsSplitter");
    listsAndConflicts->addWidget(listsBox);
    listsAndConflicts->addWidget(conflicts_);
    listsAndConflicts->setStretchFactor(0, 2);
    listsAndConflicts->setStretchFactor(1, 3);
    // Dragging the handle can shrink the lists or the conflicts, but cannot hide either
    // completely.
    listsAndConflicts->setChildrenCollapsible(false);

    // Most widgets above were made without a parent. Installing the layouts on GroupBox16 and on
    // the page gives them one, and with it an owner that deletes them.
    auto* group = new QVBoxLayout(GroupBox16);
    group->addLayout(folderRow);
    group->addWidget(listsAndConflicts, 1);
    group->addSpacing(6);
    group->addLayout(launchRow);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->addWidget(Label158);
    page->addWidget(GroupBox16, 1);

    // Popup menus; their shortcuts act while their list has the focus.
    PopupMenu1 = makeMenu("PopupMenu1", FileListBox7);
    PopupMenu2 = makeMenu("PopupMenu2", FileListBox8);
    // Adds one action to a menu and to its list. The menu displays it; the list needs it too
    // because a WidgetShortcut acts only while a widget that holds the action has the focus.
    // Without list->addAction the keys would do nothing there.
    auto addItem = [this](QMenu* menu, FileList* list, const char* objectName, QStyle::StandardPixmap picture,
                          const QList<QKeySequence>& keys, void (ModManagerPage::*handler)()) {
        auto* action = named(new QAction(style()->standardIcon(picture), QString(), menu), objectName);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WidgetShortcut);
        menu->addAction(action);
        list->addAction(action);
        connect(action, &QAction::triggered, this, shell::guarded(this, handler));
    };
    // Qt tells the main Return key from the Enter key of the number pad, so both are listed.
    addItem(PopupMenu1, FileListBox7, "Uruchom1", QStyle::SP_MediaPlay,
            {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}, &ModManagerPage::Uruchom1Click);
    addItem(PopupMenu1, FileListBox7, "ZmieNazw1", QStyle::SP_FileDialogDetailedView,
            {QKeySequence(Qt::Key_F2)}, &ModManagerPage::ZmieNazw1Click);
    addItem(PopupMenu1, FileListBox7, "Usu1", QStyle::SP_TrashIcon,
            {QKeySequence(Qt::Key_Delete)}, &ModManagerPage::Usu1Click);
    addItem(PopupMenu2, FileListBox8, "ZmieNazw2", QStyle::SP_FileDialogDetailedView,
            {QKeySequence(Qt::CTRL | Qt::Key_F2)}, &ModManagerPage::ZmieNazw2Click);
    addItem(PopupMenu2, FileListBox8, "Usu2", QStyle::SP_TrashIcon,
            {QKeySequence(Qt::CTRL | Qt::Key_F8)}, &ModManagerPage::Usu2Click);

    // The page watches the events of both lists to learn when the mouse enters one; see
    // eventFilter.
    for (FileList* list : {FileListBox7, FileListBox8}) {
        list->setFileIcons(true);
        list->installEventFilter(this);
    }

    // Until a game folder is known, both lists show the folder the program
    // started in.
    for (FileList* list : {FileListBox7, FileListBox8}) {
        // A start folder that cannot be shown must not keep the page from opening, so the failure
        // ends here. adoptGameFolder gives the lists their real folder later.
        try {
            list->setFolder(QDir::currentPath());
        } catch (const KeldorianError&) {
        }
    }

    connect(Button19, &QPushButton::clicked, this, shell::guarded(this, &ModManagerPage::Button19Click));
    connect(Edit81, &QLineEdit::returnPressed, this, shell::guarded(this, &ModManagerPage::applyGameFolderField));
    // A selection cleared by the keyboard empties its side too.
    connect(FileListBox7, &QListWidget::itemSelectionChanged, this,
            shell::guarded(this, &ModManagerPage::showSelections));
    connect(FileListBox8, &QListWidget::itemSelectionChanged, this,
            shell::guarded(this, &ModManagerPage::showSelections));
    connect(FileListBox7, &FileList::entryChosen, this, shell::guarded(this, &ModManagerPage::FileListBox7Click));
    connect(FileListBox8, &FileList::entryChosen, this, shell::guarded(this, &ModManagerPage::FileListBox8Click));
    connect(FileListBox7, &QListWidget::itemDoubleClicked, this, shell::guarded(this, &ModManagerPage::FileListBox7DblClick));
    connect(Button17, &QPushButton::clicked, this, shell::guarded(this, &ModManagerPage::Button17Click));
    connect(Button18, &QPushButton::clicked, this, shell::guarded(this, &ModManagerPage::Button18Click));
    connect(Button21, &QPushButton::clicked, this, shell::guarded(this, &ModManagerPage::Button21Click));
    connect(Button22, &QPushButton::clicked, this, shell::guarded(this, &ModManagerPage::Button22Click));
    connect(Button20, &QPushButton::clicked, this, shell::guarded(this, &ModManagerPage::Button20Click));
}

// Makes an empty menu that opens at the mouse over list; the constructor fills it with actions.
QMenu* ModManagerPage::makeMenu(const char* objectName, FileList* list)
{
    auto* menu = named(new QMenu(this), objectName);
    // With this policy Qt emits customContextMenuRequested instead of handling the request itself.
    // For a scrolling widget such as a list the position is relative to the viewport, hence the
    // mapping through viewport() and not through the list.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, menu,
            [menu, list](const QPoint& at) { menu->popup(list->viewport()->mapToGlobal(at)); });
    return menu;
}

bool ModManagerPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter) {
        if (watched == FileListBox7)
            FileListBox7MouseEnter();
        else if (watched == FileListBox8)
            FileListBox8MouseEnter();
    }
    // The filter only observes. The base class's answer is returned so that the lists still
    // receive the event.
    return QWidget::eventFilter(watched, event);
}

// A folder typed without its closing separator names the same folder.
QString ModManagerPage::gameFolderText() const
{
    // The form in which folders are compared and stored: "/" between the parts and one at the end.
    // On Windows, a field holding C:\Games\H5 gives C:/Games/H5/. applyGameFolderField counts on
    // an empty field giving an empty text.
    return folders::withTrailingSlash(QDir::fromNativeSeparators(Edit81->text()));
}

void ModManagerPage::useRememberedGameFolder(const QString& gameFolder)
{
    // The text goes through the field and back, so a remembered folder gets the same form as a
    // typed one. A folder without Maps is still refused with an exception.
    Edit81->setText(QDir::toNativeSeparators(gameFolder));
    adoptGameFolder(gameFolderText(), false);
}

// Does not return. reason is the end of the sentence begun here, so callers pass it in lower case
// and with its full stop. While no folder has been accepted yet, the field becomes empty.
void ModManagerPage::refuseGameFolder(const QString& refused, const QString& reason)
{
    // The field goes back to the folder the lists show.
    Edit81->setText(QDir::toNativeSeparators(state_.gameFolder));
    // Both values go into a single arg call, which fills the places in one pass: a "%2" within a
    // folder name stays as it is.
    throw KeldorianError(
        text::pick(QStringLiteral("Folder \"%1\" nie jest folderem instalacyjnym gry: %2"),
                   QStringLiteral("The folder \"%1\" is not the game's installation folder: %2"))
            .arg(QDir::toNativeSeparators(refused), reason));
}

void ModManagerPage::adoptGameFolder(const QString& gameFolder, bool remember)
{
    const QString maps = mapsfolder::mapsFolder(gameFolder);
    // A game folder without Maps stops here, before anything is remembered.
    if (!QFileInfo(maps).isDir()) {
        refuseGameFolder(gameFolder, text::pick(QStringLiteral("nie ma w nim folderu \"Maps\"."),
                                                QStringLiteral("it holds no \"Maps\" folder.")));
    }
    // setFolder can throw, so it comes before conf.ini and the Workspace are touched; on a failure
    // both keep the previous game folder.
    FileListBox7->setFolder(maps);
    FileListBox8->setFolder(maps);
    Edit81->setText(QDir::toNativeSeparators(gameFolder));
    // conf.ini gets the native form shown in the field, while state_ keeps the form with "/" that
    // gameFolderText is compared with.
    if (remember)
        settings::writeGameFolder(state_.programFolder, Edit81->text());
    state_.gameFolder = gameFolder;
    // Sent after state_ is updated, so a receiver that reads the Workspace finds the new game
    // folder.
    emit mapsFolderChosen(folders::withTrailingSlash(FileListBox7->folder()));

    // The choices are those this game folder offers.
    RadioButton9->setEnabled(true);
    // Disabling a radio button does not uncheck it, and Button20Click looks only at what is
    // checked. Going back to RadioButton9 keeps a choice of the previous folder from staying
    // active when this one does not offer it.
    RadioButton9->setChecked(true);
    Button21->setEnabled(true);
    RadioButton10->setEnabled(mapsfolder::canLaunch(gameFolder, mapsfolder::Launch::ExpansionGame));
    RadioButton11->setEnabled(mapsfolder::canLaunch(gameFolder, mapsfolder::Launch::MapEditor));
    RadioButton12->setEnabled(mapsfolder::canLaunch(gameFolder, mapsfolder::Launch::ExpansionMapEditor));
    // Has to follow the change of state_.gameFolder, because the conflicts panel is given that
    // folder along with the selection.
    showSelections();
}

void ModManagerPage::applyGameFolderField()
{
    // A typed or picked folder passes two checks: the game's program here, then the Maps folder in
    // adoptGameFolder. The remembered folder at start-up goes through the second one only.
    const QString game = gameFolderText();
    if (!mapsfolder::isGameFolder(game)) {
        // An empty field with no game known yet has nothing to refuse.
        if (game.isEmpty() && state_.gameFolder.isEmpty())
            return;
        refuseGameFolder(game, text::pick(QStringLiteral("nie ma w nim pliku \"%1\"."),
                                          QStringLiteral("it holds no \"%1\"."))
                                   .arg(QDir::toNativeSeparators(QStringLiteral("bin/H5_Game.exe"))));
    }
    adoptGameFolder(game, true);
}

void ModManagerPage::Button19Click()
{
    const auto chosen = shell::pickFolder(this, text::pick(QStringLiteral("Wskaż folder instalacyjny gry"),
                                                           QStringLiteral("Browse for HommV instalation directory")));
    // setText does not emit returnPressed, so the folder has to be applied explicitly below.
    if (chosen)
        Edit81->setText(QDir::toNativeSeparators(*chosen));
    // A cancelled picker applies the folder the field already holds.
    applyGameFolderField();
}

// Brings one side in line with its list: moveOut is the button that takes the selected mod out of
// this list, sizeLabel the label beneath it.
void ModManagerPage::showSelectionOf(FileList* list, QPushButton* moveOut, QLabel* sizeLabel)
{
    const QString path = list->selectedPath();
    // A focused button loses the keyboard focus when it is disabled, which happens right after a
    // move made with that button. The list is passed along for the focus.
    if (path.isEmpty())
        disableKeepingFocus(moveOut, list);
    else
        moveOut->setEnabled(true);
    // Cleared first, so that a file that cannot be read leaves no stale size.
    sizeLabel->clear();
    if (!path.isEmpty())
        sizeLabel->setText(mapsfolder::sizeText(mapsfolder::fileSize(path)));
}

void ModManagerPage::showSelections()
{
    // The pairs must match moveMod's callers: Button18 moves out of FileListBox7, Button17 out of
    // FileListBox8.
    showSelectionOf(FileListBox7, Button18, Label165);
    showSelectionOf(FileListBox8, Button17, Label166);
    showConflictsOfSelection();
}

void ModManagerPage::showConflictsOfSelection()
{
    // With nothing selected the path is empty and is passed on all the same, so that the panel
    // hears of a cleared selection too.
    conflicts_->showMod(state_.gameFolder, FileListBox7->selectedPath());
}

void ModManagerPage::reread(const QList<FileList*>& lists, const QString& choose)
{
    // choose is offered to each list, and the one that shows it selects it. After a mod is
    // disabled, for example, its new path is found on the *.bak side only. An empty choose leaves
    // the selection dropped.
    for (FileList* list : lists) {
        list->refresh();
        list->selectPath(choose);
    }
    // The archives the game reads may have changed.
    conflicts_->forget();
    // Comes after forget: it calls showMod, which would otherwise work from what the panel
    // remembered before the change.
    showSelections();
}

void ModManagerPage::FileListBox7Click()
{
    // A click that lands on no entry while nothing is selected picks the first one, so the code
    // below has a mod to show.
    FileListBox7->selectFirstIfNone();
    showSelectionOf(FileListBox7, Button18, Label165);
    showConflictsOfSelection();
}

void ModManagerPage::FileListBox8Click()
{
    // The conflicts panel is left alone here, as it follows the active list only.
    FileListBox8->selectFirstIfNone();
    showSelectionOf(FileListBox8, Button17, Label166);
}

void ModManagerPage::showHint(FileList* list)
{
    // A long name can be read whole in the hint.
    const QString name = list->selectedName();
    if (!name.isEmpty())
        list->setToolTip(name);
}

void ModManagerPage::FileListBox7MouseEnter()
{
    showHint(FileListBox7);
}

void ModManagerPage::FileListBox8MouseEnter()
{
    showHint(FileListBox8);
}

// enable gives the direction: true turns a disabled mod from the right list active, false disables
// one from the left list.
void ModManagerPage::moveMod(FileList* from, bool enable)
{
    const QString path = from->selectedPath();
    if (path.isEmpty()) {
        // This message has no English form: the English interface shows none.
        if (!text::english())
            shell::message(this, QStringLiteral("Nie wybrano pliku"), QStringLiteral("Wybierz plik"));
        return;
    }
    // Stays empty when the operation throws; reread then has no entry to choose again.
    QString moved;
    const auto failure = attempt([&] { moved = enable ? mapsfolder::enableMod(path) : mapsfolder::disableMod(path); });
    // The mod stays chosen in the list it moved to.
    reread({FileListBox7, FileListBox8}, moved);
    if (failure)
        throw *failure;
}

void ModManagerPage::Button17Click()
{
    moveMod(FileListBox8, true);
}

void ModManagerPage::Button18Click()
{
    moveMod(FileListBox7, false);
}

void ModManagerPage::Button21Click()
{
    // It opens where the last mod was packed.
    const QString source = shell::openFileName(
        this,
        QStringLiteral("Heroes V MOD\\Maps (*.h5m *.pak);;Heroes V MOD\\Maps - H5M Format (*.h5m);;"
                       "Heroes V MOD\\Maps - PAK Format (*.pak)"),
        lastPackedFolder_);
    if (source.isEmpty())
        return;
    // Worked out before any dialog appears. FileListBox7 shows Maps by now, because Button21 is
    // enabled only by adoptGameFolder.
    const QString target = mapsfolder::installTarget(source, FileListBox7->folder());
    if (mapsfolder::isOldPak(source) && !text::english()) {
        shell::message(this,
                       QStringLiteral("MOD, który chcesz dodać, posiada stary format PAK i zostanie automatycznie "
                                      "skonwertowany do nowego formatu H5M"),
                       QStringLiteral("Konwersja MODa"));
    }

    QProgressDialog progress(this);
    progress.setWindowTitle(text::pick(QStringLiteral("Trwa instalowanie MODa..."), QStringLiteral("Installing the MOD...")));
    progress.setLabelText(text::pick(QStringLiteral("Kopiowanie \"%1\" do folderu Maps"),
                                     QStringLiteral("Copying \"%1\" into the Maps folder"))
                              .arg(QFileInfo(source).fileName()));
    progress.setCancelButtonText(text::pick(QStringLiteral("Anuluj"), QStringLiteral("Cancel")));
    progress.setWindowModality(Qt::WindowModal);
    // A copy expected to finish within 300 ms shows no dialog, which avoids a flash for small
    // mods.
    progress.setMinimumDuration(300);
    // Progress counts in thousandths, not bytes, because the dialog takes int values and a file
    // over 2 GB would not fit. With 3,000,000,000 of 4,000,000,000 bytes done, the value is 750. A
    // total of 0 counts as finished, which also avoids dividing by zero.
    progress.setRange(0, 1000);
    QString installed;
    const auto failure = attempt([&] {
        installed = mapsfolder::copyMod(source, target, [&progress](qint64 done, qint64 total) {
            progress.setValue(total > 0 ? int(done * 1000 / total) : 1000);
            // Returning false asks copyMod to stop. setValue on a window-modal dialog processes
            // pending events, and that is how a click on Cancel is noticed during the copy.
            return !progress.wasCanceled();
        });
    });
    // Takes the dialog down before the lists are read again and before a failure is thrown.
    progress.reset();
    // Only the active list is read again, so a selection among the disabled mods survives an
    // installation.
    reread({FileListBox7}, installed);
    if (failure)
        throw *failure;
}

void ModManagerPage::Button22Click()
{
    // Without a path to choose, both selections are dropped, and with them the sizes and the
    // enabled move buttons.
    reread({FileListBox7, FileListBox8});
}

// The menu entry, the Return and Enter keys and a double click all end here. The mod file itself
// is handed to the desktop; starting the game is Button20Click's task.
void ModManagerPage::Uruchom1Click()
{
    const QString path = FileListBox7->selectedPath();
    if (path.isEmpty()) {
        shell::message(this,
                       text::pick(QStringLiteral("Wybierz plik, który chcesz uruchomić"),
                                  QStringLiteral("Choose file to run")),
                       chooseFileCaption());
        return;
    }
    if (!shell::open(path)) {
        throw KeldorianError(text::pick(QStringLiteral("Nie otwarto \"%1\": pulpit nie ma programu dla plików .h5m."),
                                        QStringLiteral("\"%1\" was not opened: the desktop has no program for .h5m files."))
                                 .arg(QDir::toNativeSeparators(path)));
    }
}

void ModManagerPage::FileListBox7DblClick()
{
    Uruchom1Click();
}

void ModManagerPage::deleteMod(FileList* list)
{
    const QString name = list->selectedName();
    if (name.isEmpty()) {
        shell::message(this,
                       text::pick(QStringLiteral("Wybierz plik, który chcesz usunąć"),
                                  QStringLiteral("Choose file to delete")),
                       chooseFileCaption());
        return;
    }
    const bool yes = shell::confirm(
        this,
        text::pick(QStringLiteral("Czy na pewno chcesz usunąć plik \"%1\" ?"),
                   QStringLiteral("Are you sure you want to delete file \"%1\" ?"))
            .arg(name),
        text::pick(QStringLiteral("Potwierdzenie"), QStringLiteral("Confirm")));
    if (!yes)
        return;
    const QString path = list->selectedPath();
    const auto failure = attempt([&] { mapsfolder::deleteMod(path); });
    // Nothing is chosen afterwards, so pressing the delete key again leads to the "choose file"
    // message and not to the next mod.
    reread({list});
    if (failure)
        throw *failure;
}

void ModManagerPage::Usu1Click()
{
    deleteMod(FileListBox7);
}

void ModManagerPage::Usu2Click()
{
    deleteMod(FileListBox8);
}

void ModManagerPage::renameMod(FileList* list)
{
    const QString name = list->selectedName();
    const QString caption = text::pick(QStringLiteral("Zmień nazwę"), QStringLiteral("Rename"));
    if (name.isEmpty()) {
        shell::message(this,
                       text::pick(QStringLiteral("Wskaż plik, któremu chcesz zmienić nazwę"),
                                  QStringLiteral("Choose file to rename")),
                       caption);
        return;
    }
    // The present name is offered for editing, extension included, so the user can change either
    // part.
    const auto answer = shell::askText(
        this, caption, text::pick(QStringLiteral("Wprowadź nową nazwę"), QStringLiteral("Enter new name")), name);
    // Cancelling keeps the name the file has.
    if (!answer)
        return;
    const QString path = list->selectedPath();
    QString renamed;
    // The folder of FileListBox7 serves for both lists, as they show the same one. When the rename
    // fails, renamed stays empty and the old path is chosen again below. Renaming Mod.h5m to
    // Mod.bak moves the entry from the left list to the right.
    const auto failure = attempt([&] { renamed = mapsfolder::renameMod(path, FileListBox7->folder(), *answer); });
    // A new extension can move the mod into the other list.
    reread({FileListBox7, FileListBox8}, renamed.isEmpty() ? path : renamed);
    if (failure)
        throw *failure;
}

void ModManagerPage::ZmieNazw1Click()
{
    renameMod(FileListBox7);
}

void ModManagerPage::ZmieNazw2Click()
{
    renameMod(FileListBox8);
}

void ModManagerPage::Button20Click()
{
    // Ties each radio button to what it starts, so the loop below needs no separate branch for
    // each choice.
    const struct {
        QRadioButton* choice;
        mapsfolder::Launch target;
    } launches[] = {
        {RadioButton9, mapsfolder::Launch::Game},
        {RadioButton10, mapsfolder::Launch::ExpansionGame},
        {RadioButton11, mapsfolder::Launch::MapEditor},
        {RadioButton12, mapsfolder::Launch::ExpansionMapEditor},
    };
    // A folder typed into the field is taken or refused first, so that what
    // starts is the game the lists show.
    if (gameFolderText() != state_.gameFolder)
        applyGameFolderField();
    for (const auto& launch : launches) {
        // With no game folder adopted nothing is checked, so the loop passes over every entry and
        // nothing starts. Adopting a folder just above has set the choice to RadioButton9.
        if (!launch.choice->isChecked())
            continue;
        const QString path = mapsfolder::launchPath(state_.gameFolder, launch.target);
        // An enabled choice does not prove that the file is there: RadioButton9 is enabled without
        // a test, and a file can disappear after canLaunch looked.
        if (!QFileInfo::exists(path)) {
            throw KeldorianError(text::pick(QStringLiteral("Nie uruchomiono gry: nie ma pliku \"%1\"."),
                                            QStringLiteral("Nothing was started: there is no file \"%1\"."))
                                     .arg(QDir::toNativeSeparators(path)));
        }
        // The game is a Windows program: Wine starts it where there is one.
        if (const QString wine = gamelaunch::findWine(); !wine.isEmpty()) {
            // Wine that cannot start the game says why on its own output, after the click: the
            // window says it too.
            connect(gamelaunch::startWithWine(wine, path), &gamelaunch::WineStart::failed, this,
                    [this](const QString& message) { shell::error(this, message); });
        } else if (!shell::open(path))
            throw KeldorianError(gamelaunch::nothingCanStart(path));
        // One launch for a click; the group allows no second checked choice.
        return;
    }
}
