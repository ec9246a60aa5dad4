#pragma once

#include <QByteArray>
#include <QString>

// One of the game's text files (a name, a description): UTF-16 little-endian with the mark
// FF FE, as the game reads them, or UTF-8 as mods keep some in their repositories (with or
// without its mark). Markup such as <br> and <color=...> is text like any other.
//
// A text is written back in the encoding it was read in, with its mark, its line ends and its
// final line break: a text not changed comes back byte for byte. A new text is UTF-16 LE with
// the mark.
class GameText {
public:
    enum class Encoding { Utf16LittleEndian, Utf8, Utf8WithMark };

    // Far larger than any name or description.
    static constexpr qsizetype maxBytes = 1024 * 1024;

    // A new text, written as the game expects.
    GameText() = default;
    // Throws KeldorianError naming the file (name) when bytes are more than maxBytes, or are
    // no text in their encoding (an odd count of UTF-16 bytes, bytes that are no UTF-8).
    static GameText read(const QByteArray& bytes, const QString& name);

    Encoding encoding() const { return encoding_; }
    // The text with "\n" for each line end and without its final line break.
    QString text() const { return text_; }
    // Takes text ("\n" between lines); the line ends and final break stay the file's own.
    void setText(const QString& text);
    QByteArray bytes() const;

private:
    Encoding encoding_ = Encoding::Utf16LittleEndian;
    QString text_;
    QString lineEnd_ = QStringLiteral("\r\n");
    QString finalBreak_; // the line end after the last line, if the file has one
    QByteArray bytes_;   // as read, until setText changes the text
    bool changed_ = true;
};
