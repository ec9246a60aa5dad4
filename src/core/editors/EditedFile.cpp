/*
 * Keeps one loaded document in memory with the line number of each table field, and carries it
 * from load through edits to a checked save. adopt() fills that state, value() and edit() reach
 * lines through lineOf(), and replaceDocument() and changeInPlace() shift the numbers when lines
 * come or go, so document and numbers must change together. Three documents are held: the working
 * one, the one as read, which checkEarlierCopy() compares with the destination, and the one last
 * loaded or saved, which hasUnsavedEdits() compares with.
 */
#include "core/editors/EditedFile.h"

#include "core/base/Text.h"
#include "core/document/LineGrammar.h"
#include "core/document/WorkFolder.h"
#include "core/editors/EditSession.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>


namespace {

std::function<void()>& checkedHook()
{
    // Built at first use and handed out by reference, so this one function serves both save(),
    // which reads the hook, and the setter, which replaces it.
    static std::function<void()> hook;
    return hook;
}

[[noreturn]] void failRewrite(const LineDocument& doc, int line, const Field& field)
{
    doc.failAt(line, text::pick(QStringLiteral("wiersza, który przyjmie nową wartość: <%1>…</%1>"),
                                QStringLiteral("a line that can take a new value: <%1>…</%1>"))
                         .arg(QString::fromUtf8(field.tag)));
}

} // namespace

void EditedFile::requireLoaded() const
{
    if (!isLoaded()) {
        throw NothingWritten(text::pick(QStringLiteral("Najpierw wybierz pozycję z listy; nic nie zapisano."),
                                        QStringLiteral("Choose an entry from the list first; nothing was written.")));
    }
}

QString EditedFile::name() const
{
    const QString entry = QFileInfo(path_).fileName();
    // Takes off the length of ".xdb": "CombatMage.xdb" gives "CombatMage". qMin keeps the count
    // within a shorter name, which comes out empty.
    return entry.chopped(qMin<qsizetype>(4, entry.size()));
}

int EditedFile::lineOf(const QString& key) const
{
    const Field& field = fields::find(table_, key);
    // find() returns a reference into table_ itself, so the distance from its start is the field's
    // index, which lines_ shares. Before a load lines_ is empty and the answer is -1.
    return lines_.value(&field - table_.constData(), -1);
}

QByteArray EditedFile::value(const QString& key) const
{
    const int line = lineOf(key);
    return line < 0 ? QByteArray() : linegrammar::value(doc_.lineView(line)).value_or(QByteArray());
}

FieldValues EditedFile::values() const
{
    FieldValues out;
    for (const Field& field : table_) {
        if (has(field.key))
            out.append({field.key, value(field.key)});
    }
    return out;
}

void EditedFile::edit(const FieldValues& values)
{
    // Values go into a copy that replaces doc_ after the last one is accepted, so a throw midway
    // leaves the document as it was.
    LineDocument copy = doc_;
    // A file with a field line that cannot take a value is refused whole, naming the line.
    for (int i = 0; i < table_.size(); ++i) {
        const int line = lines_.value(i, -1);
        // A trial with an empty value, its result dropped. It covers the fields missing from
        // values too.
        if (line >= 0 && !linegrammar::rewrite(copy.lineView(line), table_[i].tag, QByteArray()))
            failRewrite(copy, line, table_[i]);
    }
    for (const auto& [key, given] : values) {
        const Field& field = fields::find(table_, key);
        const int line = lineOf(key);
        // Read from the copy, so a key given twice is compared the second time with what the first
        // wrote.
        const std::optional<QByteArray> stored = line < 0 ? std::nullopt : linegrammar::value(copy.lineView(line));
        const QByteArray value = fields::written(field, given, stored);
        // A stored value the user left as it was goes back unchanged, even one out of form.
        if (!stored || value != *stored) {
            fields::checkSafe(field, value);
            checkMoreRows(field, value);
        }
        if (line < 0) {
            throw KeldorianError(text::pick(QStringLiteral("%1: w tym pliku nie ma pola \"%2\"; nic nie zapisano."),
                                            QStringLiteral("%1: this file has no field \"%2\"; nothing was written."))
                                     .arg(doc_.shownName(), key));
        }
        const std::optional<QByteArray> rewritten = linegrammar::rewrite(copy.lineView(line), field.tag, value);
        if (!rewritten)
            failRewrite(copy, line, field);
        copy.setLine(line, *rewritten);
    }
    doc_ = std::move(copy);
}

void EditedFile::checkMoreRows(const Field& field, const QByteArray& value) const
{
    // A field with moreRowsFrom must have rows as well, since they are followed here.
    // fields::checkTyped() lets such a field take any non-empty value; this is where the file's
    // own rows decide.
    if (!field.moreRowsFrom || field.rows->rowOf(value) || moreRows(field.key).contains(value))
        return;
    QStringList ids = field.rows->ids();
    for (const QByteArray& more : moreRows(field.key))
        ids << QString::fromUtf8(more);
    throw UsageError(text::pick(QStringLiteral("Pole \"%1\": \"%2\" nie jest wierszem tej listy; wiersze: %3."),
                                QStringLiteral("Field \"%1\": \"%2\" is none of its rows; the rows: %3."))
                         .arg(field.key, QString::fromUtf8(value), ids.join(QStringLiteral(", "))));
}

void EditedFile::act(const QString& action, const QString&)
{
    throw UsageError(QStringLiteral("Unknown key \"%1\"; keys: %2.")
                         .arg(action, (fields::keys(table_) + actions()).join(QStringLiteral(", "))));
}

void EditedFile::focus(const QString& entry)
{
    throw UsageError(QStringLiteral("%1 holds one object; it has no entry \"%2\".")
                         .arg(doc_.shownName(), entry));
}

bool EditedFile::hasUnsavedEdits() const
{
    // Set by changes that replace or move lines, not by edit(). It tells that lines were touched;
    // the comparison below decides whether a difference is left.
    if (!unsaved_)
        return false;
    // Equal counts also let the loop below use one index for both documents.
    if (doc_.count() != kept_.count() || doc_.endsWithLineBreak() != kept_.endsWithLineBreak())
        return true;
    for (int i = 0; i < doc_.count(); ++i) {
        if (doc_.lineView(i) != kept_.lineView(i))
            return true;
    }
    return false;
}

void EditedFile::close()
{
    doc_ = LineDocument();
    loaded_ = LineDocument();
    kept_ = LineDocument();
    path_.clear();
    lines_.clear();
    unsaved_ = false;
    savedTo_.clear();
    saveNote_.clear();
}

EditedCopyAtStake::EditedCopyAtStake(const QString& target, const QDateTime& savedAt)
    : EditedCopyAtStake(
          text::pick(QStringLiteral("%1 to kopia zmieniona wcześniej (zapisana %2), od której ten plik nie został "
                                    "wczytany; zapis zastąpiłby ją plikiem gry z obecnymi zmianami. Nic nie "
                                    "zapisano."),
                     QStringLiteral("%1 is an edited copy saved on %2 that this file was not loaded from; writing "
                                    "would replace it with the game's file and these edits, so nothing was written."))
              .arg(QDir::toNativeSeparators(target), text::date(savedAt)),
          target, savedAt)
{
}

QString EditedFile::destination(const QString& workFolder) const
{
    return workfolder::workPath(workFolder, gamePath());
}

void EditedFile::checkTarget(const QString& target, bool replace) const
{
    // savedTo_ is cleared by adopt() and close(), so after a reload the same destination is
    // checked again.
    if (!replace && !replacing_ && target != savedTo_)
        checkEarlierCopy(target);
}

void EditedFile::checkEarlierCopy(const QString& target) const
{
    const QFileInfo copy(target);
    // canonicalFilePath() is empty for a path that is not on disk, so existence is tested first:
    // two missing files would otherwise compare as equal.
    if (!copy.exists() || copy.canonicalFilePath() == QFileInfo(path_).canonicalFilePath())
        return;
    // A copy that holds the loaded file byte for byte has no edits to lose.
    QFile held(target);
    // The size is compared first to spare reading a file that cannot match. A copy that cannot be
    // opened counts as edited.
    if (copy.size() == loaded_.toBytes().size() && held.open(QIODevice::ReadOnly) && held.readAll() == loaded_.toBytes())
        return;
    throw EditedCopyAtStake(target, copy.lastModified());
}

QString EditedFile::save(const FieldValues& values, const QString& workFolder, bool replace, const MoreFiles& alsoStage)
{
    requireLoaded();
    EditSession session(workFolder);
    const QString target = session.target(*this, replace);
    // A copy: the hook may turn itself off.
    if (const std::function<void()> hook = checkedHook())
        hook();
    // edit() changes doc_ before anything reaches the disk, so a failed write has to put this
    // back. The field lines stay right, as edit() rewrites lines without adding any.
    const LineDocument before = doc_;
    edit(values);
    try {
        session.add(target, doc_);
        if (alsoStage)
            alsoStage(session);
        session.commit();
    } catch (...) {
        doc_ = before;
        throw;
    }
    // Reached after a successful commit alone. loaded_ stays as read, since it stands for the
    // source file and not for the saved one.
    savedTo_ = target;
    kept_ = doc_;
    unsaved_ = false;
    saveNote_ = session.note(target);
    return target;
}

void EditedFile::betweenCheckAndWriteForTesting(std::function<void()> hook)
{
    checkedHook() = std::move(hook);
}

void EditedFile::adopt(LineDocument doc, const QString& path, const Layout& layout)
{
    // Comes before the first assignment: when a field cannot be located this throws and the
    // previous file stays whole.
    QList<int> lines = fields::locate(doc, table_, layout);
    loaded_ = doc;
    kept_ = doc;
    doc_ = std::move(doc);
    path_ = path;
    lines_ = std::move(lines);
    unsaved_ = false;
    savedTo_.clear();
    saveNote_.clear();
}

void EditedFile::replaceDocument(LineDocument doc, int from, int delta)
{
    unsaved_ = true;
    doc_ = std::move(doc);
    for (int& line : lines_) {
        if (line >= from)
            line += delta;
    }
}

int EditedFile::changeInPlace(int from, const std::function<int(LineDocument&)>& change)
{
    // Runs before the flag and the lines are touched, so a change that throws must not have
    // altered the document.
    const int delta = change(doc_);
    unsaved_ = true;
    for (int& line : lines_) {
        if (line >= from)
            line += delta;
    }
    return delta;
}
