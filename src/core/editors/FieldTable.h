#pragma once

#include "core/editors/ValueTable.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class LineDocument;

// How a field's stored text is shown in its controls and written back.
enum class Codec {
    Text,   // written exactly as typed
    Rows,   // one identifier of a value table, shown as its row
    Flag,   // "true" when ticked, "false" when not
    Signed, // a sign row ("+" or "-") and the digits after it
};

// What a number field's text must be for the game to read it.
enum class NumberForm {
    None,        // not a number field
    Whole,       // decimal digits alone: 0, 1500
    SignedWhole, // a whole number with "-" before it when negative: -2, 3
    Decimal,     // digits with one "." between them, "-" before when negative: 1.5, -0.25, 3
};

// Where a field's line lies in its file.
struct Place {
    enum class Rule {
        Anchor, // a fixed distance from one of the layout's anchor lines (anchor 0 is line 0)
        Prefix, // the first searched line that begins with text
        After,  // a fixed distance after the first searched line whose whole text is text
    };
    Rule rule = Rule::Anchor;
    int anchor = 0;
    int offset = 0;
    QByteArray text;
    // Anchor: the anchor line opens an element that holds the field, and a line that does
    // not hold the tag is looked for inside that element alone.
    bool inAnchorElement = false;
};

inline Place atLine(int line) { return {Place::Rule::Anchor, 0, line, {}}; }
inline Place fromAnchor(int anchor, int offset) { return {Place::Rule::Anchor, anchor, offset, {}}; }
inline Place insideAnchor(int anchor, int offset) { return {Place::Rule::Anchor, anchor, offset, {}, true}; }
inline Place withPrefix(const char* prefix) { return {Place::Rule::Prefix, 0, 0, prefix}; }
inline Place afterLine(const char* wholeLine, int offset = 1) { return {Place::Rule::After, 0, offset, wholeLine}; }

// One editable field of a kind of game file: the only place its key, tag, line and codec are
// written down. Pages bind controls to the key; the command line and the tests walk the table.
struct Field {
    QString key;        // as scripts name it: "price", "element-1"
    QByteArray tag;     // the element its line must hold
    Place place;
    Codec codec = Codec::Text;
    const ValueTable* rows = nullptr; // Rows
    QByteArray noRow;   // Rows: written when no row is chosen and no stored value is kept
    bool optional = false; // a file may lack it: shown disabled and never written
    int wholeUpTo = -1;    // 0 or more: the value is a whole number from 0 to this (a chance in percent)
    bool blankAllowed = false; // Rows: the empty value (no row) may be set as well
    NumberForm form = NumberForm::None;
    // Flag: "true" in any letter case reads as ticked, and a value that says what the file
    // says keeps the file's own spelling.
    bool anyCase = false;
    // Rows: what else a loaded file may offer besides the table's rows (EditedFile::moreRows),
    // for help texts ("a class of ..."); null when it offers nothing.
    const char* moreRowsFrom = nullptr;
};

// Makers for the rows of a field table.
inline Field textField(const char* key, const char* tag, Place place)
{
    return {QString::fromLatin1(key), tag, std::move(place), Codec::Text, nullptr, {}, false};
}
inline Field rowsField(const char* key, const char* tag, Place place, const ValueTable& rows, const char* noRow = "")
{
    return {QString::fromLatin1(key), tag, std::move(place), Codec::Rows, &rows, noRow, false};
}
inline Field flagField(const char* key, const char* tag, Place place)
{
    return {QString::fromLatin1(key), tag, std::move(place), Codec::Flag, nullptr, {}, false};
}
inline Field anyCaseFlagField(const char* key, const char* tag, Place place)
{
    Field field = flagField(key, tag, std::move(place));
    field.anyCase = true;
    return field;
}
// A number of the game's own, written as typed.
inline Field numberField(const char* key, const char* tag, Place place, NumberForm form = NumberForm::Whole)
{
    Field field = textField(key, tag, std::move(place));
    field.form = form;
    return field;
}
inline Field signedField(const char* key, const char* tag, Place place)
{
    Field field{QString::fromLatin1(key), tag, std::move(place), Codec::Signed, nullptr, {}, false};
    field.form = NumberForm::SignedWhole;
    return field;
}
// A chance in percent: a whole number from 0 to 100, written as typed.
inline Field percentField(const char* key, const char* tag, Place place)
{
    Field field = numberField(key, tag, std::move(place));
    field.wholeUpTo = 100;
    return field;
}
// Rows that may also be left empty, such as a hero without a specialization.
inline Field blankOrRowsField(const char* key, const char* tag, Place place, const ValueTable& rows)
{
    Field field = rowsField(key, tag, std::move(place), rows);
    field.blankAllowed = true;
    return field;
}
// Rows to which a loaded file adds rows of its own, such as the classes of the class table.
inline Field moreRowsField(Field field, const char* from)
{
    field.moreRowsFrom = from;
    return field;
}
inline Field optionalField(Field field)
{
    field.optional = true;
    return field;
}

using FieldTable = QList<Field>;
using FieldValues = QList<QPair<QString, QByteArray>>;
// Lists by key, each entry as the list's add action takes it ("SPELL:MASTERY").
using FieldLists = QList<QPair<QString, QList<QByteArray>>>;

// What a kind knows of one loaded file's structure: its anchor lines and the lines a search
// or a look-up by tag may cover.
struct Layout {
    QList<int> anchors{0};
    int first = 1; // searches never look at line 0
    int last = -1; // inclusive; -1 is the document's last line
};

namespace fields {

// The field of table named key; throws UsageError listing the table's keys.
const Field& find(const FieldTable& table, const QString& key);
// The field of table named key, or null.
const Field* named(const FieldTable& table, const QString& key);
QStringList keys(const FieldTable& table);

// The one line of [first, last] that holds tag, or -1 when there is none or more than one.
int onlyLineHolding(const LineDocument& doc, QByteArrayView tag, int first, int last);

// The line of every field of table in doc, found once: by its place, checked for its tag,
// else by the single line of the layout's range that holds the tag. -1 marks an optional
// field the file lacks. Throws KeldorianError naming the file, the line and the tag.
QList<int> locate(const LineDocument& doc, const FieldTable& table, const Layout& layout);

// The whole number text stands for: decimal digits alone, no sign or blanks. Nothing otherwise.
std::optional<int> wholeNumber(QByteArrayView text);

// Whether value is in the field's number form and range; any value fits a field of no form.
bool inForm(const Field& field, QByteArrayView value);
// Throws UsageError naming the field and its form when value is not in it; shown names the
// field in the message (its key by default, a page passes its label).
void checkForm(const Field& field, const QByteArray& value, const QString& shown = {});

// Throws UsageError naming the field when value would break the file (a "<", "&" or line break)
// or is not in the field's number form and range.
void checkSafe(const Field& field, const QByteArray& value);
// Throws UsageError when value is not one a script may set: a row's identifier, "true" or
// "false"; text and signed numbers take any safe value, and so do rows a file adds to, whose
// edit checks the file's own.
void checkTyped(const Field& field, const QByteArray& value);

// Whether a flag field's stored text reads as ticked.
bool ticked(const Field& field, QByteArrayView stored);
// What a field writes for value over the stored text: a flag that reads any case keeps the
// stored spelling when value says the same; everything else writes value.
QByteArray written(const Field& field, const QByteArray& value, const std::optional<QByteArray>& stored);
// What a value may be, for help texts: "one of: A, B", "true or false", "a whole number",
// "a whole number from 0 to 100", or empty.
QString allowed(const Field& field);

// A list entry as FieldLists hold it, split into its identifier and its mastery ("SPELL:MASTERY");
// an entry without a mastery gives an empty one.
QPair<QByteArray, QByteArray> splitListEntry(const QByteArray& entry);

} // namespace fields
