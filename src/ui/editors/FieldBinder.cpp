/*
 * Moves values between an edited file and the controls of a page. Each bind() appends a Binding
 * that pairs a table field with its controls and connects their change signals; show() then fills
 * the controls through showStored(), while values() and value() read them back through valueOf(),
 * both ways choosing by the field's codec. Beside the bindings, kept_, absent_ and stored_
 * remember what the file shown last held, and decide which fields a save skips, keeps or passes
 * unchecked. keepShown() takes a snapshot of the raw control states for changedSinceShown() to
 * compare with. Bind before show(), which walks the bindings made so far.
 */
#include "ui/editors/FieldBinder.h"

#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/editors/EditedFile.h"
#include "ui/app/Keyboard.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

namespace {

// Typing in an edit takes only what the field's form can become.
void limitTyping(QLineEdit* edit, const Field& field, bool signShownApart)
{
    // The patterns also match unfinished input, such as an empty edit, "-" or "5.", so that a
    // number can be typed one character at a time; values() checks the finished form. A validator
    // holds back typing but not setText(), so a stored value outside the pattern still shows.
    const char* pattern = nullptr;
    switch (field.form) {
    case NumberForm::None:
        return;
    case NumberForm::Whole:
        pattern = "[0-9]*";
        break;
    case NumberForm::SignedWhole:
        // Beside a sign selector the edit takes no minus, because valueOf() puts it before the
        // digits.
        pattern = signShownApart ? "[0-9]*" : "-?[0-9]*";
        break;
    case NumberForm::Decimal:
        pattern = "-?[0-9]*([.][0-9]*)?";
        break;
    }
    // setValidator() takes no ownership; the edit as parent is what frees the validator.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(pattern)), edit));
}

} // namespace

// A control that was not bound or has been destroyed is null in its QPointer and is left out, so
// the list can be empty.
QList<QWidget*> FieldBinder::Binding::widgets() const
{
    QList<QWidget*> out;
    for (QWidget* widget : {static_cast<QWidget*>(text), static_cast<QWidget*>(rows), static_cast<QWidget*>(flag)}) {
        if (widget)
            out << widget;
    }
    return out;
}

// The binding points at the field found in table_, which is held by reference, so the table has to
// outlive the binder. The returned reference holds until the next add(), since appending may move
// the list.
FieldBinder::Binding& FieldBinder::add(const QString& key)
{
    bindings_.append(Binding{&fields::find(table_, key), {}, {}, {}, {}, {}, false});
    return bindings_.last();
}

void FieldBinder::bind(const QString& key, QLineEdit* text)
{
    Binding& binding = add(key);
    binding.text = text;
    limitTyping(text, *binding.field, false);
    watch(binding);
}

void FieldBinder::bind(const QString& key, QComboBox* rows)
{
    add(key).rows = rows;
    watch(bindings_.last());
}

void FieldBinder::bind(const QString& key, QCheckBox* flag)
{
    add(key).flag = flag;
    watch(bindings_.last());
}

void FieldBinder::bind(const QString& key, QComboBox* sign, QLineEdit* digits)
{
    Binding& binding = add(key);
    binding.rows = sign;
    binding.text = digits;
    limitTyping(digits, *binding.field, true);
    watch(binding);
}

// The control is the context of its own connection, so the connection ends with the control, not
// with the binder. The lambda reads changed_ when the signal comes, so onChange() may be called
// after bind().
void FieldBinder::watch(const Binding& binding)
{
    const auto changed = [this] {
        if (changed_)
            changed_();
    };
    if (binding.text)
        QObject::connect(binding.text, &QLineEdit::textChanged, binding.text, changed);
    if (binding.rows)
        QObject::connect(binding.rows, &QComboBox::currentIndexChanged, binding.rows, changed);
    if (binding.flag)
        QObject::connect(binding.flag, &QCheckBox::toggled, binding.flag, changed);
}

FieldBinder::ControlState FieldBinder::stateOf(const Binding& binding)
{
    // With 4 table rows, one row of the file and one kept identifier, the kept row is 4 + 2 - 1 =
    // 5. It compares equal to the empty selector because valueOf() gives the same identifier for
    // both.
    int row = binding.rows ? binding.rows->currentIndex() : -1;
    // The row of a kept identifier picks what no row picked: the value shown at first.
    if (binding.keptLast && row == binding.field->rows->size() + binding.addedRows.size() - 1)
        row = -1;
    return {binding.text ? binding.text->text() : QString(), row, binding.flag && binding.flag->isChecked()};
}

void FieldBinder::setAddedRows(Binding& binding, const QList<QByteArray>& more, const QByteArray& unlisted)
{
    QComboBox* box = binding.rows;
    // Removing and adding rows can move the current index, which would report changes nobody made.
    // The index is therefore undefined for the callers afterwards: showStored() and clear() both
    // set it next.
    const QSignalBlocker quiet(box);
    const int tableRows = binding.field->rows->size();
    // Rows go from the end, so the table's own rows keep their indexes.
    while (box->count() > tableRows)
        box->removeItem(box->count() - 1);
    binding.addedRows = more;
    for (const QByteArray& id : more)
        box->addItem(QString::fromUtf8(id));
    binding.keptLast = !unlisted.isEmpty();
    box->setPlaceholderText(QString::fromUtf8(unlisted));
    if (!unlisted.isEmpty()) {
        binding.addedRows << unlisted;
        box->addItem(text::pick(QStringLiteral("%1 (nie ma go w tabeli)"), QStringLiteral("%1 (not in the table)"))
                         .arg(QString::fromUtf8(unlisted)));
    }
    // The open list shows the rows added whole.
    if (!binding.addedRows.isEmpty())
        box->view()->setMinimumWidth(qMax(box->view()->minimumWidth(), box->view()->sizeHintForColumn(0) + 24));
}

bool FieldBinder::changedSinceShown() const
{
    // Before the first keepShown() the snapshot is empty and value() yields a default state: no
    // text, row -1, not ticked.
    for (qsizetype i = 0; i < bindings_.size(); ++i) {
        if (!(stateOf(bindings_[i]) == shown_.value(i)))
            return true;
    }
    return false;
}

void FieldBinder::keepShown()
{
    shown_.clear();
    for (const Binding& binding : bindings_)
        shown_ << stateOf(binding);
    // The snapshot is complete by now, so a callback that asks changedSinceShown() gets false.
    if (changed_)
        changed_();
}

// Filling the controls sends their change signals, so the callback can run while the page is half
// filled and the snapshot still describes the previous state. The closing keepShown() runs it once
// more on the finished page.
void FieldBinder::show(const EditedFile& file)
{
    kept_.clear();
    absent_.clear();
    stored_.clear();
    for (Binding& binding : bindings_) {
        const Field& field = *binding.field;
        const bool present = file.has(field.key);
        // Only a field a file may lack is enabled here; pages keep their own enabling rules.
        if (field.optional) {
            for (QWidget* widget : binding.widgets())
                widget->setEnabled(present);
        }
        if (!present)
            absent_ << field.key;
        // Only a present field enters stored_, so values() can tell an empty stored value from a
        // missing one.
        const QByteArray stored = file.value(field.key);
        if (present)
            stored_.insert(field.key, stored);
        // showStored() reads fileRows to place the value, so the rows must be fetched first.
        if (field.codec == Codec::Rows)
            binding.fileRows = file.moreRows(field.key);
        showStored(binding, stored, present);
    }
    keepShown();
}

void FieldBinder::showStored(Binding& binding, const QByteArray& stored, bool present)
{
    const Field& field = *binding.field;
    switch (field.codec) {
    case Codec::Text:
        binding.text->setText(QString::fromUtf8(stored));
        break;
    case Codec::Rows: {
        const QList<QByteArray>& more = binding.fileRows;
        // Table rows win over the file's rows. With 4 table rows and the file adding A and B, a
        // stored B gets row 4 + 1 = 5.
        std::optional<int> row = field.rows->rowOf(stored);
        if (!row && more.contains(stored))
            row = field.rows->size() + static_cast<int>(more.indexOf(stored));
        // The field's noRow value stands for "nothing picked", so it gives an empty selector
        // without a marked row.
        const bool unlisted = !row && present && stored != field.noRow;
        setAddedRows(binding, more, unlisted ? stored : QByteArray());
        // An unlisted identifier leaves the selector at -1 although it has a row of its own; kept_
        // then supplies it to valueOf().
        binding.rows->setCurrentIndex(row.value_or(-1));
        kept_.remove(field.key);
        if (unlisted)
            kept_.insert(field.key, stored);
        break;
    }
    case Codec::Flag:
        binding.flag->setChecked(fields::ticked(field, stored));
        break;
    case Codec::Signed: {
        // "-5" gives row 1 and "5"; "5" gives row 0 and "5". An empty value also gets row 0. The
        // indexes follow the order of signRows().
        const bool negative = stored.startsWith('-');
        binding.rows->setCurrentIndex(negative ? 1 : 0);
        binding.text->setText(QString::fromUtf8(negative ? stored.mid(1) : stored));
        break;
    }
    }
}

QStringList FieldBinder::keys() const
{
    QStringList out;
    for (const Binding& binding : bindings_)
        out << binding.field->key;
    return out;
}

QList<QWidget*> FieldBinder::controlsOf(const QString& key) const
{
    for (const Binding& binding : bindings_) {
        if (binding.field->key != key)
            continue;
        // A signed number's sign selector stands before its digits.
        if (binding.field->codec == Codec::Signed)
            return {binding.rows, binding.text};
        return binding.widgets();
    }
    return {};
}

// Neither stored_ nor the snapshot changes here, so a different value counts as a change and has
// its form checked on save.
void FieldBinder::showValue(const QString& key, const QByteArray& value)
{
    for (Binding& binding : bindings_) {
        if (binding.field->key == key && !absent_.contains(key))
            showStored(binding, value, true);
    }
}

QString FieldBinder::shownValue(const QString& key, const QByteArray& value) const
{
    const Field* field = fields::named(table_, key);
    if (!field)
        return QString::fromUtf8(value);
    switch (field->codec) {
    case Codec::Rows:
        for (const Binding& binding : bindings_) {
            // Only rows of the table get a caption here; an identifier from the file's added rows
            // falls through and shows as plain text.
            const std::optional<int> row = field->rows->rowOf(value);
            if (binding.field == field && row && !value.isEmpty())
                return QStringLiteral("%1 (%2)").arg(binding.rows->itemText(*row), QString::fromUtf8(value));
        }
        break;
    case Codec::Flag:
        return fields::ticked(*field, value) ? text::pick(QStringLiteral("zaznaczone"), QStringLiteral("ticked"))
                                             : text::pick(QStringLiteral("niezaznaczone"), QStringLiteral("not ticked"));
    case Codec::Text:
    case Codec::Signed:
        break;
    }
    return value.isEmpty() ? text::pick(QStringLiteral("(puste)"), QStringLiteral("(empty)")) : QString::fromUtf8(value);
}

// Reads the controls without checking the number's form, which is left to values(). Row -1 gives
// the kept identifier, or noRow when nothing was kept. With 4 table rows, row 5 gives
// addedRows[1].
QByteArray FieldBinder::valueOf(const Binding& binding) const
{
    const Field& field = *binding.field;
    switch (field.codec) {
    case Codec::Text:
        return binding.text->text().toUtf8();
    case Codec::Rows: {
        const int row = binding.rows->currentIndex();
        if (row >= field.rows->size())
            return binding.addedRows.value(row - field.rows->size());
        if (row >= 0)
            return field.rows->idAt(row);
        return kept_.value(field.key, field.noRow);
    }
    case Codec::Flag:
        return binding.flag->isChecked() ? "true" : "false";
    case Codec::Signed: {
        const QByteArray digits = binding.text->text().toUtf8();
        if (binding.rows->currentIndex() != 1)
            return digits;
        // A stored "--5" shows as the sign "-" and the digits "-5". Left as it was, it goes back
        // unchanged; any other second minus is refused.
        if (digits.startsWith('-') && stored_.value(field.key) != '-' + digits) {
            throw UsageError(text::pick(QStringLiteral("Pole \"%1\": przy znaku \"-\" wpisz samą liczbę, bez "
                                                       "drugiego minusa."),
                                        QStringLiteral("Field \"%1\": with the sign \"-\" type the number alone, "
                                                       "without a second minus."))
                                 .arg(labelOf(binding)));
        }
        return '-' + digits;
    }
    }
    return {};
}

QString FieldBinder::labelOf(const Binding& binding) const
{
    QString caption;
    for (QWidget* control : binding.widgets()) {
        // Labels are searched in the whole window, as a label need not share its control's parent.
        // A form layout's label replaces one found by buddy, and the next control is tried only
        // while the caption is empty.
        QWidget* page = control->window();
        for (QLabel* label : page->findChildren<QLabel*>()) {
            if (label->buddy() == control)
                caption = label->text();
        }
        for (QFormLayout* form : page->findChildren<QFormLayout*>()) {
            if (auto* label = qobject_cast<QLabel*>(form->labelForField(control)))
                caption = label->text();
        }
        if (!caption.isEmpty())
            break;
    }
    caption = keyboard::withoutMnemonic(caption).trimmed();
    if (caption.endsWith(':'))
        caption.chop(1);
    return caption.isEmpty() ? binding.field->key : caption;
}

QString FieldBinder::caption(const QString& key) const
{
    for (const Binding& binding : bindings_) {
        if (binding.field->key == key)
            return labelOf(binding);
    }
    return {};
}

FieldValues FieldBinder::values() const
{
    FieldValues out;
    for (const Binding& binding : bindings_) {
        const Field& field = *binding.field;
        if (absent_.contains(field.key))
            continue;
        // Only a value that differs from the stored one is checked, so an odd number already in
        // the file does not block saving the other fields. The first failing field ends the call
        // with its exception.
        const QByteArray value = valueOf(binding);
        if (!stored_.contains(field.key) || value != stored_.value(field.key))
            fields::checkForm(field, value, labelOf(binding));
        out.append({field.key, value});
    }
    return out;
}

// Unlike values(), this neither checks the form nor leaves out a field the file lacks.
QByteArray FieldBinder::value(const QString& key) const
{
    for (const Binding& binding : bindings_) {
        if (binding.field->key == key)
            return valueOf(binding);
    }
    fields::find(table_, key);
    return {};
}

void FieldBinder::clear()
{
    kept_.clear();
    absent_.clear();
    stored_.clear();
    // Rows and sign selectors both go to -1. The file's rows are dropped too, so that a later
    // showValue() does not offer them. Enabled states stay as they are, and the emptied page
    // becomes the new snapshot.
    for (Binding& binding : bindings_) {
        if (binding.text)
            binding.text->clear();
        if (binding.field->codec == Codec::Rows) {
            binding.fileRows.clear();
            setAddedRows(binding, {}, {});
        }
        if (binding.rows)
            binding.rows->setCurrentIndex(-1);
        if (binding.flag)
            binding.flag->setChecked(false);
    }
    keepShown();
}
