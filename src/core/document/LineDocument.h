#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A text file as a list of byte lines, never converted: CR LF, LF and a lone CR
// each end a line, and saving joins the lines with CR LF. Lines not rewritten
// come back byte for byte, a byte-order mark included.
class LineDocument {
public:
    LineDocument() = default;

    static LineDocument fromBytes(const QByteArray& bytes, const QString& origin = {});
    // Reads the whole file once; throws KeldorianError when it cannot be read.
    static LineDocument load(const QString& path);

    QByteArray toBytes() const;
    // Writes through a temporary file and a rename, so a failure leaves the
    // old file as it was. Throws KeldorianError.
    void save(const QString& path) const;

    int count() const { return static_cast<int>(lines_.size()); }
    bool isEmpty() const { return lines_.isEmpty(); }
    bool endsWithLineBreak() const { return finalBreak_; }
    // Where the lines came from, for messages.
    const QString& origin() const { return origin_; }

    // A line past the end reads as the empty line.
    QByteArray line(int i) const;
    // No effect past the end; on an empty document line 0 becomes the only line.
    void setLine(int i, const QByteArray& text);
    // Inserting at count() appends; the document then ends with a line break.
    void insertLine(int i, const QByteArray& text);
    void insertLines(int i, const QList<QByteArray>& lines);
    void removeLine(int i);
    void clear();

    // The text between the line's first ">" and the next "<".
    QByteArray readValue(int n) const;
    // Line n becomes its head (up to its first ">") + value + its tail (from its
    // first "</"). Throws, leaving the line as it was, when the markers are missing.
    void replaceValue(int n, const QByteArray& value);
    // The first line from `from` on that begins with prefix, or -1. Stops at the end.
    int findLine(const QByteArray& prefix, int from = 1) const;

    // Throws an error naming this document's file, line n (shown 1-based, as
    // editors number lines) and what the line was expected to hold.
    [[noreturn]] void failAt(int n, const QString& expected) const;
private:
    QList<QByteArray> lines_;
    bool finalBreak_ = false;
    QString origin_;
};
