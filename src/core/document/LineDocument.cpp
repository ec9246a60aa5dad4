#include "core/document/LineDocument.h"

#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/document/FileCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <vector>

// The loaded file's bytes and where its lines start. Shared by every copy of
// the document and never changed.
struct LineDocument::FileLines {
    QByteArray bytes;
    // Where each line starts, then the end of the bytes. Files are far below 4 GiB.
    std::vector<quint32> starts;
    bool endsWithBreak = false;

    int count() const { return static_cast<int>(starts.size()) - 1; }
    // Where the line's text ends, before its line break.
    qsizetype end(int k) const
    {
        const qsizetype next = starts[k + 1];
        if (k == count() - 1 && !endsWithBreak)
            return next;
        // A line holds no CR or LF, so a CR before a final LF belongs to the break.
        const bool crLf = bytes[next - 1] == '\n' && next - 2 >= qsizetype(starts[k]) && bytes[next - 2] == '\r';
        return next - (crLf ? 2 : 1);
    }
    QByteArrayView line(int k) const
    {
        return QByteArrayView(bytes).sliced(starts[k], end(k) - starts[k]);
    }
};

namespace {

KeldorianError cannotOpen(const QString& path, const QString& reason)
{
    return KeldorianError(text::pick(QStringLiteral("Nie można otworzyć pliku \"%1\": %2"),
                                     QStringLiteral("Cannot open file \"%1\": %2"))
                              .arg(QDir::toNativeSeparators(path), reason));
}

KeldorianError notAFile(const QString& path)
{
    return KeldorianError(text::pick(QStringLiteral("\"%1\" nie jest zwykłym plikiem (to folder, urządzenie lub potok); nie wczytano."),
                                     QStringLiteral("\"%1\" is not a regular file (it is a folder, a device or a pipe); not loaded."))
                              .arg(QDir::toNativeSeparators(path)));
}

KeldorianError tooLarge(const QString& path)
{
    const QString name = path.isEmpty() ? text::pick("dokument", "document") : QDir::toNativeSeparators(path);
    return KeldorianError(text::pick(QStringLiteral("Plik \"%1\" jest większy niż jakikolwiek plik gry (64 MB); nie wczytano."),
                                     QStringLiteral("File \"%1\" is larger than any game file (64 MB); not loaded."))
                              .arg(name));
}

// Reads an open regular file to its end, refusing it once it passes the limit
// (it may have grown since it was looked at).
// size is what the file said it holds: one byte more is asked for, so that a file that grew
// since is read to its end, within the limit.
QByteArray readLimited(QFile& file, const QString& path, qint64 size)
{
    QByteArray bytes(qMin(size, LineDocument::maxFileSize) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > LineDocument::maxFileSize)
                throw tooLarge(path);
            bytes.resize(qMin(filled + 65536, LineDocument::maxFileSize + 1));
        }
        const qint64 got = file.read(bytes.data() + filled, bytes.size() - filled);
        if (got < 0)
            throw cannotOpen(path, file.errorString());
        const bool shortRead = got < bytes.size() - filled; // a regular file's read is short only at its end
        filled += got;
        if (shortRead)
            break;
    }
    bytes.truncate(filled);
    return bytes;
}

} // namespace

LineDocument LineDocument::fromBytes(const QByteArray& bytes, const QString& origin, const QString& shownName)
{
    if (bytes.size() > maxFileSize)
        throw tooLarge(origin);
    LineDocument doc;
    doc.origin_ = origin;
    doc.shownName_ = shownName;
    if (bytes.isEmpty())
        return doc;

    auto file = std::make_shared<FileLines>();
    file->bytes = bytes;
    const char* const data = bytes.constData();
    const char* const end = data + bytes.size();
    // Room for lines of 16 bytes on average; game files have longer ones, and
    // the part never used takes no memory.
    file->starts.reserve(bytes.size() / 16 + 2);
    file->starts.push_back(0);
    const auto next = [end](const char* from, char c) {
        const void* found = std::memchr(from, c, end - from);
        return found ? static_cast<const char*>(found) : end;
    };
    const char* cr = next(data, '\r');
    const char* lf = next(data, '\n');
    while (cr != end || lf != end) {
        const char* after = (cr < lf ? cr : lf) + 1;
        if (lf != end && lf - cr == 1)
            after = lf + 1;
        file->starts.push_back(quint32(after - data));
        if (cr < after)
            cr = next(after, '\r');
        if (lf < after)
            lf = next(after, '\n');
    }
    const qsizetype size = bytes.size();
    file->endsWithBreak = file->starts.back() == quint32(size);
    if (!file->endsWithBreak)
        file->starts.push_back(quint32(size));

    doc.finalBreak_ = file->endsWithBreak;
    doc.runs_ = {Run{0, file->count(), {}}};
    doc.ends_ = {file->count()};
    doc.file_ = std::move(file);
    return doc;
}

LineDocument LineDocument::load(const QString& path)
{
    return fromBytes(readFile(path), path);
}

QByteArray LineDocument::readFile(const QString& path)
{
    if (path.isEmpty())
        throw cannotOpen(path, text::pick("nie wybrano pliku", "no file selected"));
    // Look before opening: opening a pipe blocks, and a device never ends.
    // What does not exist is left to the opening to explain.
    const QFileInfo info(path);
    if (!info.isFile() && info.exists())
        throw notAFile(path);

    const qint64 size = info.size(); // what it held when looked at; readLimited reads to its end
    if (size > maxFileSize)
        throw tooLarge(path);
    // Unbuffered: the bytes go straight into the document's, with no copy in between.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw cannotOpen(path, file.errorString());
    return readLimited(file, path, size);
}

void LineDocument::writeTo(const std::function<void(QByteArrayView)>& out) const
{
    static constexpr QByteArrayView crLf("\r\n");
    const int last = count() - 1;
    int index = 0;
    for (const Run& run : runs_) {
        if (run.ownsLines()) {
            for (const QByteArray& text : run.own) {
                out(text);
                if (index++ < last || finalBreak_)
                    out(crLf);
            }
            continue;
        }
        // File lines that already end in CR LF go out as they lie in the file.
        const QByteArrayView bytes(file_->bytes);
        qsizetype pending = file_->starts[run.first];
        for (int k = run.first; k < run.first + run.size; ++k) {
            const bool needsBreak = index++ < last || finalBreak_;
            const qsizetype end = file_->end(k);
            const qsizetype next = file_->starts[k + 1];
            if (needsBreak && next - end == 2)
                continue;
            if (end > pending)
                out(bytes.sliced(pending, end - pending));
            if (needsBreak)
                out(crLf);
            pending = next;
        }
        const qsizetype runEnd = file_->starts[run.first + run.size];
        if (runEnd > pending)
            out(bytes.sliced(pending, runEnd - pending));
    }
}

QByteArray LineDocument::toBytes() const
{
    QByteArray out;
    writeTo([&out](QByteArrayView piece) { out.append(piece); });
    return out;
}

void LineDocument::save(const QString& path) const
{
    FileCommit commit;
    commit.add(path, *this);
    commit.commit();
}

std::pair<int, int> LineDocument::locate(int i) const
{
    const int r = static_cast<int>(std::upper_bound(ends_.cbegin(), ends_.cend(), i) - ends_.cbegin());
    return {r, i - (r == 0 ? 0 : ends_[r - 1])};
}

int LineDocument::cutBefore(int i)
{
    if (i >= count())
        return static_cast<int>(runs_.size());
    const auto [r, at] = locate(i);
    if (at == 0)
        return r;
    Run tail;
    Run& head = runs_[r];
    if (head.ownsLines()) {
        tail.own = head.own.sliced(at);
        head.own.resize(at);
    } else {
        tail.first = head.first + at;
        tail.size = head.size - at;
        head.size = at;
    }
    runs_.insert(r + 1, std::move(tail));
    ends_.insert(r, i);
    return r + 1;
}

void LineDocument::tidy()
{
    QList<Run> runs = std::move(runs_);
    runs_.clear();
    ends_.clear();
    for (Run& run : runs) {
        if (run.count() == 0)
            continue;
        if (!runs_.isEmpty()) {
            Run& last = runs_.last();
            if (last.ownsLines() && run.ownsLines()) {
                ends_.last() += run.count();
                last.own.append(std::move(run.own));
                continue;
            }
            if (!last.ownsLines() && !run.ownsLines() && last.first + last.size == run.first) {
                last.size += run.size;
                ends_.last() += run.size;
                continue;
            }
        }
        ends_.append(count() + run.count());
        runs_.append(std::move(run));
    }
}

QByteArrayView LineDocument::lineView(int i) const
{
    if (i < 0 || i >= count())
        return {};
    const auto [r, at] = locate(i);
    const Run& run = runs_[r];
    return run.ownsLines() ? QByteArrayView(run.own[at]) : file_->line(run.first + at);
}

QByteArray LineDocument::line(int i) const
{
    if (i < 0 || i >= count())
        return {};
    const auto [r, at] = locate(i);
    const Run& run = runs_[r];
    return run.ownsLines() ? run.own[at] : file_->line(run.first + at).toByteArray();
}

void LineDocument::setLine(int i, const QByteArray& text)
{
    if (isEmpty() && i == 0) {
        insertLines(0, {text});
        return;
    }
    if (i < 0 || i >= count())
        return;
    auto [r, at] = locate(i);
    if (runs_[r].ownsLines()) {
        runs_[r].own[at] = text;
        return;
    }
    r = cutBefore(i);
    cutBefore(i + 1);
    runs_[r] = Run{0, 0, {text}};
    tidy();
}

void LineDocument::insertLine(int i, const QByteArray& text)
{
    insertLines(i, {text});
}

void LineDocument::insertLines(int i, const QList<QByteArray>& lines)
{
    if (i < 0 || i > count() || lines.isEmpty())
        return;
    if (i == count() && !isEmpty())
        finalBreak_ = true;
    runs_.insert(cutBefore(i), Run{0, 0, lines});
    tidy();
}

void LineDocument::removeLine(int i)
{
    if (i < 0 || i >= count())
        return;
    const int r = cutBefore(i);
    cutBefore(i + 1);
    runs_.removeAt(r);
    tidy();
    // The line before the removed last one keeps its line break.
    if (i == count() && !isEmpty())
        finalBreak_ = true;
    if (isEmpty())
        finalBreak_ = false;
}

void LineDocument::clear()
{
    file_.reset();
    runs_.clear();
    ends_.clear();
    finalBreak_ = false;
}

QString LineDocument::shownName() const
{
    if (!shownName_.isEmpty())
        return shownName_;
    return origin_.isEmpty() ? text::pick("dokument", "document") : QDir::toNativeSeparators(origin_);
}

void LineDocument::failAt(int n, const QString& expected) const
{
    const QString where = shownName();
    if (n < 0 || n >= count()) {
        throw KeldorianError(text::pick(QStringLiteral("%1: brak wiersza %2 (plik ma %3 wierszy); oczekiwano: %4"),
                                        QStringLiteral("%1: there is no line %2 (the file has %3 lines); expected: %4"))
                                 .arg(where).arg(n + 1).arg(count()).arg(expected));
    }
    throw KeldorianError(text::pick(QStringLiteral("%1, wiersz %2: oczekiwano %3, a jest: %4"),
                                    QStringLiteral("%1, line %2: expected %3, found: %4"))
                             .arg(where).arg(n + 1).arg(expected, QString::fromUtf8(lineView(n).trimmed())));
}

int LineDocument::findLine(const QByteArray& prefix, int from) const
{
    for (int i = qMax(from, 0); i < count(); ++i) {
        if (lineView(i).startsWith(prefix))
            return i;
    }
    return -1;
}
