/*
 * Ties the widgets for one hero to the HeroEditor that holds the loaded file. Choosing a town
 * points the file list at its folder, and choosing a file loads it into editor_, from which the
 * handler fills the look selectors and the list boxes. Edits then take three paths: bound fields
 * are collected from binder_ at save, list edits go into editor_ at once, and each look selector
 * is compared with loadedAppearance_ to decide whether it is written. The constructor builds the
 * three tabs first, because setEditing() and the signal connections use widgets made there.
 */
#include "ui/editors/HeroPage.h"

#include "core/database/Workspace.h"
#include "core/editors/HeroTables.h"
#include "core/editors/Kinds.h"
#include "core/editors/SpellTables.h"
#include "core/editors/Towns.h"
#include "ui/app/FileList.h"
#include "ui/app/PageRegistry.h"
#include "ui/app/Shell.h"
#include "ui/app/Widgets.h"
#include "ui/editors/GameValueMarks.h"
#include "ui/editors/HeroListBox.h"
#include "ui/editors/ObjectTextFields.h"
#include "ui/editors/PageParts.h"
#include "ui/lang/CaptionLoader.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using herofile::List;
using herolooks::Group;

// Wide enough for the game's hero file names, and one in a folder of its own.
constexpr int listWidth = 250;

// The closed box keeps its fixed width while the popup may be wider, so long captions can be read
// in full. With a widest row of 230 pixels, the popup is at least 254 wide over a box of 200.
QComboBox* selector(const char* name, const QStringList& rows, int width = 200)
{
    QComboBox* box = makeSelector(name, rows);
    box->setFixedWidth(width);
    box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) + 24);
    return box;
}

} // namespace

namespace {

// Makes the page known by kind before any HeroPage exists. The constructor takes its object name
// back from this registration, so the name is written in one place.
const RegisteredPage heroPageRegistration{kinds::hero, "TabSheet11", HeroPage::staticMetaObject,
                                   [](Workspace& state, const EditorKind& kind) -> QWidget* { return new HeroPage(state, kind); }};

} // namespace

HeroPage::HeroPage(Workspace& state, const EditorKind& kind, QWidget* parent) : EditorPage(parent), state_(state)
{
    // The name has to be set before makeGeneralPage() runs: ObjectTextFields reads it there as the
    // prefix of its own field names.
    setObjectName(QLatin1String(heroPageRegistration.name()));

    ComboBox25 = makeSelector("ComboBox25", towns::captions(towns::Kind::Heroes));
    ComboBox25->setCurrentIndex(0);
    ComboBox25->setFixedWidth(listWidth);
    FileListBox6 = named(new FileList({QStringLiteral("*.xdb")}), "FileListBox6");
    FileListBox6->setFixedWidth(listWidth);
    Button16 = named(new QPushButton, "Button16");
    // Nothing is loaded yet; enableActions() turns the button on once editor_ holds a hero.
    Button16->setEnabled(false);
    QLabel* status = makeStatusLine();
    status->setFixedWidth(listWidth);

    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(makeLabel("Label134"));
    listColumn->addWidget(ComboBox25);
    listColumn->addWidget(FileListBox6->filterBox());
    listColumn->addWidget(FileListBox6, 1);
    listColumn->addWidget(Button16);
    listColumn->addWidget(status);

    PageControl3 = named(new QTabWidget, "PageControl3");
    PageControl3->addTab(makeGeneralPage(), QString());
    PageControl3->addTab(makeSkillsPage(), QString());
    PageControl3->addTab(makeMorePage(), QString());

    auto* page = new QHBoxLayout(this);
    page->addLayout(listColumn);
    page->addWidget(PageControl3, 1);

    // Comes after the tabs, since makeGeneralPage() creates Label136 and the three page builders
    // bind their fields into binder_.
    setEditing(state_, kind, editor_, binder_, {FileListBox6, Label136, Button16},
               [this] { FileListBox6Click(); }, [this] { Button16Click(); });
    watchSelector(ComboBox25);
    // currentIndexChanged fires for rows set by code too, so filling or clearing the look
    // selectors also runs noteEdits().
    for (QComboBox* box : appearance_)
        connect(box, &QComboBox::currentIndexChanged, this, [this] { noteEdits(); });
    // activated fires for the user's own choice and not for setCurrentIndex(), so rows set from
    // code do not run these handlers.
    connect(ComboBox25, &QComboBox::activated, this, shell::guarded(this, &HeroPage::ComboBox25Change));
    connect(perks_->executeButton(), &QPushButton::clicked, this, shell::guarded(this, &HeroPage::Button13Click));
    connect(skills_->executeButton(), &QPushButton::clicked, this, shell::guarded(this, &HeroPage::Button14Click));
    connect(spells_->executeButton(), &QPushButton::clicked, this, shell::guarded(this, &HeroPage::Button15Click));
    connect(skills_->entrySelector(), &QComboBox::activated, this, shell::guarded(this, &HeroPage::ComboBox34Change));
    connect(skills_->levelSelector(), &QComboBox::activated, this, shell::guarded(this, &HeroPage::ComboBox34Change));
    // Each list against the game's: rows it lacks in bold, its own entries the list lacks below.
    for (const List list : herofile::lists) {
        HeroListBox* box = boxOf(list);
        // Reads the entries from editor_ at each call instead of keeping a copy, so the marks
        // follow edits made since the load. A key that editor_ does not list gives an empty list.
        auto* marks = new ListMarks(box->grid(), box->missingLine(), [this, list] {
            for (const auto& [key, entries] : editor_.lists()) {
                if (key == herofile::listKey(list))
                    return entries;
            }
            return QList<QByteArray>();
        }, this);
        // The first function puts back an entry the hero's list lacks, the second takes out a row
        // it has. Both change editor_, then redraw the list, then note the edit, the same order as
        // runListAction().
        marks->onRestore(
            [this, list](const QByteArray& entry) {
                const auto [id, mastery] = fields::splitListEntry(entry);
                editor_.add(list, {id, mastery});
                showList(list);
                noteEdits();
            },
            [this, list](int row) {
                editor_.remove(list, row);
                showList(list);
                noteEdits();
            });
        // The slot is the enum value, so the values of List must stay within the size of
        // listMarks_, and showList() must use the same index.
        listMarks_[static_cast<int>(list)] = marks;
    }
    // Just the row is passed on, because setSkill() takes the id and the mastery together,
    // whichever cell was changed.
    connect(skills_->grid(), &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { shell::guard(this, [this, item] { skillCellEdited(item->row()); }); });
}

QWidget* HeroPage::makeGeneralPage()
{
    auto* page = named(new QWidget, "TabSheet12");
    Label142 = named(new QLabel, "Label142");
    Label136 = named(new QLabel, "Label136");
    captions::markRuntimeText(Label142);
    captions::markRuntimeText(Label136);
    auto* ComboBox26 = selector("ComboBox26", heroClasses().captions());
    auto* ComboBox30 = selector("ComboBox30", heroTownTypes().captions());
    // A widget bound under a key has its value in binder_.values(), which Button16Click() hands to
    // the editor; the look selectors below are not bound and are saved separately.
    binder_.bind(QStringLiteral("class"), ComboBox26);
    binder_.bind(QStringLiteral("town"), ComboBox30);

    auto* general = named(new QGroupBox, "GroupBox14");
    auto* generalForm = new QFormLayout(general);
    generalForm->addRow(makeLabel("Label141"), Label142);
    // Gets the page itself, not this tab, because the field names are built from the page's object
    // name.
    auto* texts = new ObjectTextFields(this, *kinds::hero, "Label178", "Label179");
    texts->addRows(generalForm);
    setTextFields(texts);
    generalForm->addRow(makeLabel("Label135"), Label136);
    generalForm->addRow(makeLabel("Label137"), ComboBox26);
    generalForm->addRow(makeLabel("Label138"), ComboBox30);

    // These arrays, herolooks::groups, appearance_ and loadedAppearance_ share the index g, so a
    // group must have the same position in all of them.
    const char* names[herolooks::groupCount] = {"ComboBox31", "ComboBox32", "ComboBox33"};
    const char* labels[herolooks::groupCount] = {"Label139", "Label140", "Label143"};
    auto* look = named(new QGroupBox, "GroupBox15");
    auto* lookForm = new QFormLayout(look);
    for (int g = 0; g < herolooks::groupCount; ++g) {
        appearance_[g] = selector(names[g], herolooks::captions(herolooks::groups[g]), 240);
        lookForm->addRow(makeLabel(labels[g]), appearance_[g]);
    }

    auto* column = new QVBoxLayout(page);
    column->addWidget(general);
    column->addWidget(look);
    column->addStretch();
    return page;
}

QWidget* HeroPage::makeSkillsPage()
{
    auto* page = named(new QWidget, "TabSheet14");
    // Of the three list boxes, this one alone is given names for a level selector. Perks and
    // spells pass null there, so code that reads levelSelector() goes through skills_.
    skills_ = new HeroListBox({"GroupBox9", "ValueListEditor2", 2, "ComboBox34", "Label144", &heroSkills(),
                               "ComboBox35", "Label145", "RadioButton4", "RadioButton5", "ComboBox36", "Label146",
                               "Button14"});
    perks_ = new HeroListBox({"GroupBox10", "ValueListEditor1", 1, "ComboBox40", "Label147", &heroPerks(), nullptr,
                              nullptr, "RadioButton3", "RadioButton6", "ComboBox37", "Label148", "Button13"});
    auto* column = new QVBoxLayout(page);
    column->addWidget(skills_);
    column->addWidget(perks_);
    return page;
}

QWidget* HeroPage::makeMorePage()
{
    auto* page = named(new QWidget, "TabSheet16");

    auto* ComboBox28 = selector("ComboBox28", racialSkills().captions(), 160);
    auto* ComboBox29 = selector("ComboBox29", masteryLevels().captions(), 160);
    auto* ComboBox27 = selector("ComboBox27", heroSpecializations().captions(), 240);
    binder_.bind(QStringLiteral("racial-skill"), ComboBox28);
    binder_.bind(QStringLiteral("racial-skill-level"), ComboBox29);
    binder_.bind(QStringLiteral("specialization"), ComboBox27);
    auto* general = named(new QGroupBox, "GroupBox8");
    auto* generalForm = new QFormLayout(general);
    generalForm->addRow(makeLabel("Label149"), ComboBox28);
    generalForm->addRow(makeLabel("Label150"), ComboBox29);
    generalForm->addRow(makeLabel("Label151"), ComboBox27);

    auto* attributes = named(new QGroupBox, "GroupBox11");
    auto* attributeForm = new QFormLayout(attributes);
    // Each row gives one number field its binder key, object name and caption; the loop below
    // builds and binds it.
    const struct {
        const char* key;
        const char* name;
        const char* label;
    } edits[] = {{"attack", "Edit77", "Label152"},
                 {"defence", "Edit78", "Label153"},
                 {"spell-power", "Edit79", "Label154"},
                 {"knowledge", "Edit80", "Label155"}};
    for (const auto& edit : edits) {
        auto* field = makeNumberEdit(edit.name, 56);
        attributeForm->addRow(makeLabel(edit.label), field);
        binder_.bind(QString::fromLatin1(edit.key), field);
    }

    spells_ = new HeroListBox({"GroupBox12", "ValueListEditor3", 1, "ComboBox38", "Label156", &heroSpells(), nullptr,
                               nullptr, "RadioButton7", "RadioButton8", "ComboBox39", "Label157", "Button15"});

    auto* machines = named(new QGroupBox, "GroupBox13");
    auto* machineRow = new QHBoxLayout(machines);
    const struct {
        const char* key;
        const char* name;
    } boxes[] = {{"ballista", "CheckBox3"}, {"first-aid-tent", "CheckBox4"}, {"ammo-cart", "CheckBox5"}};
    for (const auto& box : boxes) {
        auto* check = named(new QCheckBox, box.name);
        machineRow->addWidget(check);
        binder_.bind(QString::fromLatin1(box.key), check);
    }
    machineRow->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(general, 1);
    top->addWidget(attributes);
    auto* column = new QVBoxLayout(page);
    column->addLayout(top);
    column->addWidget(spells_, 1);
    column->addWidget(machines);
    return page;
}

void HeroPage::showStartFolder()
{
    // Setting the row does not run ComboBox25Change(), so the folder is shown by a direct call.
    setSelectorRow(ComboBox25, 0);
    showTown(0);
}

void HeroPage::ComboBox25Change()
{
    // When leaving is refused, the form and the file list stay as they are.
    if (!leaveFor(ComboBox25))
        return;
    // The form is emptied before the list moves, so a hero of the former town does not stay open
    // beside another town's files.
    clearForm();
    showTown(ComboBox25->currentIndex());
}

// Expects a row of the town selector. For a row outside the folder names, such as -1 when nothing
// is chosen, value() gives an empty name instead of failing.
void HeroPage::showTown(int row)
{
    nameListEntries(towns::folderNames(towns::Kind::Heroes).value(row));
    pointTownList(FileListBox6, state_, this->kind(), HeroEditor::listFolder(row),
                  towns::folderNames(towns::Kind::Heroes).value(row));
}

// Follows editor_ rather than the outcome of the last click, so it can be called after a load, a
// failed load or a clear.
void HeroPage::enableActions()
{
    const bool loaded = editor_.isLoaded();
    Button16->setEnabled(loaded);
    for (HeroListBox* box : {perks_, skills_, spells_})
        box->executeButton()->setEnabled(loaded);
}

// Returns early with the page untouched when loadChosen() gives false. When it throws, the buttons
// are first matched to what editor_ holds now, and the error then goes on to the caller.
void HeroPage::FileListBox6Click()
{
    try {
        if (!loadChosen(towns::folderNames(towns::Kind::Heroes).value(ComboBox25->currentIndex())))
            return;
    } catch (...) {
        enableActions();
        throw;
    }
    enableActions();
    Label142->setText(editor_.heroName());
    for (int g = 0; g < herolooks::groupCount; ++g) {
        // The loaded row is stored before the selector moves, because the move runs noteEdits().
        // In the other order, the new file's row would be compared with the previous file's.
        loadedAppearance_[g] = editor_.appearance(herolooks::groups[g]);
        // A look that no row stands for leaves the selector empty at -1, which the save and
        // hasUnsavedEdits() both treat as not chosen.
        appearance_[g]->setCurrentIndex(loadedAppearance_[g].value_or(-1));
    }
    for (const List list : herofile::lists)
        showList(list);
    noteEdits();
}

// Adds the look selectors to what the base class checks, since they are outside binder_.
bool HeroPage::hasUnsavedEdits() const
{
    if (EditorPage::hasUnsavedEdits())
        return true;
    if (!editor_.isLoaded())
        return false;
    for (int g = 0; g < herolooks::groupCount; ++g) {
        const int row = appearance_[g]->currentIndex();
        // An empty selector is never an edit. With row 2 loaded, row 2 gives false and row 3 gives
        // true; with no row loaded, any chosen row differs from the empty optional and counts.
        // Button16Click() uses the same test, so what is reported as unsaved is what gets written.
        if (row >= 0 && std::optional<int>(row) != loadedAppearance_[g])
            return true;
    }
    return false;
}

void HeroPage::clearShownFile()
{
    Label136->clear();
    Label142->clear();
    for (int g = 0; g < herolooks::groupCount; ++g) {
        // Reset before the selector moves, for the same reason as in FileListBox6Click().
        loadedAppearance_[g].reset();
        appearance_[g]->setCurrentIndex(-1);
    }
    // The boxes are redrawn from editor_, not emptied here, so they show what it holds at this
    // moment.
    for (const List list : herofile::lists)
        showList(list);
    enableActions();
}

HeroListBox* HeroPage::boxOf(List list) const
{
    // Any value other than Skills and Perks ends at the spell box, so a further list needs its own
    // case here.
    return list == List::Skills ? skills_ : list == List::Perks ? perks_ : spells_;
}

QString HeroPage::listCaption(const QString& key) const
{
    for (const List list : herofile::lists) {
        if (herofile::listKey(list) == key)
            return boxOf(list)->title();
    }
    // The key belongs to none of the lists, so there is no title to give.
    return {};
}

void HeroPage::showList(List list)
{
    boxOf(list)->show(editor_.entries(list));
    // The slot is null until the constructor fills it. The marks are redone after the rows, since
    // show() has just drawn the grid anew.
    if (ListMarks* marks = listMarks_[static_cast<int>(list)])
        marks->reshow();
}

// Each list gets the whole set of changes along with its own key to pick by. The constructor has
// filled all the slots by the time this runs.
void HeroPage::showListChanges(const QList<ListChange>& changes)
{
    for (const List list : herofile::lists)
        listMarks_[static_cast<int>(list)]->show(herofile::listKey(list), changes);
}

// Describes each look selector by its key, its widget and three functions: the value a save would
// leave in the file, the caption for a value, and a way to set a value. Names and captions of a
// group must keep the same row order, because a position in one is used as a row in the other.
QList<EditorPage::ShownValue> HeroPage::moreShownValues()
{
    QList<ShownValue> out;
    for (int g = 0; g < herolooks::groupCount; ++g) {
        const Group group = herolooks::groups[g];
        QComboBox* box = appearance_[g];
        const QStringList names = herolooks::names(group);
        const QString key = herolooks::key(group);
        // A save writes a row chosen other than the one loaded; else the file keeps its lines.
        // (A look no row stands for reads as empty, as the editor reads it.)
        const auto now = [this, g, box, names] {
            const int row = box->currentIndex();
            // With row 4 chosen the result is the fifth name. With the selector empty it is the
            // name of the loaded row, and with neither it is an empty value. The loaded row is
            // read at each call, so it is up to date after a save.
            const std::optional<int> kept = row >= 0 ? std::optional<int>(row) : loadedAppearance_[g];
            return kept ? names.value(*kept).toUtf8() : QByteArray();
        };
        out.append({key, {box}, now,
                    [box, names](const QByteArray& value) {
                        // A value with no row is shown as it is written in the file.
                        const qsizetype row = names.indexOf(QString::fromUtf8(value));
                        return row < 0 ? QString::fromUtf8(value) : box->itemText(int(row));
                    },
                    [box, names](const QByteArray& value) {
                        // A value with no row leaves the selector alone; setting -1 would only
                        // empty it.
                        const qsizetype row = names.indexOf(QString::fromUtf8(value));
                        if (row >= 0)
                            box->setCurrentIndex(int(row));
                    }});
    }
    return out;
}

// Runs the add or remove chosen in the list's box. The change stays in editor_ until the page is
// saved.
void HeroPage::runListAction(List list)
{
    HeroListBox* box = boxOf(list);
    if (box->adding()) {
        editor_.add(list, box->chosenEntry());
    } else {
        // A remove with no record chosen does nothing.
        const std::optional<int> record = box->chosenRecord();
        if (!record)
            return;
        editor_.remove(list, *record);
    }
    showList(list);
    noteEdits();
}

void HeroPage::Button13Click()
{
    runListAction(List::Perks);
}

void HeroPage::Button14Click()
{
    runListAction(List::Skills);
}

void HeroPage::Button15Click()
{
    runListAction(List::Spells);
}

// Brings the level down to what the chosen skill allows. If level row 3 is chosen and
// limitedMastery() answers 1, the selector moves to row 1; an equal answer changes nothing. The
// blocker keeps that move from being signalled as another change.
void HeroPage::ComboBox34Change()
{
    QComboBox* level = skills_->levelSelector();
    const int limited = limitedMastery(skills_->entrySelector()->currentIndex(), level->currentIndex());
    if (limited != level->currentIndex()) {
        const QSignalBlocker quiet(level);
        level->setCurrentIndex(limited);
    }
}

// Passes the edited row to editor_, with a cell that has no item counting as empty. The edit is
// noted only if setSkill() accepts it; otherwise the error goes on to the guard around this call.
void HeroPage::skillCellEdited(int row)
{
    const QTableWidget* grid = skills_->grid();
    const auto text = [grid, row](int column) {
        const QTableWidgetItem* item = grid->item(row, column);
        return item ? item->text().toUtf8() : QByteArray();
    };
    try {
        editor_.setSkill(row, {text(0), text(1)});
        noteEdits();
    } catch (...) {
        // The grid shows the file again once the edit that ran this has ended.
        QMetaObject::invokeMethod(this, [this] { showList(List::Skills); }, Qt::QueuedConnection);
        throw;
    }
}

void HeroPage::Button16Click()
{
    // The looks go into editor_ first, so that save() writes them together with the bound values,
    // the list edits and the texts.
    reportSave([this](bool replace) {
        // A look, stand or trail is written when the user chose another row than the one loaded.
        for (int g = 0; g < herolooks::groupCount; ++g) {
            const int row = appearance_[g]->currentIndex();
            if (row >= 0 && std::optional<int>(row) != loadedAppearance_[g])
                editor_.setAppearance(herolooks::groups[g], row);
        }
        const QString written = editor_.save(binder_.values(), state_.workFolder, replace, textsToStage(replace));
        // Reached only when save() has returned. If it throws, the old rows stay stored and the
        // chosen looks still count as unsaved.
        for (int g = 0; g < herolooks::groupCount; ++g)
            loadedAppearance_[g] = editor_.appearance(herolooks::groups[g]);
        return written;
    });
}
