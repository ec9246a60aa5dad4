/*
 * Turns the bytes of a text file into a string with plain "\n" line ends and back. Reading picks
 * the encoding from the leading mark and sets aside the first line end and the final break;
 * writing puts them back around the edited text. Until setText brings a different text, the
 * original bytes are returned as they were, so mixed line ends survive; after an edit they all
 * become the first kind.
 */
#include "core/document/GameText.h"

#include "core/base/Error.h"
#include "core/base/Text.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QtEndian>

namespace {

constexpr char utf16Mark[] = "\xFF\xFE";
constexpr char utf8Mark[] = "\xEF\xBB\xBF";

KeldorianError notText(const QString& name, const QString& why)
{
    return KeldorianError(text::pick(QStringLiteral("Plik tekstowy \"%1\" nie jest tekstem gry: %2."),
                                     QStringLiteral("The text file \"%1\" is not a game text: %2."))
                              .arg(name, why));
}

} // namespace

GameText GameText::read(const QByteArray& bytes, const QString& name)
{
    if (bytes.size() > maxBytes) {
        throw notText(name, text::pick(QStringLiteral("ma więcej niż %1 MiB"), QStringLiteral("it is larger than %1 MiB"))
                                .arg(maxBytes / (1024 * 1024)));
    }
    GameText out;
    out.bytes_ = bytes;
    out.changed_ = false;
    QString whole;
    if (bytes.startsWith(QByteArrayView(utf16Mark, 2))) {
        out.encoding_ = Encoding::Utf16LittleEndian;
        const qsizetype units = (bytes.size() - 2) / 2;
        if ((bytes.size() - 2) % 2 != 0) {
            throw notText(name, text::pick(QStringLiteral("nieparzysta liczba bajtów UTF-16"),
                                           QStringLiteral("an odd number of UTF-16 bytes")));
        }
        whole.resize(units);
        const uchar* data = reinterpret_cast<const uchar*>(bytes.constData()) + 2;
        for (qsizetype i = 0; i < units; ++i)
            whole[i] = QChar(qFromLittleEndian<quint16>(data + 2 * i));
    } else {
        const bool marked = bytes.startsWith(QByteArrayView(utf8Mark, 3));
        out.encoding_ = marked ? Encoding::Utf8WithMark : Encoding::Utf8;
        // Stateless makes a sequence cut off at the end an error instead of being held back for a
        // next call.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        whole = decoder.decode(QByteArrayView(bytes).sliced(marked ? 3 : 0));
        if (decoder.hasError())
            throw notText(name, text::pick(QStringLiteral("bajty, które nie są UTF-8"), QStringLiteral("bytes that are not UTF-8")));
    }
    // The line end the file uses first is the one an edit writes.
    if (const qsizetype at = whole.indexOf(QRegularExpression(QStringLiteral("\r\n|\n|\r"))); at >= 0)
        out.lineEnd_ = whole.mid(at, whole.at(at) == '\r' && at + 1 < whole.size() && whole.at(at + 1) == '\n' ? 2 : 1);
    // "\r\n" must be tried first, or its "\n" would match alone and leave a "\r". Just one break
    // is taken: "a\r\n\r\n" gives the text "a\n" and the final break "\r\n".
    for (const QString& end : {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")}) {
        if (whole.endsWith(end)) {
            out.finalBreak_ = end;
            whole.chop(end.size());
            break;
        }
    }
    whole.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
    out.text_ = whole;
    return out;
}

void GameText::setText(const QString& text)
{
    // Setting the same text again keeps the bytes as read. A new text starts out changed, having
    // none.
    if (!changed_ && text == text_)
        return;
    text_ = text;
    changed_ = true;
}

QByteArray GameText::bytes() const
{
    if (!changed_)
        return bytes_;
    QString whole = text_;
    // The text may arrive with "\r\n"; without this step "a\r\nb" would be written as "a\r\r\nb".
    whole.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
    if (lineEnd_ != QLatin1String("\n"))
        whole.replace('\n', lineEnd_);
    whole += finalBreak_;
    switch (encoding_) {
    case Encoding::Utf8:
        return whole.toUtf8();
    case Encoding::Utf8WithMark:
        return QByteArray(utf8Mark, 3) + whole.toUtf8();
    case Encoding::Utf16LittleEndian:
        break;
    }
    // Two bytes of mark, then two per UTF-16 unit: "ab" takes 6. The array starts uninitialized,
    // so the lines below must fill every byte.
    QByteArray out(2 + 2 * whole.size(), Qt::Uninitialized);
    out[0] = utf16Mark[0];
    out[1] = utf16Mark[1];
    uchar* data = reinterpret_cast<uchar*>(out.data()) + 2;
    for (qsizetype i = 0; i < whole.size(); ++i)
        qToLittleEndian<quint16>(whole.at(i).unicode(), data + 2 * i);
    return out;
}
