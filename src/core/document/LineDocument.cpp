#include "core/document/LineDocument.h"

#include "core/Error.h"
#include "core/app/Text.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

} // namespace

LineDocument LineDocument::fromBytes(const QByteArray& bytes, const QString& origin)
{
    LineDocument doc;
    doc.origin_ = origin;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        doc.lines_.append(bytes.mid(start, i - start));
        if (c == '\r' && i + 1 < size && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        doc.lines_.append(bytes.mid(start));
    else
        doc.finalBreak_ = !doc.lines_.isEmpty();
    return doc;
}

LineDocument LineDocument::load(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        throw KeldorianError(text::pick(
            QStringLiteral("Nie można otworzyć pliku \"%1\": %2"),
            QStringLiteral("Cannot open file \"%1\": %2"))
                .arg(shown(path), path.isEmpty() ? text::pick("nie wybrano pliku", "no file selected")
                                                 : file.errorString()));
    }
    return fromBytes(file.readAll(), path);
}

QByteArray LineDocument::toBytes() const
{
    QByteArray out = lines_.join("\r\n");
    if (finalBreak_)
        out += "\r\n";
    return out;
}

void LineDocument::save(const QString& path) const
{
    QSaveFile file(path);
    const auto failed = [&] {
        return KeldorianError(text::pick(QStringLiteral("Nie można zapisać pliku \"%1\": %2"),
                                         QStringLiteral("Cannot create file \"%1\": %2"))
                                  .arg(shown(path), file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly))
        throw failed();
    const QByteArray bytes = toBytes();
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw failed();
}

QByteArray LineDocument::line(int i) const
{
    return i >= 0 && i < count() ? lines_[i] : QByteArray();
}

void LineDocument::setLine(int i, const QByteArray& text)
{
    if (lines_.isEmpty() && i == 0)
        lines_.append(text);
    else if (i >= 0 && i < count())
        lines_[i] = text;
}

void LineDocument::insertLine(int i, const QByteArray& text)
{
    insertLines(i, {text});
}

void LineDocument::insertLines(int i, const QList<QByteArray>& lines)
{
    if (i < 0 || i > count() || lines.isEmpty())
        return;
    if (i == count() && !lines_.isEmpty())
        finalBreak_ = true;
    for (qsizetype k = 0; k < lines.size(); ++k)
        lines_.insert(i + k, lines[k]);
}

void LineDocument::removeLine(int i)
{
    if (i < 0 || i >= count())
        return;
    lines_.removeAt(i);
    // The line before the removed last one keeps its line break.
    if (i == count() && !lines_.isEmpty())
        finalBreak_ = true;
    if (lines_.isEmpty())
        finalBreak_ = false;
}

void LineDocument::clear()
{
    lines_.clear();
    finalBreak_ = false;
}

void LineDocument::failAt(int n, const QString& expected) const
{
    const QString where = origin_.isEmpty() ? text::pick("dokument", "document") : shown(origin_);
    if (n < 0 || n >= count()) {
        throw KeldorianError(text::pick(QStringLiteral("%1: brak wiersza %2 (plik ma %3 wierszy); oczekiwano: %4"),
                                        QStringLiteral("%1: there is no line %2 (the file has %3 lines); expected: %4"))
                                 .arg(where).arg(n + 1).arg(count()).arg(expected));
    }
    throw KeldorianError(text::pick(QStringLiteral("%1, wiersz %2: oczekiwano %3, a jest: %4"),
                                    QStringLiteral("%1, line %2: expected %3, found: %4"))
                             .arg(where).arg(n + 1).arg(expected, QString::fromUtf8(line(n).trimmed())));
}

QByteArray LineDocument::readValue(int n) const
{
    const QByteArray text = line(n);
    const qsizetype open = text.indexOf('>');
    const qsizetype close = open < 0 ? -1 : text.indexOf('<', open + 1);
    if (n < 0 || n >= count() || close < 0)
        failAt(n, text::pick("wartości między \">\" a \"<\"", "a value between \">\" and \"<\""));
    return text.mid(open + 1, close - open - 1);
}

void LineDocument::replaceValue(int n, const QByteArray& value)
{
    const QByteArray text = line(n);
    const qsizetype headEnd = text.indexOf('>') + 1;
    const qsizetype tail = headEnd > 0 ? text.indexOf("</", headEnd) : -1;
    if (n < 0 || n >= count() || tail < 0)
        failAt(n, text::pick("wartości między \">\" a \"</\"", "a value between \">\" and \"</\""));
    const bool wasLast = n == count() - 1;
    lines_[n] = text.left(headEnd) + value + text.mid(tail);
    // A rewritten last line is followed by a line break, as after delete and insert.
    if (wasLast)
        finalBreak_ = true;
}

int LineDocument::findLine(const QByteArray& prefix, int from) const
{
    for (int i = qMax(from, 0); i < count(); ++i) {
        if (lines_[i].startsWith(prefix))
            return i;
    }
    return -1;
}
