/*
 * Finds the line of each table field in a document and judges the values meant for those lines.
 * locate() turns a table and a layout into one number per field, in table order, with -1 for an
 * optional field that is absent. For values, checkTyped() builds on checkSafe(), which ends in
 * checkForm() and inForm(), while formWords() and allowed() supply the wording of refusals.
 * Nothing is kept between calls; what does not fit is refused by an exception.
 */
#include "core/editors/FieldTable.h"

#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/document/LineDocument.h"
#include "core/document/LineGrammar.h"

#include <limits>

namespace fields {
namespace {

QString visible(const QByteArray& text)
{
    // A marker's indentation would be invisible in a message, so its tabs are spelled out.
    return QString::fromUtf8(text).replace('\t', QStringLiteral("\\t"));
}

[[noreturn]] void missingLine(const LineDocument& doc, const QString& what)
{
    throw KeldorianError(text::pick(QStringLiteral("%1: brak wiersza %2. Plik nie został wczytany."),
                                    QStringLiteral("%1: there is no line %2. The file was not loaded."))
                             .arg(doc.shownName(), what));
}

} // namespace

int onlyLineHolding(const LineDocument& doc, QByteArrayView tag, int first, int last)
{
    int found = -1;
    for (int i = first; i <= last; ++i) {
        if (!linegrammar::holdsTag(doc.lineView(i), tag))
            continue;
        if (found >= 0)
            return -1;
        found = i;
    }
    return found;
}

namespace {

// The line up to last that closes the element line `open` opens, or -1 when that line opens
// none (it is self-closing or closes on the same line) or nothing closes it.
int closingLine(const LineDocument& doc, int open, int last)
{
    const QByteArrayView line = doc.lineView(open).trimmed();
    if (!line.startsWith('<') || line.startsWith("</"))
        return -1;
    qsizetype nameEnd = 1;
    while (nameEnd < line.size() && !QByteArrayView("> /\t").contains(line[nameEnd]))
        ++nameEnd;
    const qsizetype headEnd = line.indexOf('>');
    // The head must have a name and a ">" that ends the trimmed line. "<KnownSpells>" has its ">"
    // at 12 and a size of 13, so it passes; "<a>1</a>" has text after its head and is refused.
    if (nameEnd == 1 || headEnd < 0 || linegrammar::selfClosing(line, headEnd) || headEnd + 1 < line.size())
        return -1;
    const QByteArrayView name = line.sliced(1, nameEnd - 1);
    for (int i = open + 1; i <= last; ++i) {
        const QByteArrayView closing = doc.lineView(i).trimmed();
        // The character after the name must end it, so "</KnownSpellsX>" does not close
        // "<KnownSpells>". The size test comes before the index that needs it.
        if (closing.startsWith("</") && closing.sliced(2).startsWith(name) && closing.size() > name.size() + 2
            && QByteArrayView("> \t").contains(closing[name.size() + 2]))
            return i;
    }
    return -1;
}

int firstLineEqualTo(const LineDocument& doc, const QByteArray& text, int first, int last)
{
    // The whole line has to match, indentation included; unlike closingLine(), nothing is trimmed.
    for (int i = first; i <= last; ++i) {
        if (doc.lineView(i) == text)
            return i;
    }
    return -1;
}

} // namespace

const Field* named(const FieldTable& table, const QString& key)
{
    // Iterating by reference makes the result point into table itself. EditedFile::lineOf()
    // subtracts addresses to get the field's index, so a copy must not be returned here.
    for (const Field& field : table) {
        if (field.key == key)
            return &field;
    }
    return nullptr;
}

const Field& find(const FieldTable& table, const QString& key)
{
    if (const Field* field = named(table, key))
        return *field;
    // The window binds only keys of the table: an unknown one comes from the command line.
    throw UsageError(QStringLiteral("Unknown key \"%1\"; keys: %2.").arg(key, keys(table).join(QStringLiteral(", "))));
}

QStringList keys(const FieldTable& table)
{
    QStringList out;
    for (const Field& field : table)
        out << field.key;
    return out;
}

QList<int> locate(const LineDocument& doc, const FieldTable& table, const Layout& layout)
{
    const int first = qMax(layout.first, 0);
    // A negative last means the end of the document and a larger one is cut to it: in 100 lines
    // both -1 and 250 give 99.
    const int last = layout.last < 0 ? doc.count() - 1 : qMin(layout.last, doc.count() - 1);
    QList<int> lines;
    lines.reserve(table.size());
    for (const Field& field : table) {
        int line = -1;
        // Where a line that does not hold the tag is looked for.
        int searchFirst = first;
        int searchLast = last;
        switch (field.place.rule) {
        case Place::Rule::Anchor: {
            const int base = layout.anchors.value(field.place.anchor, -1);
            // Being optional covers a missing anchor or marker. Once that is found, the field's
            // line must be there too, or the file is refused.
            if (base < 0 && field.optional) {
                // An absent field still takes its place in the list, since callers match lines to
                // fields by index.
                lines << -1;
                continue;
            }
            // A required field whose anchor is missing is not refused yet: without
            // inAnchorElement, the search further down may still find its tag.
            line = base < 0 ? -1 : base + field.place.offset;
            if (field.place.inAnchorElement) {
                // Never a line of another element that holds the same tag: nothing when the
                // anchor line opens no element.
                searchFirst = base + 1;
                searchLast = base < 0 ? -1 : closingLine(doc, base, last) - 1;
            }
            break;
        }
        case Place::Rule::Prefix: {
            const int found = doc.findLine(field.place.text, first);
            // findLine() is given a start but no end, so a hit beyond the layout's last line
            // counts as missing.
            if (found < 0 || found > last) {
                if (field.optional) {
                    lines << -1;
                    continue;
                }
                missingLine(doc, text::pick(QStringLiteral("zaczynającego się od \"%1\""),
                                            QStringLiteral("beginning with \"%1\""))
                                     .arg(visible(field.place.text)));
            }
            // The line with the prefix is the field's own; the offset plays no part in this rule.
            line = found;
            break;
        }
        case Place::Rule::After: {
            const int found = firstLineEqualTo(doc, field.place.text, first, last);
            if (found < 0) {
                if (field.optional) {
                    lines << -1;
                    continue;
                }
                missingLine(doc, QStringLiteral("\"%1\"").arg(visible(field.place.text)));
            }
            line = found + field.place.offset;
            break;
        }
        }
        // A line that does not hold the tag is found by the file's own structure, or refused.
        const bool inside = field.place.inAnchorElement ? line >= searchFirst && line <= searchLast
                                                        : line >= 0 && line < doc.count();
        // The range is tested before the line is read, as an offset may lead past the end and a
        // missing anchor leaves -1.
        if (!inside || !linegrammar::holdsTag(doc.lineView(line), field.tag)) {
            const int only = searchLast < searchFirst ? -1 : onlyLineHolding(doc, field.tag, searchFirst, searchLast);
            if (only < 0)
                doc.failAt(line, QStringLiteral("<%1>").arg(QString::fromUtf8(field.tag)));
            line = only;
        }
        // Holding the tag is not enough: a value must be readable from the line, or later reads
        // and edits would have nothing to work on.
        if (!linegrammar::value(doc.lineView(line)))
            doc.failAt(line, QStringLiteral("<%1>…</%1>").arg(QString::fromUtf8(field.tag)));
        // An optional field on a line an earlier field holds is that field under another name.
        if (field.optional && lines.contains(line))
            line = -1;
        lines << line;
    }
    return lines;
}

// Takes digits alone: "-5", " 5" and an empty text give nothing, while "007" gives 7. Leading
// zeros count towards the length limit.
std::optional<int> wholeNumber(QByteArrayView text)
{
    // Nine digits stay well inside an int.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    int number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return number;
}

namespace {

// A control character (a tab aside), or bytes that are no UTF-8 text (or stand for some
// that were not: U+FFFD), that a game file must not take.
bool holdsForeignBytes(const QByteArray& value)
{
    if (!QByteArrayView(value).isValidUtf8() || value.contains("\xEF\xBF\xBD"))
        return true;
    // The text is valid UTF-8 by now, so the byte after 0xC2 is at least 0x80 and one comparison
    // with 0xA0 is enough. C2 85 (U+0085) is refused, C2 A0 (a no-break space) passes.
    for (qsizetype i = 0; i < value.size(); ++i) {
        const auto byte = static_cast<unsigned char>(value[i]);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F)
            return true;
        // C1 controls: U+0080 to U+009F
        if (byte == 0xC2 && i + 1 < value.size() && static_cast<unsigned char>(value[i + 1]) < 0xA0)
            return true;
    }
    return false;
}

// The largest number the game's files hold in a whole-number field (a signed 32-bit value).
constexpr qint64 largestWhole = 2147483647;

bool wholeDigits(QByteArrayView text, qint64 upTo)
{
    if (text.isEmpty())
        return false;
    qint64 number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
        // Tested after each digit, so a long run of digits ends as soon as it passes the limit.
        // With 2147483647 as the limit, "2147483648" fails at its last digit; leading zeros do no
        // harm.
        if (number > upTo)
            return false;
    }
    return true;
}

bool decimal(QByteArrayView text)
{
    // The sign is dropped before the rest is judged, so it does not count towards the length limit
    // below.
    if (text.startsWith('-'))
        text = text.sliced(1);
    const qsizetype point = text.indexOf('.');
    if (point < 0)
        return wholeDigits(text, largestWhole);
    // Digits on both sides of the point, as the game's own files write them.
    return text.size() <= 24 && wholeDigits(text.first(point), largestWhole)
           && wholeDigits(text.sliced(point + 1), std::numeric_limits<qint64>::max() / 10);
}

// A number form in Polish and in English: help texts speak English, a page's message the
// interface language. Nothing for a field that is no number.
std::optional<QPair<QString, QString>> formWords(const Field& field)
{
    const auto words = [](const QString& polish, const QString& english) { return QPair{polish, english}; };
    // Looked at before form, in the same order as inForm(), so that the words describe the rule
    // that refused the value.
    if (field.wholeUpTo >= 0) {
        return words(QStringLiteral("liczbę całkowitą od 0 do %1").arg(field.wholeUpTo),
                     QStringLiteral("a whole number from 0 to %1").arg(field.wholeUpTo));
    }
    switch (field.form) {
    case NumberForm::Whole:
        return words(QStringLiteral("liczbę całkowitą (same cyfry)"), QStringLiteral("a whole number (digits alone)"));
    case NumberForm::SignedWhole:
        return words(QStringLiteral("liczbę całkowitą (ujemną z \"-\" przed cyframi)"),
                     QStringLiteral("a signed whole number (\"-\" before the digits when negative)"));
    case NumberForm::Decimal:
        return words(QStringLiteral("liczbę (z kropką przed częścią ułamkową, np. 1.5)"),
                     QStringLiteral("a number (a \".\" before its fraction, as in 1.5)"));
    case NumberForm::None:
        break;
    }
    return std::nullopt;
}

} // namespace

bool inForm(const Field& field, QByteArrayView value)
{
    // A limit of zero or more takes the place of form altogether, so such a field takes no sign
    // and no fraction. A negative one means the field has no limit of its own.
    if (field.wholeUpTo >= 0)
        return wholeDigits(value, field.wholeUpTo);
    switch (field.form) {
    case NumberForm::None:
        return true;
    case NumberForm::Whole:
        return wholeDigits(value, largestWhole);
    case NumberForm::SignedWhole:
        // "-7" is judged as "7"; a lone "-" leaves an empty text, which is refused.
        return wholeDigits(value.startsWith('-') ? value.sliced(1) : value, largestWhole);
    case NumberForm::Decimal:
        return decimal(value);
    }
    return true;
}

void checkForm(const Field& field, const QByteArray& value, const QString& shown)
{
    if (inForm(field, value))
        return;
    const auto words = formWords(field);
    const QString form = words ? text::pick(words->first, words->second) : allowed(field);
    throw UsageError(text::pick(QStringLiteral("Pole \"%1\": wpisz %2, nie \"%3\"."),
                                QStringLiteral("Field \"%1\": %2 is needed, not \"%3\"."))
                         .arg(shown.isEmpty() ? field.key : shown, form, QString::fromUtf8(value)));
}

void checkSafe(const Field& field, const QByteArray& value)
{
    // Line breaks are control characters too. They are left to the next test, whose message names
    // them, so a value with a line break is still refused.
    if (holdsForeignBytes(value) && !value.contains('\n') && !value.contains('\r')) {
        throw UsageError(text::pick(QStringLiteral("Pole \"%1\": wartość nie może zawierać znaków sterujących ani "
                                                   "bajtów, które nie są tekstem UTF-8."),
                                    QStringLiteral("Field \"%1\": a value may not hold a control character or "
                                                   "bytes that are not UTF-8 text."))
                             .arg(field.key));
    }
    // "<" and "&" would be read as markup in the file, and a line break would split the line and
    // put the recorded line numbers of later fields out of step.
    if (value.contains('<') || value.contains('&') || value.contains('\n') || value.contains('\r')) {
        throw UsageError(text::pick(QStringLiteral("Pole \"%1\": wartość nie może zawierać \"<\", \"&\" "
                                                   "ani końca wiersza."),
                                    QStringLiteral("Field \"%1\": a value may not hold \"<\", \"&\" or a "
                                                   "line break."))
                             .arg(field.key));
    }
    checkForm(field, value);
}

void checkTyped(const Field& field, const QByteArray& value)
{
    checkSafe(field, value);
    // A field with moreRowsFrom passes with any non-empty value, because the table alone does not
    // know the rows a file adds; EditedFile::checkMoreRows() settles that. A flag must be in lower
    // case here, and the other codecs need no more than checkSafe() has tested.
    const bool fits = field.codec == Codec::Rows
                          ? field.rows->rowOf(value).has_value() || (field.blankAllowed && value.isEmpty())
                                || (field.moreRowsFrom && !value.isEmpty())
                    : field.codec == Codec::Flag ? value == "true" || value == "false"
                                                 : true;
    if (!fits)
        throw UsageError(QStringLiteral("%1 must be %2.").arg(field.key, allowed(field)));
}

QString allowed(const Field& field)
{
    // A number form comes before the codec. A text field without one ends in an empty string, as
    // there is nothing to list.
    if (const auto words = formWords(field))
        return words->second;
    switch (field.codec) {
    case Codec::Rows:
        if (field.moreRowsFrom) {
            return QStringLiteral("one of: %1, or %2")
                .arg(field.rows->ids().join(QStringLiteral(", ")), QString::fromLatin1(field.moreRowsFrom));
        }
        return QString::fromLatin1(field.blankAllowed ? "one of: %1, or empty" : "one of: %1")
            .arg(field.rows->ids().join(QStringLiteral(", ")));
    case Codec::Flag:
        return QStringLiteral("true or false");
    case Codec::Text:
    case Codec::Signed:
        break;
    }
    return {};
}

bool ticked(const Field& field, QByteArrayView stored)
{
    // With anyCase a stored "True" counts as ticked; without it, only the exact "true" does. Other
    // text reads as not ticked.
    return field.anyCase ? QByteArrayView("true").compare(stored, Qt::CaseInsensitive) == 0 : stored == "true";
}

QByteArray written(const Field& field, const QByteArray& value, const std::optional<QByteArray>& stored)
{
    if (field.codec != Codec::Flag || !field.anyCase || !stored || (value != "true" && value != "false"))
        return value;
    // With "True" stored, a given "true" returns "True", so EditedFile::edit() sees no change and
    // the file keeps its spelling. A given "false" differs and is written as it is.
    const bool sameCase = QByteArrayView(value).compare(*stored, Qt::CaseInsensitive) == 0;
    return sameCase ? *stored : value;
}

QPair<QByteArray, QByteArray> splitListEntry(const QByteArray& entry)
{
    // Splits at the first colon: "A:B:C" gives "A" and "B:C". Without a colon the second part is
    // empty, so "A" and "A:" come out alike.
    const qsizetype colon = entry.indexOf(':');
    if (colon < 0)
        return {entry, QByteArray()};
    return {entry.left(colon), entry.mid(colon + 1)};
}

} // namespace fields
