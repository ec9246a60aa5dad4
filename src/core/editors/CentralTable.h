#pragma once

#include "core/editors/EditedFile.h"

#include <QStringList>

#include <optional>

struct Workspace;

// A save that would undo edits the work folder's table holds from an earlier run: the table,
// when it was saved and its first line such edits are on.
class EarlierEditsAtStake : public EditedCopyAtStake {
public:
    // line counts from 1.
    EarlierEditsAtStake(const QString& target, const QDateTime& savedAt, int line);
    int line() const { return line_; }

private:
    int line_;
};

// Where one record of a central table lies: base is the line before its <ID> line (its
// <Item> line); first and last are its <ID> line and its closing </Item>.
struct TableRecord {
    int base = 0;
    int first = 0;
    int last = 0;
};

// A table of GameMechanics/RefTables whose records all live in one file, edited a record at a
// time. One run (a call of the command line, or the window until its work folder changes)
// keeps its edits of several records adding up in one document: picks read the table of the
// work mode until the run first writes, and from then on the run's own document; every save
// writes that document whole into the work folder.
//
// A record is looked for at its base line in the expected layout and checked there by its
// <ID> line; elsewhere it is found by its <ID> line. Every search and every look-up by tag
// stays inside the record.
class CentralTable : public EditedFile {
public:
    struct Shape {
        QString relativePath; // under the program folder and the work folder alike
        QStringList entries;  // the records of the expected layout, in record order
        int firstBase = 0;    // the base line of the first record in the expected layout
        int recordLines = 0;  // lines per record in the expected layout
    };

    CentralTable(const FieldTable& table, Shape shape) : EditedFile(table), shape_(std::move(shape)) {}

    const Shape& shape() const { return shape_; }
    // The record loaded last.
    const QString& entry() const { return entry_; }
    QString name() const override { return entry_; }
    Layout entryLines() const override { return layoutOf(document(), entry_); }

    // The table a run reads first: the work folder's in editor mode, else the program's.
    QString sourcePath(const Workspace& state) const;
    // Why no record of the table at relativePath can be picked in state's work mode (editor
    // mode without the work folder's table), or nothing when they can. Lists show none then.
    static QString missingTable(const Workspace& state, const QString& relativePath);
    // The records a table holds, as its list names them: the shape's entries, unless the kind
    // reads them from the table itself (and then says so with recordsInShape).
    virtual QStringList recordsOf(const LineDocument& table) const
    {
        Q_UNUSED(table);
        return shape_.entries;
    }
    virtual bool recordsInShape() const { return true; }
    // Picks the record entry as a page does. Throws UsageError for a name not in the list and
    // KeldorianError for a table without the record; either way the table keeps what it had.
    void open(const Workspace& state, const QString& entry);
    void focus(const QString& entry) override;
    // The next pick reads the work mode's table again.
    void startNewRun();
    bool hasWritten() const { return written_; }

    // Writes values into the record loaded last; the run remembers what they changed, to make
    // the same edits again on a copy another run wrote meanwhile.
    void edit(const FieldValues& values) override;
    void close() override;
    // The table's own path.
    QString gamePath() const override { return shape_.relativePath; }
    // Throws NothingWritten when a record this run edited breaks a rule of its kind, and
    // EarlierEditsAtStake when writing to target, the work folder's table, would undo edits it
    // holds that this run did not start from, unless replacing is allowed.
    void checkTarget(const QString& target, bool replace) const override;
    // Writes values into the record loaded last, then the whole table into the work folder;
    // returns the written path. A work folder other than the run's starts a new run first:
    // the values then go onto the work mode's table. When another run has written the work
    // folder's table since this run read it, this run's edits are made again on that copy
    // (under the work folder's lock), or refused when they cannot be. alsoStage adds what more
    // the save writes to the same session. All or nothing.
    QString save(const FieldValues& values, const Workspace& state, bool replace = false,
                 const MoreFiles& alsoStage = {});

protected:
    // Whether the value of an <ID> line names entry.
    virtual bool names(QByteArrayView id, const QString& entry) const { return id == entry.toUtf8(); }
    // Anchor lines a kind computes for a record, after anchor 1 (its base line).
    virtual QList<int> kindAnchors(const LineDocument&, const TableRecord&, const QString&) const { return {}; }
    // Throws NothingWritten when the values a save would leave in a record break a rule of
    // the kind.
    virtual void checkRecord(const QString&, const FieldValues&) const {}

    // The values of the fields the record entry has in the document.
    FieldValues valuesOf(const QString& entry) const;
    // Where the record entry lies in doc, as its fields are found: anchors, first and last line.
    Layout layoutOf(const LineDocument& doc, const QString& entry) const;

private:
    void checkEntry(const LineDocument& table, const QString& entry) const;
    LineDocument readTable(const Workspace& state) const;
    TableRecord recordOf(const LineDocument& doc, const QString& entry) const;
    void take(LineDocument doc, const QString& path, const QString& entry);
    // The records whose lines this run changed, and the one loaded last.
    QStringList editedEntries() const;
    void checkNothingUndone(const QString& target) const;
    void readRun(const Workspace& state, const QString& entry);
    void catchUp(const QString& target);

    Shape shape_;
    QString entry_;
    LineDocument start_; // the table as this run read it
    QString runFolder_;  // the work folder of this run
    LineDocument lastWritten_; // the table as this run last wrote it
    bool written_ = false;
    // The work folder's table this run builds on (read in editor mode, or written), if any.
    std::optional<QByteArray> base_;
    // What each edit of this run changed, record by record, in order.
    QList<QPair<QString, FieldValues>> edits_;
};
