#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

// A text file as a list of byte lines, never converted: CR LF, LF and a lone CR
// each end a line, and saving joins the lines with CR LF. Lines not rewritten
// come back byte for byte, a byte-order mark included.
//
// A loaded document keeps the file's bytes once and reads its lines in place;
// only rewritten and inserted lines hold bytes of their own. Copies share the
// bytes and the line table, so copying even a large document costs little.
class LineDocument {
public:
    LineDocument() = default;

    // Throws KeldorianError for more than maxFileSize bytes. shownName names the file in
    // messages when its origin does not (a file read from an archive).
    static LineDocument fromBytes(const QByteArray& bytes, const QString& origin = {}, const QString& shownName = {});
    // Reads the whole file once. Only a regular file of at most maxFileSize
    // bytes is read; throws KeldorianError for anything else or when it cannot be read.
    static LineDocument load(const QString& path);
    // The bytes load reads, under the same rules.
    static QByteArray readFile(const QString& path);
    // Larger than any game file; a larger file is refused before it is read.
    static constexpr qint64 maxFileSize = 64 * 1024 * 1024;

    QByteArray toBytes() const;
    // Hands the bytes a save writes to out, in order, in pieces as large as the
    // lines allow, without joining them into one buffer.
    void writeTo(const std::function<void(QByteArrayView)>& out) const;
    // Writes through a temporary file and a rename (a FileCommit of one file),
    // so a failure leaves the old file as it was. Throws KeldorianError.
    void save(const QString& path) const;

    int count() const { return ends_.isEmpty() ? 0 : ends_.last(); }
    bool isEmpty() const { return count() == 0; }
    bool endsWithLineBreak() const { return finalBreak_; }
    // Where the lines came from: the path the editors know the file by.
    const QString& origin() const { return origin_; }
    // The file as messages name it: the name given at the load (a file of a game's archive as
    // "ARCHIVE: MEMBER"), else the origin in the system's form.
    QString shownName() const;

    // A line past the end reads as the empty line.
    QByteArray line(int i) const;
    // The same without a copy; valid until the document changes.
    QByteArrayView lineView(int i) const;
    // No effect past the end; on an empty document line 0 becomes the only line.
    void setLine(int i, const QByteArray& text);
    // Inserting at count() appends; the document then ends with a line break.
    void insertLine(int i, const QByteArray& text);
    void insertLines(int i, const QList<QByteArray>& lines);
    void removeLine(int i);
    void clear();
    // The first line from `from` on that begins with prefix, or -1. Stops at the end.
    int findLine(const QByteArray& prefix, int from = 1) const;

    // Throws an error naming this document's file, line n (shown 1-based, as
    // editors number lines) and what the line was expected to hold.
    [[noreturn]] void failAt(int n, const QString& expected) const;

private:
    struct FileLines;
    // Consecutive lines: either lines of the loaded file, read in place, or
    // lines the document holds itself. An own run is never empty.
    struct Run {
        int first = 0; // file lines: index of the first in the file
        int size = 0;  // file lines: how many
        QList<QByteArray> own;
        bool ownsLines() const { return !own.isEmpty(); }
        int count() const { return ownsLines() ? static_cast<int>(own.size()) : size; }
    };

    // The run holding line i (0 <= i < count()) and the line's place in it.
    std::pair<int, int> locate(int i) const;
    // Splits the run holding line i so that a run starts at i; returns that
    // run's index (the number of runs when i is count()).
    int cutBefore(int i);
    // Joins neighbouring runs that continue each other and recounts.
    void tidy();

    std::shared_ptr<const FileLines> file_;
    QList<Run> runs_;
    QList<int> ends_; // ends_[r]: the number of lines up to the end of run r
    bool finalBreak_ = false;
    QString origin_;
    QString shownName_;
};
