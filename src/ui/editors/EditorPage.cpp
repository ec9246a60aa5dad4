/*
 * Fills file lists and carries a page through loading, comparing and saving one file. setEditing
 * takes the page's editor, binder and buttons, which are kept as plain pointers and not owned.
 * Before the shown file may change, loadSelected and leaveFor settle unsaved edits through
 * askToLeave, and reportSave turns the outcome of a save into status text. Edits, loads and clears
 * end in noteEdits, whose signal makes markGameDifferences compare the form with game_, the game's
 * own copy read at load.
 */
#include "ui/editors/EditorPage.h"

#include "core/base/Error.h"
#include "core/base/Folders.h"
#include "core/base/Text.h"
#include "core/database/Database.h"
#include "core/editors/EditedFile.h"
#include "core/editors/Kinds.h"
#include "core/editors/ObjectTexts.h"
#include "ui/app/FileList.h"
#include "ui/app/Shell.h"
#include "ui/app/Widgets.h"
#include "ui/editors/FieldBinder.h"
#include "ui/editors/GameValueMarks.h"
#include "ui/editors/ObjectTextFields.h"
#include "ui/editors/WhereUsedDialog.h"
#include "ui/lang/CaptionLoader.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The row a watched selector was on before its present change.
constexpr const char* settledRow = "settledRow";
// The row it is on now. The combo box signal carries only the new row, so the former one has to be
// remembered here.
constexpr const char* currentRow = "currentRow";

} // namespace

void WindowPage::pointList(FileList* list, const Workspace& state, const QString& folder, bool mayBeMissing)
{
    const auto source = state.source();
    // The lister captures a copy of state, not the caller's reference, so it can be run again
    // after this call has returned.
    showListed(list, state, folder, [state, folder, mayBeMissing, source] {
        // Only a folder that may be missing gets this test; for the others entries::listed decides
        // what a missing folder means.
        if (mayBeMissing && !source->hasFolder(folder))
            return QStringList();
        return entries::listed(state, folder);
    });
}

void WindowPage::pointTownList(FileList* list, const Workspace& state, const EditorKind& kind, const QString& folder,
                               const QString& town)
{
    // Only the town selects the entries; folder just tells the list which place it shows. kind is
    // captured by reference and must outlive the list's use of this lister.
    showListed(list, state, folder, [state, &kind, town] { return kind.list(state, {{QStringLiteral("town"), town}}); });
}

void WindowPage::showListed(FileList* list, const Workspace& state, const QString& folder, const FileList::Lister& lister)
{
    const auto source = state.source();
    const QString shown = source->location(folder);
    // A game's archives say where each entry came from.
    const auto describe = [source](const QString& entry) { return source->origin(entry); };
    list->markCopies(&state);
    try {
        list->setEntries(shown, folder, lister, describe);
    } catch (const KeldorianError&) {
        // The list never keeps showing a folder that the selectors no longer name.
        list->showEmpty(shown, folder);
        // Rethrown so that the caller still learns of the failure; only the display is settled
        // here.
        throw;
    }
}

void EditorPage::setEditing(const Workspace& state, EditedFile& file, FieldBinder& binder, QPushButton* save,
                            std::function<void()> saveClick)
{
    appState_ = &state;
    file_ = &file;
    binder_ = &binder;
    save_ = save;
    saveClick_ = std::move(saveClick);
    // This starts the chain for each edit of a bound field: noteEdits emits unsavedEditsChanged,
    // which runs markGameDifferences.
    binder.onChange([this] { noteEdits(); });
    // Made once, so a second call of setEditing does not connect the comparison twice.
    if (!marks_) {
        marks_ = new FieldMarks(this);
        connect(this, &EditorPage::unsavedEditsChanged, this, &EditorPage::markGameDifferences);
    }
    // Comes last because it needs save_, and needs that button to be in a layout already.
    placeWhereUsed();
}

void EditorPage::captionWhereUsed(bool english)
{
    // The button may not exist yet; placeWhereUsed captions it in the present language when it
    // makes it.
    if (!whereUsed_)
        return;
    whereUsed_->setText(english ? QStringLiteral("Where used") : QStringLiteral("Gdzie użyty"));
    whereUsed_->setToolTip(english ? QStringLiteral("The files of the game that refer to the file shown")
                                   : QStringLiteral("Pliki gry, które odwołują się do pokazanego pliku"));
}

void EditorPage::placeWhereUsed()
{
    // Nothing happens when the button is already placed, or when the save button is not yet in a
    // laid out parent, so repeated calls do no harm.
    if (whereUsed_ || !save_ || !save_->parentWidget() || !save_->parentWidget()->layout())
        return;
    // One widget holding both buttons can take over the save button's single place, whatever kind
    // of layout the page uses.
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    whereUsed_ = new QPushButton;
    whereUsed_->setObjectName(objectName() + QStringLiteral("WhereUsed"));
    captionWhereUsed(text::english());
    connect(whereUsed_, &QPushButton::clicked, this, [this] { shell::guard(this, [this] { showWhereUsed(); }); });
    // Moving the save button to another parent takes the focus from it, so the focus is noted here
    // and given back afterwards.
    const bool hadFocus = save_->hasFocus();
    // replaceWidget searches nested layouts too and returns the layout item of the replaced
    // widget, which the caller must delete. The button itself lives on and moves into the strip
    // below.
    delete save_->parentWidget()->layout()->replaceWidget(save_, strip);
    row->addWidget(whereUsed_);
    row->addWidget(save_);
    if (hadFocus)
        save_->setFocus();
    // The new button was created last but stands to the left, so the tab order is set to follow
    // the screen.
    setTabOrder(whereUsed_, save_);
}

void EditorPage::showWhereUsed()
{
    if (!file_ || !file_->isLoaded() || !appState_) {
        shell::message(this,
                       text::pick(QStringLiteral("Najpierw wybierz plik z listy."), QStringLiteral("Choose a file from the list first.")),
                       text::pick(QStringLiteral("Gdzie użyty"), QStringLiteral("Where used")));
        return;
    }
    // On the heap because open() returns at once; the dialog deletes itself when it closes.
    auto* dialog = new WhereUsedDialog(*appState_, file_->gamePath(), window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void EditorPage::compareWithGame(const Workspace& state, const EditorKind& kind, const QString& entry)
{
    // Replaces the result for the entry shown before. An empty result, for a file the game lacks,
    // turns off all marking.
    game_ = differences::entryInGame(state, kind, entry, *file_);
}

// Starts from the values in the document and lays over them what the controls hold now. Needs
// game_ and a loaded file_, which markGameDifferences tests before it calls.
EntryValues EditorPage::valuesShown(const QList<ShownValue>& more) const
{
    EntryValues now = differences::entryOf(*game_->kind, game_->entry, *file_);
    for (auto& [key, value] : now.values) {
        // The page's own extra values come first; for such a key the binder is not asked.
        const auto shown = std::find_if(more.cbegin(), more.cend(), [&key](const ShownValue& v) { return v.key == key; });
        if (shown != more.cend()) {
            value = shown->now();
            continue;
        }
        const Field* field = fields::named(file_->fields(), key);
        // A key that has no known field, is absent from the file or is shown by no control keeps
        // the document's value.
        if (!field || !file_->has(key) || binder_->controlsOf(key).isEmpty())
            continue;
        try {
            // Puts the control's text into the form a save would write, given the old value, so
            // that the comparison is between values of the file and not between texts.
            value = fields::written(*field, binder_->value(key), file_->value(key));
        } catch (const KeldorianError&) {
            // Controls that hold no value a save could write: the save says why.
        }
    }
    return now;
}

void EditorPage::markGameDifferences()
{
    // With nothing to compare, old marks must go, and the page's lists are told so with an empty
    // set of changes.
    if (!game_ || !file_ || !file_->isLoaded()) {
        marks_->unmarkAll();
        showListChanges({});
        return;
    }
    // Only the page's extra values may be in this list when valuesShown gets it. The bound keys
    // appended below have a null now, which valuesShown would call for any key it finds here.
    QList<ShownValue> shown = moreShownValues();
    const FileDifference changes = differences::compareEntry(*game_, valuesShown(shown));
    for (const QString& key : binder_->keys()) {
        shown.append({key, binder_->controlsOf(key), nullptr,
                      [this, key](const QByteArray& value) { return binder_->shownValue(key, value); },
                      [this, key](const QByteArray& value) { binder_->showValue(key, value); }});
        // A field the file lacks cannot take the game's value.
        if (!file_->has(key))
            shown.last().restore = nullptr;
    }
    for (const ShownValue& value : std::as_const(shown)) {
        const auto change = std::find_if(changes.fields.cbegin(), changes.fields.cend(),
                                         [&value](const FieldChange& field) { return field.key == value.key; });
        if (change == changes.fields.cend()) {
            // A value equal to the game's loses its mark. value(0) gives null instead of failing
            // when a key has no controls.
            marks_->unmark(value.controls.value(0));
            continue;
        }
        // Both the setter and the game's value are captured by copy, because the user may ask for
        // them long after shown and changes are gone.
        std::function<void()> restore;
        if (change->before && value.restore)
            restore = [put = value.restore, game = *change->before] { put(game); };
        // If the game has 10 and the field says 12, the mark shows 10 and can put it back. When
        // the game's file lacks the field, before is empty, so the mark says that and restores
        // nothing.
        marks_->mark(value.controls,
                     change->before ? value.shown(*change->before)
                                    : text::pick(QStringLiteral("(nie ma tego pola)"), QStringLiteral("(no such field)")),
                     restore);
    }
    showListChanges(changes.lists);
}

bool EditorPage::hasUnsavedEdits() const
{
    // Edits can sit in three places: the document itself (such as a spell list), the bound fields
    // and the object's texts. Without a loaded file the answer is false, whatever the controls
    // hold.
    return file_ && file_->isLoaded()
        && (file_->hasUnsavedEdits() || (binder_ && binder_->changedSinceShown()) || (texts_ && texts_->changed()));
}

bool EditorPage::settleUnsavedEdits()
{
    if (!hasUnsavedEdits())
        return true;
    const QString name = file_->name();
    switch (shell::askUnsaved(this, text::pick(QStringLiteral("\"%1\" ma niezapisane zmiany. Czy zapisać je?"),
                                               QStringLiteral("\"%1\" has unsaved changes. Save them?"))
                                        .arg(name))) {
    case shell::Unsaved::Save:
        // Runs the page's own save handler without a guard, so its errors pass to askToLeave,
        // which restores the selection and rethrows.
        saveClick_();
        // A save that wrote nothing keeps the page where it is; its status line says why.
        return !hasUnsavedEdits();
    case shell::Unsaved::Discard:
        // Nothing is undone here; the caller goes on to load another file or clear the form, which
        // drops the edits.
        return true;
    case shell::Unsaved::Cancel:
        break;
    }
    return false;
}

void EditorPage::clearForm()
{
    // Goes first, so that a change signalled while the fields are being emptied finds nothing to
    // compare. The tests for null that follow let a page without some of these parts use this too.
    game_.reset();
    if (file_)
        file_->close();
    if (binder_)
        binder_->clear();
    if (save_)
        save_->setEnabled(false);
    if (status_)
        showStatus({});
    if (controls_.name)
        controls_.name->clear();
    if (texts_)
        texts_->clear();
    clearShownFile();
    noteEdits();
}

EditorPage::FileControls EditorPage::makeFileControls(const char* list, const char* name, const char* save)
{
    FileControls controls;
    controls.list = named(new FileList({QStringLiteral("*.xdb")}), list);
    controls.name = makeLabel(name, QString());
    captions::markRuntimeText(controls.name);
    controls.save = named(new QPushButton, save);
    // Enabled by loadSelected once a file is loaded.
    controls.save->setEnabled(false);
    return controls;
}

QVBoxLayout* EditorPage::makeFieldColumn(QWidget* group, QPushButton* save)
{
    auto* column = new QVBoxLayout;
    column->addWidget(group);
    column->addWidget(save, 0, Qt::AlignRight);
    column->addWidget(makeStatusLine());
    column->addStretch();
    return column;
}

void EditorPage::setEditing(const Workspace& state, const EditorKind& kind, EditedFile& file, FieldBinder& binder,
                            const FileControls& controls, const std::function<void()>& listClick,
                            std::function<void()> saveClick)
{
    kind_ = &kind;
    controls_ = controls;
    // saveClick is used twice: this copy answers "Save" in the question about unsaved edits, and
    // the connection below runs it from the button under a guard.
    setEditing(state, file, binder, controls.save, saveClick);
    connect(controls.list, &FileList::entryChosen, this, [this, listClick] { shell::guard(this, listClick); });
    connect(controls.save, &QPushButton::clicked, this, [this, saveClick] { shell::guard(this, saveClick); });
}

bool EditorPage::loadChosen(const QString& folderPart)
{
    QString entry;
    // The path that loadSelected passes is ignored, because the kind names entries by its own
    // scheme. With folderPart "Town" and "3rd/CombatMage.xdb" chosen, entry is
    // "Town/3rd/CombatMage.xdb". It is built inside the callback since loadSelected may first
    // select a row itself.
    if (!loadSelected(controls_.list, *file_, controls_.save, [this, &folderPart, &entry](const QString&) {
            entry = folders::join(folderPart, controls_.list->selectedName());
            kind_->load(*file_, *appState_, entry);
            compareWithGame(*appState_, *kind_, entry);
        }))
        return false;
    // Reached only after a successful load; when the load throws or the user refuses, the name and
    // fields of the file shown stay.
    controls_.name->setText(file_->name());
    binder_->show(*file_);
    showTexts(*appState_, entry);
    return true;
}

void EditorPage::nameListEntries(const QString& folderPart)
{
    // Resets the naming, so that names set for an earlier folder do not linger.
    if (!kind_->texts)
        return controls_.list->nameEntries({});
    // Runs when the list fills, so it captures the pointers and folderPart by value and uses none
    // of this call's locals.
    controls_.list->nameEntries([state = appState_, kind = kind_, folderPart](const QStringList& shown) {
        QStringList entries;
        entries.reserve(shown.size());
        for (const QString& name : shown)
            entries << folders::join(folderPart, name);
        return objecttexts::namesOf(*state, *kind, entries);
    });
}

void EditorPage::saveFields()
{
    reportSave([this](bool replace) {
        // reportSave may call this twice, first with replace false and then true, so the fields
        // and texts are gathered anew on each run.
        return file_->save(binder_->values(), appState_->workFolder, replace, textsToStage(replace));
    });
}

void EditorPage::setTextFields(ObjectTextFields* texts)
{
    texts_ = texts;
    connect(texts, &ObjectTextFields::edited, this, [this] { noteEdits(); });
}

void EditorPage::showTexts(const Workspace& state, const QString& entry)
{
    if (texts_ && file_)
        texts_->show(state, *file_, entry);
}

std::function<void(EditSession&)> EditorPage::textsToStage(bool replace)
{
    // A page without text fields gives an empty function, so the save has nothing more to stage.
    if (!texts_)
        return {};
    return texts_->stager(replace);
}

QLabel* EditorPage::makeStatusLine()
{
    status_ = new QLabel;
    // The page's own objectName must be set before this, since the name is read once here.
    status_->setObjectName(objectName() + QStringLiteral("Status"));
    captions::markRuntimeText(status_);
    // Lets the user select and copy a path that a save has reported.
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    status_->setWordWrap(true);
    // Room for two lines, kept when it is empty, so that the controls around it stay in place
    // when a status comes or goes.
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    status_->setMinimumHeight(2 * status_->fontMetrics().lineSpacing() + 2);
    // A long path takes the width the page gives, and never widens the page's column.
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return status_;
}

void EditorPage::replaceNote(QString& shown, const QString& note)
{
    // Say a note was shown and a save has since written its own line: an empty note finds a
    // different text there and leaves it alone. Either way shown then holds the new note.
    if (!note.isEmpty())
        showStatus(note);
    else if (!shown.isEmpty() && status_->text() == shown)
        showStatus({});
    shown = note;
}

// Needs the label from makeStatusLine, so code that may run on a page without one tests status_
// first.
void EditorPage::showStatus(const QString& text)
{
    status_->setText(text);
    status_->setToolTip(text);
}

void EditorPage::watchSelector(QComboBox* selector)
{
    selector->setProperty(currentRow, selector->currentIndex());
    selector->setProperty(settledRow, selector->currentIndex());
    // From row 0, a choice of row 3 leaves settledRow at 0 and currentRow at 3, and leaveFor can
    // go back to 0. The selector is the context object, so the connection ends with it.
    connect(selector, &QComboBox::currentIndexChanged, selector, [selector](int row) {
        selector->setProperty(settledRow, selector->property(currentRow));
        selector->setProperty(currentRow, row);
    });
}

void EditorPage::setSelectorRow(QComboBox* selector, int row)
{
    // The blocker silences the handler from watchSelector as well, so both properties are set by
    // hand below; otherwise they would name an old row.
    const QSignalBlocker quiet(selector);
    selector->setCurrentIndex(row);
    selector->setProperty(currentRow, row);
    selector->setProperty(settledRow, row);
}

// keep puts the selection back on what is shown. It runs when the user refuses and also when the
// save throws, so no way of staying leaves the selection on something else.
bool EditorPage::askToLeave(const std::function<void()>& keep)
{
    bool leave = false;
    try {
        leave = settleUnsavedEdits();
    } catch (...) {
        keep();
        throw;
    }
    if (!leave)
        keep();
    return leave;
}

bool EditorPage::leaveFor(QComboBox* selector)
{
    const int before = selector->property(settledRow).toInt();
    const bool leave = askToLeave([selector, before] { setSelectorRow(selector, before); });
    // Accepts the new row as settled. Without this, choosing row 3 again would raise activated
    // with no change of index, and a refusal would go back to the row before 3.
    if (leave)
        setSelectorRow(selector, selector->currentIndex());
    return leave;
}

bool EditorPage::loadSelected(FileList* list, const EditedFile& shown, QPushButton* save,
                              const std::function<void(const QString& path)>& load)
{
    // The list has already moved to the new choice, so staying means selecting the shown file's
    // path again.
    if (!askToLeave([list, &shown] { list->selectPath(shown.path()); }))
        return false;
    list->selectFirstIfNone();
    // Remembered so that reportSave can refresh the marks of the list the file came from.
    list_ = list;
    try {
        load(list->selectedEntry());
    } catch (...) {
        // shown is a reference to the editor, so its path is read after the failed load and names
        // whatever the editor holds now.
        list->selectPath(shown.path());
        if (!shown.isLoaded())
            save->setEnabled(false);
        throw;
    }
    save->setEnabled(true);
    // The status line speaks of the file shown, and this one has not been saved yet.
    if (status_)
        showStatus({});
    noteEdits();
    return true;
}

void EditorPage::reportSave(const std::function<QString(bool replace)>& save)
{
    // Cleared first, so that an earlier message is not taken for the result of this save.
    if (status_)
        showStatus({});
    // Asked before anything is written, so a refusal here leaves both the object's file and its
    // texts as they were.
    if (texts_ && !texts_->confirmShared(this)) {
        if (status_)
            showStatus(text::pick(QStringLiteral("Nic nie zapisano."), QStringLiteral("Nothing was written.")));
        return;
    }
    try {
        QString written;
        try {
            // The first try may not replace an edited copy; EditedCopyAtStake means one is in the
            // way, and the user decides.
            written = save(false);
        } catch (const EditedCopyAtStake& stake) {
            const QString file = QDir::toNativeSeparators(stake.target());
            // The date follows the language of the program and not that of the system, to match
            // the sentence around it.
            const QString when = QLocale(text::english() ? QLocale::English : QLocale::Polish)
                                     .toString(stake.savedAt(), QLocale::ShortFormat);
            const bool replace = shell::confirmAction(
                this,
                text::pick(QStringLiteral("Folder roboczy zawiera już zmienioną kopię tego pliku:\n%1\n(zapisaną "
                                          "%2), z której ten plik nie został wczytany.\n\nZapis zastąpi ją tym, co "
                                          "pokazuje strona, a wcześniejsze zmiany przepadną. Czy zastąpić kopię?"),
                           QStringLiteral("The work folder already holds an edited copy of this file:\n%1\n(saved "
                                          "%2), which this file was not loaded from.\n\nSaving replaces it with what "
                                          "the page shows, and the earlier edits are lost. Replace the copy?"))
                    .arg(file, when),
                text::pick(QStringLiteral("Zapisz Zmiany"), QStringLiteral("Save Changes")),
                text::pick(QStringLiteral("Zastąp"), QStringLiteral("Replace")));
            if (!replace) {
                // Thrown from inside a handler, this passes to the outer try and ends in the
                // NothingWritten branch, so a refusal shows only as status text.
                throw NothingWritten(text::pick(QStringLiteral("Nic nie zapisano: kopia %1 została bez zmian."),
                                                QStringLiteral("Nothing was written: the copy %1 stays as it was."))
                                         .arg(file));
            }
            // An exception from this second run is not caught by the handler it runs in; it goes
            // to the outer handlers.
            written = save(true);
        }
        // From here on the values on the form count as unchanged. This comes only after the save
        // has returned, so a failed save leaves the edits reported as unsaved.
        if (binder_)
            binder_->keepShown();
        const QStringList texts = texts_ ? texts_->keepSaved() : QStringList();
        // The save may have made a first copy in the work folder, which the list marks.
        if (list_)
            list_->refreshMarks();
        if (status_) {
            QString said = text::pick(QStringLiteral("Zapisano: %1"), QStringLiteral("Saved: %1"))
                               .arg(QDir::toNativeSeparators(written));
            for (const QString& text : texts)
                said += '\n' + text::pick(QStringLiteral("Zapisano tekst: %1"), QStringLiteral("Saved the text: %1"))
                                   .arg(QDir::toNativeSeparators(text));
            // One save can fill several lines: the file, one line for each text written, and the
            // editor's own note.
            if (file_ && !file_->saveNote().isEmpty())
                said += '\n' + file_->saveNote();
            showStatus(said);
        }
    } catch (const NothingWritten& nothing) {
        // Not rethrown: a save that declined to write is an answer, not an error for a message
        // box.
        if (status_)
            showStatus(nothing.message());
    } catch (...) {
        if (status_)
            showStatus(text::pick(QStringLiteral("Nic nie zapisano."), QStringLiteral("Nothing was written.")));
        // Signalled before the rethrow, because the call at the end of the method is not reached
        // then.
        noteEdits();
        throw;
    }
    noteEdits();
}
