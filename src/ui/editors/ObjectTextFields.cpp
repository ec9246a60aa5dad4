/*
 * Links a page's name and description fields to the texts they come from. show() finds each text,
 * remembers it as shown and decides whether its field may be edited; changed(), confirmShared()
 * and stage() then compare the field with shown, so they agree on which texts are changed. A save
 * asks confirmShared(), runs the function from stager() within its session, and calls keepSaved()
 * once it has committed, which makes the written text the new point of comparison.
 */
#include "ui/editors/ObjectTextFields.h"

#include "core/base/Text.h"
#include "core/database/Workspace.h"
#include "core/editors/EditSession.h"
#include "core/editors/Kinds.h"
#include "ui/app/Shell.h"
#include "ui/app/Widgets.h"
#include "ui/lang/CaptionLoader.h"

#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// How many other objects the question about a shared text names.
constexpr int sharersNamed = 4;
// Room for a name as the game writes it, and for a description's line.
constexpr int fieldWidth = 260;

} // namespace

ObjectTextFields::ObjectTextFields(QWidget* page, const EditorKind& kind, const char* nameLabel,
                                   const char* descriptionLabel)
    : QObject(page), kind_(kind)
{
    // The page must already have its object name, or the fields are named without a prefix.
    const QString prefix = page->objectName();
    name_ = new QLineEdit;
    name_->setObjectName(prefix + QStringLiteral("Name"));
    name_->setMinimumWidth(fieldWidth);
    texts_.append({objecttexts::Part::Name, makeLabel(nameLabel), name_, {}, {}, {}});
    // textEdited is sent for typing but not for setText(), so showing a file is not reported as an
    // edit.
    connect(name_, &QLineEdit::textEdited, this, &ObjectTextFields::edited);
    // Without a caption, or for a kind with no description key, description_ stays null and texts_
    // holds the name alone.
    if (descriptionLabel && objecttexts::keysOf(kind).contains(objecttexts::keyOf(objecttexts::Part::Description))) {
        description_ = new QPlainTextEdit;
        description_->setObjectName(prefix + QStringLiteral("Description"));
        description_->setMinimumWidth(fieldWidth);
        // Descriptions hold the game's markup, long lines among it: wrapped, never cut.
        description_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // Tab moves to the next field instead of being typed into the text.
        description_->setTabChangesFocus(true);
        const int lines = 3;
        // Room for three whole lines: with a line spacing of 16, a margin of 4 and a frame of 1,
        // the height is 48 + 8 + 2 = 58 pixels.
        description_->setFixedHeight(lines * description_->fontMetrics().lineSpacing()
                                     + 2 * int(description_->document()->documentMargin()) + 2 * description_->frameWidth());
        texts_.append({objecttexts::Part::Description, makeLabel(descriptionLabel), description_, {}, {}, {}});
        // QPlainTextEdit has no signal for typing alone, so this one is used and setValue() blocks
        // the field's signals while code fills it.
        connect(description_, &QPlainTextEdit::textChanged, this, [this] {
            if (!description_->signalsBlocked())
                emit edited();
        });
    }
    note_ = new QLabel;
    note_->setObjectName(prefix + QStringLiteral("TextNote"));
    note_->setWordWrap(true);
    note_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    captions::markRuntimeText(note_);
    // Starts in the same state as with no file: fields disabled and the note hidden.
    clear();
}

void ObjectTextFields::addRows(QFormLayout* form)
{
    // The widgets were made without a parent; the layout hands them to the widget it is set on.
    for (const Text& text : std::as_const(texts_))
        form->addRow(text.label, text.field);
    form->addRow(note_);
}

// With two texts, row 5 and lastColumn 3, the fields take rows 5 and 6 in columns 1 to 3, the note
// takes row 7 from column 0 to 3, and 8 is returned.
int ObjectTextFields::addRows(QGridLayout* grid, int row, int lastColumn)
{
    for (const Text& text : std::as_const(texts_)) {
        text.label->setBuddy(text.field);
        // A description's caption stands by its first line.
        const bool lines = qobject_cast<QPlainTextEdit*>(text.field) != nullptr;
        grid->addWidget(text.label, row, 0, lines ? Qt::AlignTop : Qt::Alignment());
        grid->addWidget(text.field, row++, 1, 1, lastColumn);
    }
    grid->addWidget(note_, row++, 0, 1, lastColumn + 1);
    return row;
}

// A text that does not exist yet can still be editable: its shown value is empty, and typing into
// the field makes it a change.
bool ObjectTextFields::editable(const Text& text)
{
    return text.faithful && objecttexts::writable(text.found);
}

// The value must be comparable with shown, so the separators the document puts between paragraphs
// are turned back into line feeds.
QString ObjectTextFields::valueOf(const Text& text) const
{
    if (auto* line = qobject_cast<QLineEdit*>(text.field))
        return line->text();
    // The raw text keeps what toPlainText() would change (a no-break space becomes a space).
    return static_cast<QPlainTextEdit*>(text.field)->document()->toRawText().replace(QChar::ParagraphSeparator, '\n');
}

void ObjectTextFields::setValue(Text& text, const QString& value)
{
    const QSignalBlocker quiet(text.field);
    if (auto* line = qobject_cast<QLineEdit*>(text.field)) {
        line->setText(value);
        // A name longer than the field is then seen from its beginning.
        line->setCursorPosition(0);
    } else {
        static_cast<QPlainTextEdit*>(text.field)->setPlainText(value);
    }
}

void ObjectTextFields::show(const Workspace& state, const EditedFile& file, const QString& entry)
{
    // The workspace is kept by pointer for confirmShared(), so it has to outlive this object or
    // the next clear().
    state_ = &state;
    entry_ = entry;
    const objecttexts::Sources sources(state);
    for (Text& text : texts_) {
        text.found = objecttexts::find(sources, kind_, file, text.part);
        text.staged.clear();
        text.shown = text.found.text ? text.found.text->text() : QString();
        // The order matters: the field is filled, then read back to set faithful, and editable()
        // depends on that. A "\r\n" put into the description field would come back as "\n", for
        // example, so that text would be read-only.
        setValue(text, text.shown);
        // A text the field cannot hold as it is (a name of two lines) is shown, never written.
        text.faithful = valueOf(text) == text.shown;
        const bool writable = editable(text);
        // Read-only rather than disabled, so a text that cannot be changed can still be selected
        // and copied.
        text.field->setEnabled(true);
        if (auto* line = qobject_cast<QLineEdit*>(text.field))
            line->setReadOnly(!writable);
        else
            static_cast<QPlainTextEdit*>(text.field)->setReadOnly(!writable);
        // A text that cannot be written says why on the field; one that is not there yet, in the note.
        QString tip = QDir::toNativeSeparators(text.found.path);
        if (!objecttexts::writable(text.found))
            tip = text.found.why;
        else if (!text.faithful)
            tip = text::pick(QStringLiteral("Tekst %1 ma znaki, których to pole nie pokaże bez zmian (podziały "
                                            "wierszy); zmień go poleceniem set programu keldorian-cli."),
                             QStringLiteral("The text %1 holds what this field cannot show unchanged (line breaks); "
                                            "change it with the set command of keldorian-cli."))
                      .arg(tip);
        text.field->setToolTip(tip);
    }
    showNote();
}

void ObjectTextFields::showNote()
{
    QStringList notes;
    for (const Text& text : std::as_const(texts_)) {
        if (text.found.text)
            continue;
        notes << (objecttexts::writable(text.found)
                      ? text.found.why + ' '
                            + text::pick(QStringLiteral("Zapis utworzy ten tekst."), QStringLiteral("A save writes it new."))
                      : text.found.why);
    }
    // Name and description may be absent for the same reason, which is then given once.
    notes.removeDuplicates();
    note_->setText(notes.join('\n'));
    note_->setVisible(!notes.isEmpty());
}

void ObjectTextFields::clear()
{
    // With no workspace, confirmShared() has nothing to ask and lets the save go on.
    state_ = nullptr;
    entry_.clear();
    for (Text& text : texts_) {
        text.found = {};
        text.shown.clear();
        text.staged.clear();
        setValue(text, {});
        text.field->setToolTip({});
        text.field->setEnabled(false);
    }
    note_->clear();
    note_->hide();
}

bool ObjectTextFields::changed() const
{
    for (const Text& text : texts_) {
        if (editable(text) && valueOf(text) != text.shown)
            return true;
    }
    return false;
}

// Asks once for each changed text that others share, and the first refusal ends it with false. It
// changes nothing itself.
bool ObjectTextFields::confirmShared(QWidget* owner) const
{
    if (!state_)
        return true;
    for (const Text& text : texts_) {
        if (!editable(text) || valueOf(text) == text.shown)
            continue;
        const objecttexts::Sharers sharers = objecttexts::sharing(*state_, text.found.path, kind_, entry_, sharersNamed);
        if (sharers.objects.isEmpty())
            continue;
        QString listed = QStringLiteral("  ") + sharers.objects.join(QStringLiteral("\n  "));
        if (sharers.more)
            listed += text::pick(QStringLiteral("\n  i inne"), QStringLiteral("\n  and others"));
        const bool name = text.part == objecttexts::Part::Name;
        // Both arguments go into one arg() call, so a "%2" inside the path is not taken for the
        // place of the list.
        const QString question
            = text::pick(name ? QStringLiteral("Nazwę z pliku %1 mają też inne obiekty:\n%2\n\nZmiana zmieni ją "
                                               "także u nich. Czy zapisać?")
                              : QStringLiteral("Opis z pliku %1 mają też inne obiekty:\n%2\n\nZmiana zmieni go "
                                               "także u nich. Czy zapisać?"),
                         name ? QStringLiteral("Other objects have the name in %1 too:\n%2\n\nChanging it changes "
                                               "it for them as well. Save?")
                              : QStringLiteral("Other objects have the description in %1 too:\n%2\n\nChanging it "
                                               "changes it for them as well. Save?"))
                  .arg(QDir::toNativeSeparators(text.found.path), listed);
        if (!shell::confirmAction(owner, question, text::pick(QStringLiteral("Zapisz Zmiany"), QStringLiteral("Save Changes")),
                                  text::pick(QStringLiteral("Zapisz"), QStringLiteral("Save"))))
            return false;
    }
    return true;
}

// The function reads the fields when the save runs it, not when it is made, so this object must
// live until then.
EditedFile::MoreFiles ObjectTextFields::stager(bool replace)
{
    return [this, replace](EditSession& session) { stage(session, replace); };
}

void ObjectTextFields::stage(EditSession& session, bool replace)
{
    // All are cleared before any is staged. A path left from a save that did not finish would
    // otherwise be reported as written by keepSaved().
    for (Text& text : texts_)
        text.staged.clear();
    for (Text& text : texts_) {
        if (!editable(text) || valueOf(text) == text.shown)
            continue;
        text.staged = objecttexts::stage(session, text.found, valueOf(text), replace);
    }
}

QStringList ObjectTextFields::keepSaved()
{
    QStringList written;
    for (Text& text : texts_) {
        if (text.staged.isEmpty())
            continue;
        // Starts from the text that was found, if any, and replaces only its wording; a text that
        // is new starts from an empty GameText.
        written << text.staged;
        // The text in the work folder is now what the field shows: a later save builds on it.
        GameText saved = text.found.text.value_or(GameText());
        saved.setText(valueOf(text));
        text.found.text = saved;
        text.found.held = true;
        text.shown = valueOf(text);
        text.staged.clear();
    }
    // A text just created now has found.text set, so its line drops out of the note.
    showNote();
    return written;
}
