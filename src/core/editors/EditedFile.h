#pragma once

#include "core/base/Error.h"
#include "core/document/LineDocument.h"
#include "core/document/WorkFolder.h"
#include "core/editors/FieldTable.h"

#include <QDateTime>
#include <QString>

#include <functional>

class EditSession;

// Thrown by a save that writes nothing, to say why: the page shows it in its status line.
class NothingWritten : public KeldorianError {
public:
    using KeldorianError::KeldorianError;
};

// A save that would replace an edited copy in the work folder that this run did not write
// (an earlier run's work): what is at stake, for whoever offers the ways out (the page asks
// before it saves again with replacing allowed; the command line names its options).
class EditedCopyAtStake : public NothingWritten {
public:
    // The copy at target, saved last at savedAt.
    EditedCopyAtStake(const QString& target, const QDateTime& savedAt);
    // The work folder's file at stake.
    const QString& target() const { return target_; }
    // When that file was saved last.
    const QDateTime& savedAt() const { return savedAt_; }

protected:
    EditedCopyAtStake(const QString& message, const QString& target, const QDateTime& savedAt)
        : NothingWritten(message), target_(target), savedAt_(savedAt)
    {
    }

private:
    QString target_;
    QDateTime savedAt_;
};

// One game file opened for editing: its own document and the line of every field of its
// kind's table, found once at load. Loads, edits and saves are all-or-nothing: a file whose
// field lines cannot be found is refused, and a failed edit or save leaves document and disk
// as they were.
class EditedFile {
public:
    explicit EditedFile(const FieldTable& table) : table_(table) {}
    virtual ~EditedFile() = default;

    const FieldTable& fields() const { return table_; }
    bool isLoaded() const { return !path_.isEmpty(); }
    // The one guard of every editor's saves and edits: throws NothingWritten when no file is
    // loaded.
    void requireLoaded() const;
    const QString& path() const { return path_; }
    // The name the page shows: the file name less its extension.
    virtual QString name() const;
    const LineDocument& document() const { return doc_; }
    // Whether the document holds edits of the kind's own (list entries added or removed)
    // that make it differ from what was loaded or saved last; edits taken back leave none.
    bool hasUnsavedEdits() const;
    // Forgets the loaded file.
    virtual void close();

    // The lines that are the loaded entry's own: the whole file, or a central table's record.
    virtual Layout entryLines() const { return {}; }
    // The line of a field, or -1 for an optional field this file lacks.
    int lineOf(const QString& key) const;
    bool has(const QString& key) const { return lineOf(key) >= 0; }
    QByteArray value(const QString& key) const;
    // Every field the file has, in table order.
    FieldValues values() const;
    // What the kind shows besides its fields and never writes (a hero's name, a sum).
    virtual FieldValues readOnlyValues() const { return {}; }
    // The lists the file holds (a creature's spells, a hero's skills, perks and spells).
    virtual FieldLists lists() const { return {}; }
    // The identifiers a field of rows may also take in this file, after its table's rows (the
    // classes of the class table beside a hero).
    virtual QList<QByteArray> moreRows(const QString& key) const
    {
        Q_UNUSED(key);
        return {};
    }

    // Writes values into the document in memory. Throws UsageError for an unknown key or an
    // unsafe value, KeldorianError for a field the file lacks or a line that cannot take it
    // (or a value its kind refuses for this file).
    virtual void edit(const FieldValues& values);
    // Edits of the kind's own that are not fields (such as teaching a creature a spell). Only
    // the command line acts by name, so what act() refuses is said in English alone.
    virtual QStringList actions() const { return {}; }
    virtual void act(const QString& action, const QString& value);
    // Entries of a shared file (a central table's records) pick theirs without losing the
    // edits made so far; a file of one object has nothing to pick.
    virtual void focus(const QString& entry);

    // Lets every save replace what its destination holds from an earlier run, which it
    // refuses otherwise (see checkTarget()).
    virtual void allowReplacing() { replacing_ = true; }

    // The game path a save writes ("GameMechanics/Artifact/X.xdb"), which the work folder keeps
    // its copy under; throws NothingWritten saying why nothing would be written.
    virtual QString gamePath() const = 0;
    // The full path a save writes to: the work folder's copy of the game path, whatever case
    // it is in (workfolder::workPath).
    QString destination(const QString& workFolder) const;
    // Throws EditedCopyAtStake when writing to target, the destination, would replace an
    // edited copy that the document was not built on: neither the file loaded, nor a copy of
    // it byte for byte, nor what this editor saved there since the load. Replacing skips it.
    virtual void checkTarget(const QString& target, bool replace) const;
    // Edits, then writes the document to its checked destination in one edit session (the
    // lock held from the check to the write), then keeps it. Returns the path. alsoStage adds
    // what more the save writes (the object's texts) to the same session: all or nothing.
    using MoreFiles = std::function<void(EditSession&)>;
    QString save(const FieldValues& values, const QString& workFolder, bool replace = false,
                 const MoreFiles& alsoStage = {});
    // For tests: every save from now on runs hook between its check of the destination and
    // its write; an empty hook turns this off.
    static void betweenCheckAndWriteForTesting(std::function<void()> hook);
    // What the last save has to say besides where it wrote (other copies of its game path in
    // the work folder), or empty.
    const QString& saveNote() const { return saveNote_; }

    // Reads path with its fields where a file of one layout has them; throws and keeps what
    // the editor had when they are not there.
    void load(const QString& path) { load(LineDocument::load(path)); }
    // The same for a document read from a database: its origin names it.
    void load(LineDocument doc)
    {
        const QString path = doc.origin();
        adopt(std::move(doc), path, Layout{});
    }

protected:
    // Locates the fields of doc in layout and takes doc, or throws and keeps what it had.
    void adopt(LineDocument doc, const QString& path, const Layout& layout);
    // Takes a document whose lines changed (a block insert or removal): fields at or after
    // line `from` move by `delta` lines.
    void replaceDocument(LineDocument doc, int from, int delta);
    // Changes the document in place, without copying it: change checks all it needs before it
    // alters a line and returns how many lines it inserted at `from` (removed when negative);
    // fields at or after `from` move with them. Returns what change returned.
    int changeInPlace(int from, const std::function<int(LineDocument&)>& change);
    bool replacing() const { return replacing_; }
    // Keeps what a save has to say (see saveNote).
    void keepNote(const QString& note) { saveNote_ = note; }

private:
    void checkEarlierCopy(const QString& target) const;
    // Throws UsageError when a field that files add rows to is given a value of no row.
    void checkMoreRows(const Field& field, const QByteArray& value) const;

    const FieldTable& table_;
    LineDocument doc_;
    LineDocument loaded_; // the document as read, for telling a copy of it from an edited one
    LineDocument kept_;   // the document as loaded or saved last
    QString path_;
    QList<int> lines_;
    bool unsaved_ = false;
    bool replacing_ = false;
    QString savedTo_; // where this editor saved the document since its load
    QString saveNote_;
};
