#include "ui/editors/HeroClassPage.h"

#include "core/base/Text.h"
#include "core/editors/Kinds.h"
#include "ui/app/PageRegistry.h"
#include "ui/app/Shell.h"
#include "ui/app/Widgets.h"
#include "ui/editors/ObjectTextFields.h"
#include "ui/editors/PageParts.h"
#include "ui/lang/CaptionLoader.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// One chance row: the field's key, its label, edit, bar and "%" label, as the page names them.
struct Row {
    const char* key;
    // Null marks a row for another class's own skill; makeGroupPage then builds the control names
    // from the key.
    const char* label;
    const char* edit;
    const char* bar;
    const char* percent;
};

// The order here is the order on the sheet. The "racial" row must stay, because it is where
// makeGroupPage sets Label116, which the pick and clear handlers use unchecked.
const Row skillRows[] = {
    {"racial", "Label116", "Edit72", "ProgressBar13", "Label117"},
    {"leadership", "Label92", "Edit60", "ProgressBar1", "Label104"},
    {"defence", "Label93", "Edit61", "ProgressBar2", "Label105"},
    {"war-machines", "Label94", "Edit62", "ProgressBar3", "Label106"},
    {"offence", "Label95", "Edit63", "ProgressBar4", "Label107"},
    {"logistics", "Label96", "Edit64", "ProgressBar5", "Label108"},
    {"light-magic", "Label97", "Edit65", "ProgressBar6", "Label109"},
    {"luck", "Label98", "Edit66", "ProgressBar7", "Label110"},
    {"dark-magic", "Label99", "Edit67", "ProgressBar8", "Label111"},
    {"sorcery", "Label100", "Edit68", "ProgressBar9", "Label112"},
    {"destructive-magic", "Label101", "Edit69", "ProgressBar10", "Label113"},
    {"summoning-magic", "Label102", "Edit70", "ProgressBar11", "Label114"},
    {"learning", "Label103", "Edit71", "ProgressBar12", "Label115"},
};

// These keys share one binder with the skills, so the attribute is "defence-points" while
// "defence" is the skill.
const Row attributeRows[] = {
    {"attack", "Label119", "Edit73", "ProgressBar14", "Label123"},
    {"defence-points", "Label120", "Edit74", "ProgressBar15", "Label124"},
    {"spell-power", "Label121", "Edit75", "ProgressBar16", "Label125"},
    {"knowledge", "Label122", "Edit76", "ProgressBar17", "Label126"},
};

// Digits alone that stand for more than 100, however many.
bool aboveHundred(const QString& text)
{
    // Empty text, a sign or a dot is not cut to 100 but left for chanceChanged to mark as wrong.
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    bool fits = false;
    const qulonglong number = text.toULongLong(&fits);
    // A number too long for 64 bits fails to convert and so counts as above 100. "100" and "0100"
    // stay, "101" does not.
    return !fits || number > 100;
}

void colour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

QColor HeroClassPage::sumColour(qint64 sum)
{
    // Green at exactly 100, dark yellow below and red above, so 99, 100 and 101 all look
    // different. Only the red case blocks the save.
    return sum == 100 ? QColor(0, 128, 0) : sum < 100 ? QColor(128, 128, 0) : QColor(255, 0, 0);
}

namespace {

const RegisteredPage heroClassPageRegistration{kinds::heroClass, "TabSheet8", HeroClassPage::staticMetaObject,
                                   [](Workspace& state, const EditorKind& kind) -> QWidget* { return new HeroClassPage(state, kind); }};

} // namespace

HeroClassPage::HeroClassPage(Workspace& state, const EditorKind& kind, QWidget* parent)
    : CentralTablePage(state, kind, parent)
{
    setObjectName(QLatin1String(heroClassPageRegistration.name()));

    QStringList classes;
    for (const HeroClassEditor::HeroClass& heroClass : HeroClassEditor::classes())
        classes << heroClass.caption;
    ComboBox24 = makeSelector("ComboBox24", classes);
    // As wide as the longest class, those a table adds once the page shows included.
    ComboBox24->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* classLabel = makeLabel("Label90");
    classLabel->setBuddy(ComboBox24);

    Label130 = makeLabel("Label130", QStringLiteral("0"));
    Label131 = makeLabel("Label131");
    Label132 = makeLabel("Label132", QStringLiteral("0"));
    Label133 = makeLabel("Label133");
    captions::markRuntimeText(Label130);
    captions::markRuntimeText(Label132);
    auto* sums = new QGridLayout;
    sums->addWidget(makeLabel("Label127"), 0, 0, 1, 3);
    sums->addWidget(makeLabel("Label128"), 1, 0);
    sums->addWidget(Label130, 1, 1, Qt::AlignRight);
    sums->addWidget(Label131, 1, 2);
    sums->addWidget(makeLabel("Label129"), 2, 0);
    sums->addWidget(Label132, 2, 1, Qt::AlignRight);
    sums->addWidget(Label133, 2, 2);
    sums->setColumnStretch(3, 1);

    Button12 = named(new QPushButton, "Button12");
    Button12->setEnabled(false);

    // The class's name in the game's texts, under the class as its caption is over it.
    auto* nameRows = new QFormLayout;
    nameRows->setRowWrapPolicy(QFormLayout::WrapAllRows);
    nameRows->setContentsMargins(0, 8, 0, 0);
    auto* texts = new ObjectTextFields(this, kind, "Label177", nullptr);
    texts->addRows(nameRows);

    auto* strip = new QVBoxLayout;
    strip->addWidget(classLabel);
    strip->addWidget(ComboBox24);
    strip->addLayout(nameRows);
    strip->addSpacing(16);
    strip->addLayout(sums);
    strip->addSpacing(16);
    // The status line grows downwards, so the button stays where it is.
    strip->addWidget(Button12);
    strip->addWidget(makeStatusLine());
    strip->addStretch();

    PageControl2 = named(new QTabWidget, "PageControl2");
    PageControl2->addTab(makeGroupPage("TabSheet9", "Label91", true), QString());
    PageControl2->addTab(makeGroupPage("TabSheet10", "Label118", false), QString());

    auto* page = new QHBoxLayout(this);
    page->setSpacing(12);
    page->addLayout(strip, 0);
    page->addWidget(PageControl2, 1);

    setEditing(state_, editor_, binder_, Button12, [this] { Button12Click(); });
    setTextFields(texts);
    watchSelector(ComboBox24);
    connect(ComboBox24, &QComboBox::activated, this, shell::guarded(this, &HeroClassPage::ComboBox24Change));
    connect(Button12, &QPushButton::clicked, this, shell::guarded(this, &HeroClassPage::Button12Click));
}

QWidget* HeroClassPage::makeGroupPage(const char* objectName, const char* headingName, bool skills)
{
    auto* sheet = named(new QWidget, objectName);
    auto* grid = new QGridLayout(sheet);
    grid->addWidget(makeLabel(headingName), 0, 0, 1, 4);
    int line = 1;
    QList<Row> rows = skills ? QList<Row>(std::begin(skillRows), std::end(skillRows))
                             : QList<Row>(std::begin(attributeRows), std::end(attributeRows));
    // Skills that are some other class's own: a row each, shown for a record that holds it.
    QList<QByteArray> extraNames;
    if (skills) {
        // The keys are gathered in full before any row points into them. Row holds bare pointers,
        // so extraNames has to stay unchanged while rows is in use; what outlives this method
        // copies the key into a QString.
        for (const HeroClassEditor::OwnSkill& own : HeroClassEditor::ownSkills())
            extraNames << own.key.toLatin1();
        for (const QByteArray& key : std::as_const(extraNames))
            rows.append({key.constData(), nullptr, nullptr, nullptr, nullptr});
    }
    for (const Row& row : std::as_const(rows)) {
        const bool extra = row.label == nullptr;
        const QByteArray key(row.key);
        // A designed row keeps its own names; an extra one with the key "x" gets
        // "SkillChanceEdit_x" for its edit.
        const auto nameOf = [&](const char* designed, const char* part) {
            return designed ? QByteArray(designed) : "SkillChance" + QByteArray(part) + "_" + key;
        };
        auto* label = makeLabel(nameOf(row.label, "Label").constData());
        if (extra)
            captions::markRuntimeText(label);
        if (QByteArrayView(row.key) == "racial") {
            // Bold, as it reads before the first pick names the class's own skill.
            Label116 = label;
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }
        auto* edit = named(new QLineEdit, nameOf(row.edit, "Edit").constData());
        edit->setFixedWidth(48);
        label->setBuddy(edit);
        auto* bar = named(new QProgressBar, nameOf(row.bar, "Bar").constData());
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        bar->setFixedHeight(16);
        grid->addWidget(label, line, 0);
        grid->addWidget(edit, line, 1);
        grid->addWidget(bar, line, 2);
        // A row of the caption table gets its "%" from there.
        auto* percent = makeLabel(nameOf(row.percent, "Percent").constData(), extra ? QStringLiteral("%") : QString());
        if (extra)
            captions::markRuntimeText(percent);
        grid->addWidget(percent, line, 3);
        binder_.bind(QString::fromLatin1(row.key), edit);
        const QList<QWidget*> extraRow = extra ? QList<QWidget*>{label, edit, bar, percent} : QList<QWidget*>{};
        // Hidden until a record holds the skill.
        for (QWidget* widget : extraRow)
            widget->hide();
        chances_.append({QString::fromLatin1(row.key), edit, bar, skills, extraRow});
        ++line;
    }
    if (skills) {
        // Skills no row stands for: named with their chances, counted in the sum, kept as they are.
        unlistedSkills_ = named(new QLabel, "UnlistedSkillsLabel");
        captions::markRuntimeText(unlistedSkills_);
        unlistedSkills_->setWordWrap(true);
        unlistedSkills_->hide();
        grid->addWidget(unlistedSkills_, line++, 0, 1, 4);
    }
    // The widest racial caption fits, so the fields stand still from class to class and on both sheets.
    grid->setColumnMinimumWidth(0, 170);
    grid->setColumnStretch(2, 1);
    // The empty line after the last row takes the spare height, so the rows stay together at the
    // top.
    grid->setRowStretch(line, 1);
    for (const Chance& chance : std::as_const(chances_)) {
        // On the second call chances_ also holds the first sheet's rows, and without this test
        // they would be connected twice. Each connection copies its Chance, since the list may
        // still grow.
        if (chance.skill == skills)
            connect(chance.edit, &QLineEdit::textChanged, this, [this, chance] { chanceChanged(chance); });
    }
    return sheet;
}

void HeroClassPage::chanceChanged(const Chance& chance)
{
    const QString text = chance.edit->text();
    // Typing above 100 gives 100; a stored value is shown as it is, and the sum says what it adds.
    if (!showing_ && aboveHundred(text)) {
        chance.edit->setText(QStringLiteral("100")); // runs this again for the new text
        return;
    }
    // Anything but a whole number counts 0 and shows the field in error; the save refuses it.
    const std::optional<int> number = fields::wholeNumber(text.toUtf8());
    chance.bar->setValue(number.value_or(0));
    // A field the record lacks is disabled, and a cleared page has no record, so neither is shown
    // as an error.
    const bool wrong = !number && chance.edit->isEnabled() && editor_.isLoaded();
    // The style is set only when the state flips, not at every keystroke. A property never set
    // reads as false, which suits a new edit.
    if (chance.edit->property("wrong").toBool() != wrong) {
        chance.edit->setProperty("wrong", wrong);
        chance.edit->setStyleSheet(wrong ? QStringLiteral("QLineEdit { background-color: #ffd7d7; }") : QString());
    }
    showSums();
}

void HeroClassPage::showSums()
{
    // Counted as the core counts them: whole numbers in 64 bits, so no sum wraps round.
    qint64 skills = unlistedSum_;
    qint64 attributes = 0;
    for (const Chance& chance : std::as_const(chances_)) {
        if (chance.edit->isEnabled())
            (chance.skill ? skills : attributes) += HeroClassEditor::chance(chance.edit->text().toUtf8());
    }
    const struct {
        qint64 sum;
        QLabel* shown;
        QLabel* percent;
    } groups[] = {{skills, Label130, Label131}, {attributes, Label132, Label133}};
    for (const auto& group : groups) {
        group.shown->setText(QString::number(group.sum));
        colour(group.shown, sumColour(group.sum));
        colour(group.percent, sumColour(group.sum));
    }
    // A save the sums keep from running says why, beside the button and on it.
    const QString reason =
        editor_.isLoaded() ? HeroClassEditor::whySumsBlockSaving(editor_.entry(), skills, attributes) : QString();
    Button12->setEnabled(editor_.isLoaded() && reason.isEmpty());
    Button12->setToolTip(reason);
    replaceNote(disabledReason_, reason);
}

void HeroClassPage::refreshRecords()
{
    const QStringList records = HeroClassEditor::recordsFor(state_);
    const QSignalBlocker quiet(ComboBox24);
    const int seven = static_cast<int>(HeroClassEditor::classes().size());
    while (ComboBox24->count() > seven)
        ComboBox24->removeItem(ComboBox24->count() - 1);
    ComboBox24->addItems(records.mid(seven));
    nameRecordRows(ComboBox24, state_, *kinds::heroClass, records);
    setRecords(records);
    setSelectorRow(ComboBox24, editor_.isLoaded() ? static_cast<int>(records.indexOf(editor_.entry())) : -1);
}

void HeroClassPage::ComboBox24Change()
{
    if (!pickRecord())
        return;
    // A class the editor does not know has no skill of its own: the label says what the row is.
    if (const HeroClassEditor::HeroClass* shown = HeroClassEditor::known(editor_.entry())) {
        Label116->setText(text::pick(shown->racialPolish, shown->racialEnglish));
    } else {
        const captions::Line designed = captions::lineOf(Label116->objectName());
        Label116->setText(text::pick(designed.polish, designed.english));
    }
    // Each field's change handler brings its bar and the sums up to date.
    showing_ = true;
    const auto showingDone = qScopeGuard([this] { showing_ = false; });
    binder_.show(editor_);
    for (const Chance& chance : std::as_const(chances_)) {
        // A row of another class's skill shows only for a record that holds that skill.
        const bool held = editor_.has(chance.key);
        for (QWidget* widget : chance.extraRow)
            widget->setVisible(held);
        if (!chance.extraRow.isEmpty()) {
            for (const HeroClassEditor::OwnSkill& own : HeroClassEditor::ownSkills()) {
                if (own.key == chance.key)
                    static_cast<QLabel*>(chance.extraRow.first())->setText(text::pick(own.polish, own.english));
            }
        }
    }
    unlistedSum_ = 0;
    QStringList unlisted;
    for (const auto& [skill, value] : editor_.unlistedSkills()) {
        unlistedSum_ += HeroClassEditor::chance(value);
        unlisted << QStringLiteral("%1: %2%").arg(skill, QString::fromUtf8(value));
    }
    unlistedSkills_->setText(text::pick(QStringLiteral("Inne umiejętności (bez zmian): %1"),
                                        QStringLiteral("Other skills (kept as they are): %1"))
                                 .arg(unlisted.join(QStringLiteral(", "))));
    unlistedSkills_->setVisible(!unlisted.isEmpty());
    for (const Chance& chance : std::as_const(chances_))
        chanceChanged(chance);
    noteEdits();
}

void HeroClassPage::clearShownFile()
{
    CentralTablePage::clearShownFile();
    Label116->clear();
    // Clearing an edit that is already empty sends no signal, so the rows are refreshed by hand.
    // clearForm has closed the file by now, so the error marks go and the save button is disabled.
    for (const Chance& chance : std::as_const(chances_))
        chanceChanged(chance);
}

void HeroClassPage::Button12Click()
{
    // The fields are read only when saveRecord calls back, so an error about a field's form comes
    // up inside the save and not before it.
    saveRecord([this] { return binder_.values(); });
}
