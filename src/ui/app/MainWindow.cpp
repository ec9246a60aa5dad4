#include "ui/app/MainWindow.h"

#include "core/base/Error.h"
#include "core/base/Folders.h"
#include "core/base/Text.h"
#include "core/base/Version.h"
#include "core/database/GameIndex.h"
#include "core/document/WorkFolder.h"
#include "core/editors/Kinds.h"
#include "core/session/DatabaseChoice.h"
#include "core/session/Settings.h"
#include "core/session/StartUp.h"
#include "ui/app/AboutBox.h"
#include "ui/app/FileList.h"
#include "ui/app/Keyboard.h"
#include "ui/app/PageRegistry.h"
#include "ui/app/Shell.h"
#include "ui/app/Widgets.h"
#include "ui/editors/ArtifactPage.h"
#include "ui/editors/ArtifactTablePage.h"
#include "ui/editors/BuildingPage.h"
#include "ui/editors/CreaturePage.h"
#include "ui/editors/EditorPage.h"
#include "ui/editors/HeroClassPage.h"
#include "ui/editors/HeroPage.h"
#include "ui/editors/RunePage.h"
#include "ui/editors/SpellListDialog.h"
#include "ui/editors/SpellPage.h"
#include "ui/lang/CaptionLoader.h"
#include "ui/lang/LanguagePage.h"
#include "ui/lang/QtTranslations.h"
#include "ui/mods/ModConflictsPanel.h"
#include "ui/mods/ModMakerPage.h"
#include "ui/mods/ModManagerPage.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>

namespace {

// After the caption of a tab whose page holds unsaved edits.
const QString unsavedMark = QStringLiteral(" *");

// Holds a page in its tab's scroll area. The scroll area would size a page whose wrapped
// lines trade width for height by its preferred height, and scroll a page that fits; held
// here, the page gets the whole tab down to its smallest size. Until its page is made the
// holder stands in for it under its name, so that the captions reach the tab.
class PageHolder : public QWidget {
public:
    explicit PageHolder(const QString& pageName) { setObjectName(pageName); }
    void hold(QWidget* page)
    {
        // The page answers to its name from now on.
        setObjectName(QString());
        page_ = page;
        page->setParent(this);
        page->setGeometry(rect());
        page->show();
        updateGeometry();
    }
    QSize sizeHint() const override { return page_ ? page_->sizeHint() : QWidget::sizeHint(); }
    QSize minimumSizeHint() const override { return page_ ? page_->minimumSizeHint() : QWidget::minimumSizeHint(); }

protected:
    bool event(QEvent* event) override
    {
        // The page's layout changed what it asks for.
        if (event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QWidget::event(event);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        if (page_)
            page_->setGeometry(rect());
        QWidget::resizeEvent(event);
    }

private:
    QWidget* page_ = nullptr;
};

} // namespace

MainWindow::MainWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                           | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Keldorian v") + QLatin1String(keldorian::shownVersion));
    setWindowIcon(AboutBox::emblem(64));

    PageControl1 = named(new QTabWidget, "PageControl1");
    // A page taller or wider than the window scrolls, so that no page sets the window's
    // smallest size.
    for (const RegisteredPage* registration : RegisteredPage::all()) {
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QLatin1String(registration->name()) + QStringLiteral("Scroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        auto* holder = new PageHolder(QLatin1String(registration->name()));
        scroll->setWidget(holder);
        tabs_.append({registration, holder, nullptr});
        PageControl1->addTab(scroll, QString());
    }
    // The captions and their "*" never widen the window: a bar wider than the window
    // scrolls.
    PageControl1->tabBar()->setUsesScrollButtons(true);
    PageControl1->tabBar()->setElideMode(Qt::ElideNone);
    const int languageTab = tabOf(LanguagePage::staticMetaObject);
    PageControl1->setCurrentIndex(languageTab);

    Edit1 = named(new QLineEdit, "Edit1");
    Edit1->setReadOnly(true);
    Edit1->setMinimumWidth(257);
    databaseButton_ = named(new QPushButton(QStringLiteral("...")), "DatabaseButton");
    databaseButton_->setFixedSize(26, 25);
    Edit2 = named(new QLineEdit, "Edit2");
    Edit2->setReadOnly(true);
    Edit2->setMinimumWidth(257);
    auto* Button2 = named(new QPushButton, "Button2");
    Button2->setFixedSize(26, 25);
    ComboBox42 = makeSelector("ComboBox42", {QString(), QString()}); // creator, editor
    ComboBox42->setCurrentIndex(0);
    ComboBox42->setMinimumWidth(96);
    databaseViewLabel_ = makeLabel("DatabaseViewLabel", QString());
    databaseView_ = makeSelector("DatabaseView", {QString(), QString()});
    // Captioned here in either language: the caption files know only the older controls.
    captions::markRuntimeText(databaseViewLabel_);
    captions::markRuntimeText(databaseView_);
    captionDatabaseControls(false);
    databaseView_->setCurrentIndex(0);
    databaseView_->setMinimumWidth(160);
    databaseView_->setEnabled(false);
    auto* Button1 = named(new QPushButton, "Button1");
    Button1->setMinimumSize(85, 27);

    // The strip under the pages: the folders grow with the window, the rest keeps its size.
    auto* databaseRow = new QHBoxLayout;
    databaseRow->setSpacing(6);
    databaseRow->addWidget(Edit1, 1);
    databaseRow->addWidget(databaseButton_);
    auto* workFolderRow = new QHBoxLayout;
    workFolderRow->setSpacing(6);
    workFolderRow->addWidget(Edit2, 1);
    workFolderRow->addWidget(Button2);
    auto* strip = new QGridLayout;
    strip->setContentsMargins(8, 4, 8, 8);
    strip->setHorizontalSpacing(40);
    strip->setVerticalSpacing(3);
    strip->addWidget(makeLabel("Label1"), 0, 0);
    strip->addLayout(databaseRow, 1, 0);
    strip->addWidget(makeLabel("Label8"), 2, 0);
    strip->addLayout(workFolderRow, 3, 0);
    strip->addWidget(makeLabel("Label168"), 0, 1);
    strip->addWidget(ComboBox42, 1, 1);
    strip->addWidget(databaseViewLabel_, 2, 1);
    strip->addWidget(databaseView_, 3, 1);
    strip->addWidget(Button1, 1, 3);
    strip->setColumnStretch(0, 2);
    strip->setColumnStretch(2, 3);

    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(4);
    frame->addWidget(PageControl1, 1);
    frame->addLayout(strip);

    // A window of its own, so its labels never share a name with the main window's.
    aboutBox_ = std::make_unique<AboutBox>();
    // The captions go on before anything is sized by them.
    captions::putPolish(captionedWindows());
    // Bilingual: the caption files leave it alone.
    PageControl1->setTabText(languageTab, QStringLiteral("Language\\Język"));
    // The page shown first is made now; the others when their tab is first shown.
    makePage(languageTab);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) { page(index); });
    strip_ = strip;
    fitToPage(tabs_[languageTab].page);

    // The strip's labels stand for their controls, so that their mnemonics reach them.
    qobject_cast<QLabel*>(strip->itemAtPosition(0, 0)->widget())->setBuddy(Edit1);
    qobject_cast<QLabel*>(strip->itemAtPosition(2, 0)->widget())->setBuddy(Edit2);
    qobject_cast<QLabel*>(strip->itemAtPosition(0, 1)->widget())->setBuddy(ComboBox42);
    databaseViewLabel_->setBuddy(databaseView_);
    stripControls_ = {Button1, strip->itemAtPosition(0, 1)->widget(), databaseViewLabel_,
                      strip->itemAtPosition(0, 0)->widget(), strip->itemAtPosition(2, 0)->widget()};
    putMnemonics();

    auto* saveKey = new QShortcut(QKeySequence::Save, this);
    connect(saveKey, &QShortcut::activated, this, &MainWindow::saveShownPage);
    auto* findKey = new QShortcut(QKeySequence::Find, this);
    connect(findKey, &QShortcut::activated, this, &MainWindow::focusShownList);

    connect(Button1, &QPushButton::clicked, this, shell::guarded(this, &MainWindow::Button1Click));
    connect(Button2, &QPushButton::clicked, this, shell::guarded(this, &MainWindow::Button2Click));
    connect(ComboBox42, &QComboBox::activated, this, shell::guarded(this, &MainWindow::ComboBox42Change));
    connect(databaseButton_, &QPushButton::clicked, this, shell::guarded(this, &MainWindow::DatabaseButtonClick));
    connect(databaseView_, &QComboBox::activated, this, shell::guarded(this, &MainWindow::DatabaseViewChange));
}

MainWindow::~MainWindow() = default;

QWidget* MainWindow::page(int index)
{
    if (index < 0 || index >= tabs_.size())
        return nullptr;
    if (!tabs_[index].page)
        makePage(index);
    return tabs_[index].page;
}

EditorPage* MainWindow::pageOf(const EditorKind& kind)
{
    const int index = tabOf(kind);
    return index < 0 ? nullptr : qobject_cast<EditorPage*>(page(index));
}

int MainWindow::tabOf(const EditorKind& kind) const
{
    for (int index = 0; index < tabs_.size(); ++index) {
        if (tabs_[index].registration->kind() == &kind)
            return index;
    }
    return -1;
}

void MainWindow::showFile(const EditorKind& kind, const QString& path)
{
    PageControl1->setCurrentIndex(tabOf(kind));
    EditorPage* const shown = pageOf(kind);
    if (!shown)
        return;
    // Chosen in the page's list that shows it, if one does.
    const QString located = state_.source()->location(path);
    for (FileList* list : shown->findChildren<FileList*>()) {
        if (list->findItems(QDir(list->folder()).relativeFilePath(located), Qt::MatchExactly).isEmpty())
            continue;
        list->selectPath(located);
        emit list->entryChosen();
        return;
    }
}

int MainWindow::tabOf(const QMetaObject& type) const
{
    for (int index = 0; index < tabs_.size(); ++index) {
        if (&tabs_[index].registration->type() == &type)
            return index;
    }
    return -1;
}

QList<QWidget*> MainWindow::madePages() const
{
    QList<QWidget*> made;
    for (const Tab& tab : tabs_) {
        if (tab.page)
            made << tab.page;
    }
    return made;
}

void MainWindow::makePage(int index)
{
    Tab& tab = tabs_[index];
    QWidget* const made = tab.registration->make(state_);
    tab.page = made;
    static_cast<PageHolder*>(tab.holder)->hold(made);
    auto* windowPage = qobject_cast<WindowPage*>(made);
    if (windowPage)
        connect(windowPage, &WindowPage::unsavedEditsChanged, this, [this, index] { showUnsavedMark(index); });
    if (auto* modManager = qobject_cast<ModManagerPage*>(made)) {
        connect(modManager, &ModManagerPage::mapsFolderChosen, this,
                [this](const QString& folder) { page<ModMakerPage>()->setOwnTargetFolder(folder); });
    } else if (auto* modMaker = qobject_cast<ModMakerPage*>(made)) {
        connect(modMaker, &ModMakerPage::packed, this, [this](const QString& archive) {
            page<ModManagerPage>()->setLastPackedFolder(QFileInfo(archive).absolutePath());
        });
        modMaker->setOwnTargetFolder(state_.workFolder);
        connect(modMaker, &ModMakerPage::fileChosen, this, [this](const EditorKind* kind, const QString& path) {
            showFile(*kind, path);
        });
    } else if (auto* language = qobject_cast<LanguagePage*>(made)) {
        language->setLeaveCheck([this] { return settleUnsavedEdits(true); });
        language->setEnglishLoader([this](const std::function<void(int)>& progress) { loadEnglishCaptions(progress); });
    }
    // The captions of the present language, then the sizes that follow them.
    captions::Windows windows;
    windows.main = made;
    windows.dialog = windowPage ? windowPage->captionedDialog() : nullptr;
    captions::putPolish(windows);
    if (!english_.isEmpty()) {
        captions::putEnglish(english_, windows);
        if (auto* modManager = qobject_cast<ModManagerPage*>(made))
            modManager->conflictsPanel()->caption(true);
        if (auto* modMaker = qobject_cast<ModMakerPage*>(made))
            modMaker->caption(true);
        if (auto* editorPage = qobject_cast<EditorPage*>(made))
            editorPage->captionWhereUsed(true);
        for (FileList* list : made->findChildren<FileList*>())
            list->captionFilter(true);
    }
    if (windowPage)
        windowPage->fitToCaptions();
    // A page made before the window is sized sizes it in the constructor.
    if (strip_)
        fitToPage(made);
    putMnemonics();
    // What start-up and the later changes did to the pages made before.
    const EditorKind* kind = tab.registration->kind();
    if (windowPage) {
        shell::guard(this, [this, windowPage, kind] {
            if (!state_.workFolder.isEmpty())
                windowPage->workFolderChanged();
            if (kind && startListed_.contains(kind))
                windowPage->showStartFolder();
        });
        for (FileList* list : made->findChildren<FileList*>())
            list->refreshMarks();
    }
}

void MainWindow::fitToPage(const QWidget* page)
{
    // Sized by the user (or maximized): a larger page scrolls.
    if (fittedSize_.isValid() && size() != fittedSize_)
        return;
    const QSize pageWants = page->sizeHint();
    const QSize want(qMax(pageWants.width(), PageControl1->tabBar()->sizeHint().width()) + 8,
                     pageWants.height() + PageControl1->tabBar()->sizeHint().height() + strip_->sizeHint().height() + 16);
    const QRect screenArea = screen()->availableGeometry();
    const QSize fitted = want.expandedTo(fittedSize_.isValid() ? size() : QSize(730, 636)).boundedTo(screenArea.size() * 9 / 10);
    if (fitted != size()) {
        resize(fitted);
        // A window that grows stays on the screen.
        if (isVisible() && !screenArea.contains(frameGeometry()))
            move(frameGeometry().topLeft() - QPoint(qMax(0, frameGeometry().right() - screenArea.right()),
                                                    qMax(0, frameGeometry().bottom() - screenArea.bottom())));
    }
    fittedSize_ = size();
}

void MainWindow::startUp(Start start)
{
    shell::guard(this, [this, start] { runStartUpSteps(start); });
}

void MainWindow::runStartUpSteps(Start start)
{
    const Workspace fixed = startup::stateFor(QDir::currentPath());
    state_.programFolder = fixed.programFolder;
    state_.databaseFolder = fixed.databaseFolder;
    // What goes wrong before the captions are on is said in the language they will have.
    settings::speakLanguageOf(state_.programFolder);

    const QString unusableDatabase = start == Start::RememberedDatabase ? useRememberedDatabase() : QString();
    if (!state_.database) {
        showDatabase();
        // A missing folder or table of the program's own database stops start-up here.
        try {
            showStartFolders();
        } catch (const KeldorianError& failure) {
            if (unusableDatabase.isEmpty())
                throw;
            throw KeldorianError(unusableDatabase + QStringLiteral("\n\n") + failure.message());
        }
    }

    // A folder that cannot be made shows up later, as the first save's error.
    setWorkFolder(fixed.workFolder);
    const QString unusable = useRememberedWorkFolder();
    if (!state_.workFolder.isEmpty())
        QDir().mkpath(state_.workFolder);

    if (auto* modMaker = madePage<ModMakerPage>())
        modMaker->setOwnTargetFolder(state_.workFolder);

    // The game folder remembered by the mod manager; one without Maps stops start-up here.
    if (const auto gameFolder = settings::readGameFolder(state_.programFolder))
        page<ModManagerPage>()->useRememberedGameFolder(*gameFolder);

    text::setEnglish(false);
    useQtTranslations(false);
    if (QFileInfo::exists(settings::langFile(state_.programFolder))) {
        PageControl1->setCurrentIndex(0);
        if (settings::langIsEnglish(state_.programFolder)) {
            page<LanguagePage>()->showEnglish(true);
            // Without every caption file the interface stays Polish, messages included.
            loadEnglishCaptions({});
            text::setEnglish(true);
            useQtTranslations(true);
        }
    } else {
        settings::writeLang(state_.programFolder, QStringLiteral("PL"));
    }
    // Said once the interface has its language.
    if (!unusableDatabase.isEmpty())
        shell::warning(this, unusableDatabase, text::pick(QStringLiteral("Baza danych"), QStringLiteral("Database")));
    if (!unusable.isEmpty()) {
        shell::warning(this,
                       text::pick(QStringLiteral("Zapamiętany folder roboczy %1 nie istnieje albo nie można już w nim "
                                                 "zapisywać. Używany jest folder domyślny: %2"),
                                  QStringLiteral("The remembered work folder %1 no longer exists or can no longer be "
                                                 "written. The default work folder is used: %2"))
                           .arg(QDir::toNativeSeparators(unusable), QDir::toNativeSeparators(state_.workFolder)),
                       text::pick(QStringLiteral("Folder roboczy"), QStringLiteral("Work folder")));
    }
}

QString MainWindow::useRememberedDatabase()
{
    const std::optional<DatabaseChoice> choice = databasechoice::remembered();
    if (!choice)
        return {};
    try {
        state_.database = databasechoice::open(*choice);
        showDatabase();
        showStartFolders();
        return {};
    } catch (const KeldorianError& failure) {
        state_.database = nullptr;
        return text::pick(QStringLiteral("Zapamiętanej bazy danych %1 nie można użyć:\n%2\n\nUżywana jest baza danych "
                                         "folderu programu: %3"),
                          QStringLiteral("The remembered database %1 cannot be used:\n%2\n\nThe database of the "
                                         "program folder is used: %3"))
            .arg(QDir::toNativeSeparators(choice->folder), failure.message(),
                 QDir::toNativeSeparators(state_.databaseFolder));
    }
}

void MainWindow::showStartFolders()
{
    startListed_.clear();
    for (const Tab& tab : tabs_) {
        const EditorKind* kind = tab.registration->kind();
        if (auto* page = qobject_cast<WindowPage*>(tab.page))
            page->showStartFolder();
        else if (kind)
            startList(*kind, state_);
        if (kind)
            startListed_ << kind;
    }
    startup::checkDatabase(state_);
}

QString MainWindow::useRememberedWorkFolder()
{
    const std::optional<QString> remembered = settings::rememberedWorkFolder();
    if (!remembered)
        return {};
    const QString folder = folders::withTrailingSlash(*remembered);
    if (workfolder::unwritableWorkFolder(folder).isEmpty() && state_.unsafeWorkFolder(folder).isEmpty()) {
        setWorkFolder(folder);
        return {};
    }
    return folder;
}

bool MainWindow::settleUnsavedEdits(bool clearDiscarded)
{
    for (int index = 0; index < tabs_.size(); ++index) {
        auto* page = qobject_cast<WindowPage*>(tabs_[index].page);
        if (!page || !page->hasUnsavedEdits())
            continue;
        // The question is about the page the user sees.
        PageControl1->setCurrentIndex(index);
        if (!page->settleUnsavedEdits())
            return false;
        if (clearDiscarded && page->hasUnsavedEdits())
            page->clearForm();
    }
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    bool close = false;
    shell::guard(this, [&] { close = settleUnsavedEdits(false); });
    if (close)
        event->accept();
    else
        event->ignore();
}

void MainWindow::showUnsavedMark(int index)
{
    const auto* page = qobject_cast<WindowPage*>(tabs_[index].page);
    QString caption = PageControl1->tabText(index);
    if (caption.endsWith(unsavedMark))
        caption.chop(unsavedMark.size());
    PageControl1->setTabText(index, page && page->hasUnsavedEdits() ? caption + unsavedMark : caption);
}

void MainWindow::reshowPages(bool newDatabase)
{
    // Each page follows on its own; a folder of the game that is missing empties its list
    // only, and the change says so once.
    QStringList missing;
    for (const Tab& tab : tabs_) {
        auto* page = qobject_cast<WindowPage*>(tab.page);
        const EditorKind* kind = tab.registration->kind();
        if (page)
            page->clearForm();
        try {
            if (page) {
                // A central table's run read its table from the database left behind.
                if (newDatabase)
                    page->workFolderChanged();
                page->applyWorkMode();
            } else if (kind) {
                // A page not made yet shows its first list when it is.
                startList(*kind, state_);
            }
            if (kind)
                startListed_ << kind;
        } catch (const KeldorianError& failure) {
            startListed_.remove(kind);
            missing << failure.message();
        }
    }
    if (!missing.isEmpty())
        throw KeldorianError(missing.join('\n'));
}

void MainWindow::setWorkFolder(const QString& folder)
{
    if (auto* modMaker = madePage<ModMakerPage>())
        modMaker->followWorkFolder(state_.workFolder, folder);
    state_.workFolder = folder;
    for (QWidget* made : madePages()) {
        if (auto* page = qobject_cast<WindowPage*>(made))
            page->workFolderChanged();
    }
    // The marks of edited copies follow the work folder.
    for (FileList* list : PageControl1->findChildren<FileList*>())
        list->refreshMarks();
    Edit2->setText(QDir::toNativeSeparators(folder));
    // A long path shows from its start, as a path reads.
    Edit2->home(false);
}

captions::Windows MainWindow::captionedWindows()
{
    captions::Windows windows;
    windows.main = this;
    for (QWidget* made : madePages()) {
        if (const auto* page = qobject_cast<const WindowPage*>(made); page && page->captionedDialog())
            windows.dialog = page->captionedDialog();
    }
    windows.about = aboutBox_.get();
    return windows;
}

void MainWindow::putMnemonics()
{
    keyboard::putMnemonics(stripControls_, madePages());
}

void MainWindow::saveShownPage()
{
    const auto* page = qobject_cast<const WindowPage*>(tabs_.value(PageControl1->currentIndex()).page);
    QPushButton* save = page ? page->saveButton() : nullptr;
    if (save && save->isVisible() && save->isEnabled())
        save->click();
}

void MainWindow::focusShownList()
{
    QWidget* page = tabs_.value(PageControl1->currentIndex()).page;
    if (!page)
        return;
    // The page's own filter when it has one, else its list, where typing finds an entry.
    for (QWidget* control : page->findChildren<QWidget*>()) {
        const bool filter = qobject_cast<QLineEdit*>(control) && control->objectName().endsWith(QLatin1String("Filter"));
        if (filter && control->isVisible() && control->isEnabled())
            return control->setFocus(Qt::ShortcutFocusReason);
    }
    for (QAbstractItemView* list : page->findChildren<QAbstractItemView*>()) {
        if (list->isVisible() && list->isEnabled() && !qobject_cast<QComboBox*>(list->parentWidget()))
            return list->setFocus(Qt::ShortcutFocusReason);
    }
}

void MainWindow::loadEnglishCaptions(const std::function<void(int)>& progress)
{
    english_ = captions::loadEnglish(captions::englishFolder(state_.programFolder), captionedWindows(), progress);
    // The captions come without the marks of unsaved edits.
    for (int index = 0; index < PageControl1->count(); ++index)
        showUnsavedMark(index);
    captionDatabaseControls(true);
    if (auto* modManager = madePage<ModManagerPage>())
        modManager->conflictsPanel()->caption(true);
    if (auto* modMaker = madePage<ModMakerPage>())
        modMaker->caption(true);
    for (EditorPage* page : PageControl1->findChildren<EditorPage*>())
        page->captionWhereUsed(true);
    for (FileList* list : PageControl1->findChildren<FileList*>())
        list->captionFilter(true);
    putMnemonics();
}

void MainWindow::captionDatabaseControls(bool english)
{
    const auto pick = [english](const char* polish, const char* inEnglish) {
        return english ? QString::fromUtf8(inEnglish) : QString::fromUtf8(polish);
    };
    databaseButton_->setToolTip(pick("Wskaż bazę danych: zainstalowaną grę albo folder z rozpakowanymi plikami gry",
                                     "Choose the database: an installed game or a folder of extracted game files"));
    databaseViewLabel_->setText(pick("Widok gry:", "Game view:"));
    databaseView_->setItemText(0, pick("Gra podstawowa", "Base game"));
    databaseView_->setItemText(1, pick("Gra z modami", "Game with its mods"));
}

void MainWindow::ComboBox42Change()
{
    const WorkMode chosen = ComboBox42->currentIndex() == 1 ? WorkMode::Editor : WorkMode::Creator;
    if (chosen == state_.workMode)
        return;
    const auto keepMode = [this] {
        const QSignalBlocker quiet(ComboBox42);
        ComboBox42->setCurrentIndex(state_.workMode == WorkMode::Editor ? 1 : 0);
    };
    bool leave = false;
    try {
        leave = settleUnsavedEdits(false);
    } catch (...) {
        keepMode();
        throw;
    }
    if (!leave)
        return keepMode();
    state_.workMode = chosen;
    // No page goes on showing a file of the other mode.
    reshowPages();
}

void MainWindow::showDatabase()
{
    const auto game = state_.database ? state_.database->gameIndex() : nullptr;
    // A game's folder shows with what it is; its view is the selector's.
    Edit1->setText(game ? text::pick(QStringLiteral("Gra: %1"), QStringLiteral("Game: %1"))
                              .arg(QDir::toNativeSeparators(game->folder()))
                        : QDir::toNativeSeparators(folders::join(
                                              state_.database ? state_.database->location({}) : state_.programFolder,
                                              QStringLiteral("GameMechanics"))));
    Edit1->home(false);
    // What the game's archives held that is not read: bad archives, unsafe paths, epoch dates.
    const QStringList notes = state_.database ? state_.database->notes() : QStringList();
    const QString title = state_.database ? state_.database->title() : Edit1->text();
    Edit1->setToolTip(notes.isEmpty() ? title : title + QStringLiteral("\n\n") + notes.join('\n'));
    {
        const QSignalBlocker quiet(databaseView_);
        databaseView_->setCurrentIndex(game && game->view() == GameView::Played ? 1 : 0);
    }
    databaseView_->setEnabled(game != nullptr);
}

void MainWindow::useDatabase(const DatabaseChoice& choice)
{
    const bool programFolder = !choice.game && QDir(choice.folder) == QDir(state_.programFolder);
    if (!choice.game) {
        const QString unsafe = workfolder::unsafeWorkFolder(state_.workFolder, choice.folder);
        if (!unsafe.isEmpty())
            throw KeldorianError(unsafe);
    }
    // The pages leave their files for the other database's.
    if (!settleUnsavedEdits(false))
        return showDatabase();
    const QStringList toldBefore = state_.database ? state_.database->problems() : QStringList();
    state_.database = programFolder ? nullptr : databasechoice::open(choice);
    databasechoice::remember(choice);
    showDatabase();
    reshowPages(true);
    // What was skipped is told once; the strip's tooltip keeps every note.
    QStringList problems = state_.database ? state_.database->problems() : QStringList();
    problems.removeIf([&toldBefore](const QString& problem) { return toldBefore.contains(problem); });
    if (!problems.isEmpty()) {
        shell::warning(this, problems.join('\n'), text::pick(QStringLiteral("Baza danych"), QStringLiteral("Database")));
    }
}

void MainWindow::DatabaseButtonClick()
{
    const auto chosen = shell::pickFolder(
        this, text::pick(QStringLiteral("Wskaż zainstalowaną grę albo folder z rozpakowanymi plikami gry"),
                         QStringLiteral("Browse for an installed game or a folder of extracted game files")));
    if (!chosen)
        return;
    useDatabase(databasechoice::choiceFor(*chosen, databaseView_->currentIndex() == 1 ? GameView::Played : GameView::Base));
}

void MainWindow::DatabaseViewChange()
{
    const auto game = state_.database ? state_.database->gameIndex() : nullptr;
    if (!game)
        return;
    useDatabase({game->folder(), true, databaseView_->currentIndex() == 1 ? GameView::Played : GameView::Base});
}

void MainWindow::Button1Click()
{
    aboutBox_->adjustSize();
    aboutBox_->move(frameGeometry().center() - aboutBox_->rect().center());
    aboutBox_->exec();
}

void MainWindow::Button2Click()
{
    const auto chosen = shell::pickFolder(this, text::pick(QStringLiteral("Wskaż Folder roboczy"),
                                                           QStringLiteral("Browse for Work directory")));
    if (!chosen)
        return;
    const QString unsafe = state_.unsafeWorkFolder(*chosen);
    if (!unsafe.isEmpty())
        throw KeldorianError(unsafe);
    const QString unwritable = workfolder::unwritableWorkFolder(*chosen);
    if (!unwritable.isEmpty())
        throw KeldorianError(unwritable);
    // In editor mode the lists show the work folder: the pages leave their files.
    if (state_.workMode == WorkMode::Editor && !settleUnsavedEdits(false))
        return;
    setWorkFolder(*chosen);
    settings::rememberWorkFolder(*chosen);
    if (state_.workMode == WorkMode::Editor)
        reshowPages();
}
