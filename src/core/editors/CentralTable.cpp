/*
 * Edits one record at a time in a table that holds many, and writes the whole table into the work
 * folder. A pick goes through open, which reads the table afresh with readRun or, once the run has
 * written, moves within the run's own document with focus; both end in take, which finds the
 * record and adopts its layout. Edits go into the document and into a log, so that catchUp can
 * replay them on a copy another run wrote. save joins these steps inside an edit session: read or
 * catch up, edit, check, commit, and on failure go back to the earlier document.
 */
#include "core/editors/CentralTable.h"

#include "core/base/Text.h"
#include "core/database/Database.h"
#include "core/database/Workspace.h"
#include "core/document/LineGrammar.h"
#include "core/editors/EditSession.h"

#include <QDir>
#include <QFileInfo>

EarlierEditsAtStake::EarlierEditsAtStake(const QString& target, const QDateTime& savedAt, int line)
    : EditedCopyAtStake(text::pick(QStringLiteral("%1 zawiera zmiany spoza tej sesji, które ten zapis by cofnął (od "
                                                  "wiersza %2); nic nie zapisano."),
                                   QStringLiteral("%1 holds edits this save would undo (from line %2 on, edits this "
                                                  "run did not start from); nothing was written."))
                            .arg(QDir::toNativeSeparators(target))
                            .arg(line),
                        target, savedAt),
      line_(line)
{
}

namespace {

// A line counts when it begins with the closing tag, whatever its indentation. An item opened and
// closed on one line begins with its opening tag, so neither this nor opensItem counts it and the
// depth in recordOf stays as it is.
bool closesItem(QByteArrayView line)
{
    return line.trimmed().startsWith("</Item>");
}

// An <Item> that stays open on its line, so that a </Item> further down closes it.
bool opensItem(QByteArrayView line)
{
    return linegrammar::holdsTag(line, "Item") && !line.trimmed().endsWith("/>") && !line.contains("</Item>");
}

} // namespace

QString CentralTable::sourcePath(const Workspace& state) const
{
    return state.source()->location(shape_.relativePath);
}

// Kinds whose records come from the shape ignore the table argument, which is why open may pass an
// empty document here before anything is read.
void CentralTable::checkEntry(const LineDocument& table, const QString& entry) const
{
    if (!recordsOf(table).contains(entry)) {
        // The pages offer only the table's records: an unknown one comes from the command line.
        throw UsageError(QStringLiteral("%1 has no record \"%2\"; the list names them all.")
                             .arg(QFileInfo(shape_.relativePath).fileName(), entry));
    }
}

QString CentralTable::missingTable(const Workspace& state, const QString& relativePath)
{
    const QString path = state.inWork(relativePath);
    // An empty result means the table can be read: outside editor mode the work folder's copy is
    // not needed.
    if (state.workMode != WorkMode::Editor || QFileInfo::exists(path))
        return {};
    return text::pick(QStringLiteral("Folder roboczy nie ma jeszcze pliku %1: zapisz najpierw rekord w trybie "
                                     "Kreator."),
                      QStringLiteral("The work folder has no %1 yet: save a record in creator mode first."))
        .arg(QDir::toNativeSeparators(path));
}

LineDocument CentralTable::readTable(const Workspace& state) const
{
    const QString missing = missingTable(state, shape_.relativePath);
    if (!missing.isEmpty())
        throw KeldorianError(missing);
    return state.source()->document(shape_.relativePath);
}

void CentralTable::open(const Workspace& state, const QString& entry)
{
    // A name the shape lacks is refused before any table is read, when the shape is the list.
    if (recordsInShape())
        checkEntry(LineDocument(), entry);
    // Once the run has written, a pick stays in its document so that edits of several records add
    // up. Before that, or after a change of work folder, the table is read again and edits not yet
    // saved are dropped.
    if (written_ && state.workFolder == runFolder_) {
        focus(entry);
        return;
    }
    readRun(state, entry);
}

// The steps that can refuse the table or the entry come first; the fields describing the run are
// reset after take has succeeded, so a failed pick leaves the earlier run as it was.
void CentralTable::readRun(const Workspace& state, const QString& entry)
{
    const QString path = sourcePath(state);
    LineDocument table = readTable(state);
    checkEntry(table, entry);
    take(std::move(table), path, entry);
    start_ = document();
    runFolder_ = state.workFolder;
    written_ = false;
    edits_.clear();
    // The base stays empty outside editor mode, because the table then read is not the work
    // folder's. catchUp does nothing without a base, and checkNothingUndone is what notices a work
    // table left by an earlier run.
    base_.reset();
    if (state.workMode == WorkMode::Editor)
        base_ = start_.toBytes();
}

void CentralTable::focus(const QString& entry)
{
    checkEntry(document(), entry);
    take(document(), path(), entry);
}

void CentralTable::startNewRun()
{
    written_ = false;
    runFolder_.clear();
    edits_.clear();
    base_.reset();
}

void CentralTable::edit(const FieldValues& values)
{
    // The changed pairs must be gathered before the base class writes them, since afterwards every
    // value would compare equal. They are logged after that call, so an edit that throws leaves no
    // entry to replay.
    FieldValues changed;
    for (const auto& pair : values) {
        if (!has(pair.first) || value(pair.first) != pair.second)
            changed.append(pair);
    }
    EditedFile::edit(values);
    if (!changed.isEmpty())
        edits_.append({entry_, changed});
}

void CentralTable::catchUp(const QString& target)
{
    // Without a base there is no earlier content of the target to compare with, and without a file
    // there is nothing to catch up on.
    if (!base_ || !QFileInfo::exists(target))
        return;
    LineDocument onDisk = LineDocument::load(target);
    if (onDisk.toBytes() == *base_)
        return;
    // Another run wrote the table since this one read it: this run's edits go onto that copy.
    const QString current = entry_;
    // A copy is needed because edits_ is emptied below and filled again by edit during the replay;
    // looping over the member itself would change the list under the loop.
    const QList<QPair<QString, FieldValues>> edits = edits_;
    try {
        take(onDisk, target, current);
        // Both possible references of checkNothingUndone, the table as read and as last written,
        // move to the disk copy. The other run's lines then count as known and are not reported as
        // undone.
        start_ = onDisk;
        lastWritten_ = onDisk;
        base_ = onDisk.toBytes();
        edits_.clear();
        for (const auto& [entry, values] : edits) {
            // edit writes into the record loaded last, so each logged edit needs its own record in
            // focus first. The replay logs again only what differs from the new copy: a value the
            // other run has already set to the same text drops out of the log.
            focus(entry);
            edit(values);
        }
        // The values of the save that called this are still to come and belong to the record
        // picked before the replay.
        focus(current);
    } catch (const KeldorianError& failure) {
        // The document may be half replayed at this point; the catch block in save brings the
        // earlier one back.
        throw NothingWritten(
            text::pick(QStringLiteral("%1 zmienił w międzyczasie inny proces, a zmian tej sesji nie da się na nim "
                                      "powtórzyć (%2); nic nie zapisano."),
                       QStringLiteral("Another run changed %1 meanwhile, and this run's edits cannot be made again "
                                      "on its copy (%2); nothing was written."))
                .arg(QDir::toNativeSeparators(target), failure.message()));
    }
}

void CentralTable::close()
{
    EditedFile::close();
    entry_.clear();
    startNewRun();
}

void CentralTable::take(LineDocument doc, const QString& path, const QString& entry)
{
    // The layout is worked out before anything is adopted: when the record is not found this
    // throws, and the loaded document and entry_ stay unchanged.
    const Layout layout = layoutOf(doc, entry);
    adopt(std::move(doc), path, layout);
    entry_ = entry;
}

TableRecord CentralTable::recordOf(const LineDocument& doc, const QString& entry) const
{
    const auto namesEntry = [&](int line) {
        if (!linegrammar::holdsTag(doc.lineView(line), "ID"))
            return false;
        const std::optional<QByteArray> id = linegrammar::value(doc.lineView(line));
        return id && names(*id, entry);
    };
    // A record the expected layout has no place for is found by its <ID> line alone.
    const qsizetype place = shape_.entries.indexOf(entry);
    // The added 1 steps from the base line to the ID line. With a first base of 3 and 40 lines per
    // record, the third entry (place 2) has its base at 3 + 80 = 83 and its ID line at 84, counted
    // from 0.
    int idLine = place < 0 ? -1 : shape_.firstBase + shape_.recordLines * static_cast<int>(place) + 1;
    if (idLine < 0 || idLine >= doc.count() || !namesEntry(idLine)) {
        // Another layout: the record is wherever its own <ID> line is, if that is one line.
        idLine = -1;
        // The search starts at 1 because the record's base is the line before its ID line. It goes
        // on after a hit, so that a second line naming the same record is refused rather than the
        // first one silently chosen.
        for (int i = 1; i < doc.count(); ++i) {
            if (!namesEntry(i))
                continue;
            if (idLine >= 0) {
                throw KeldorianError(text::pick(QStringLiteral("%1: rekord %2 występuje więcej niż raz (wiersze %3 "
                                                               "i %4). Plik nie został wczytany."),
                                                QStringLiteral("%1: the record %2 is there more than once (lines %3 "
                                                               "and %4). The file was not loaded."))
                                         .arg(doc.shownName(), entry)
                                         .arg(idLine + 1)
                                         .arg(i + 1));
            }
            idLine = i;
        }
        if (idLine < 0) {
            throw KeldorianError(text::pick(QStringLiteral("%1: żaden wiersz <ID> nie wskazuje rekordu %2. Plik nie "
                                                           "został wczytany."),
                                            QStringLiteral("%1: no <ID> line names the record %2. The file was not "
                                                           "loaded."))
                                     .arg(doc.shownName(), entry));
        }
    }
    // The record ends at the </Item> that closes the <Item> it opens with; items inside it
    // (a hero class's skills) open and close on the way.
    int depth = 1;
    // Depth starts at 1 for the record's own item, opened on the line before the ID line. One
    // nested item takes it from 1 to 2 and back to 1, and the next closing line brings it to 0 and
    // ends the record.
    for (int i = idLine + 1; i < doc.count(); ++i) {
        const QByteArrayView line = doc.lineView(i);
        if (closesItem(line) && --depth == 0)
            return {idLine - 1, idLine, i};
        if (opensItem(line))
            ++depth;
    }
    throw KeldorianError(text::pick(QStringLiteral("%1: rekordu %2 (wiersz %3) nie zamyka </Item>. Plik nie został "
                                                   "wczytany."),
                                    QStringLiteral("%1: the record %2 (line %3) is not closed by </Item>. The file "
                                                   "was not loaded."))
                             .arg(doc.shownName(), entry)
                             .arg(idLine + 1));
}

Layout CentralTable::layoutOf(const LineDocument& doc, const QString& entry) const
{
    const TableRecord record = recordOf(doc, entry);
    Layout layout;
    // Anchor 0 is the top of the document and anchor 1 the record's base line; the anchors a kind
    // computes follow from 2 on, so their order must match the numbers its field table uses.
    layout.anchors = QList<int>{0, record.base} + kindAnchors(doc, record, entry);
    layout.first = record.first;
    layout.last = record.last;
    return layout;
}

FieldValues CentralTable::valuesOf(const QString& entry) const
{
    const QList<int> lines = fields::locate(document(), fields(), layoutOf(document(), entry));
    FieldValues out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A negative line marks a field this record does not have, and it is left out. A field
        // whose line yields no value is kept with an empty one.
        if (lines[i] >= 0)
            out.append({fields()[i].key, linegrammar::value(document().lineView(lines[i])).value_or(QByteArray())});
    }
    return out;
}

QStringList CentralTable::editedEntries() const
{
    QStringList edited{entry_};
    const LineDocument& doc = document();
    QList<int> changed;
    // Lines are compared by position with the table as the run read it. save does not move start_
    // forward, so records saved earlier in the run are found here again and checked at each later
    // save.
    for (int i = 0; i < qMin(doc.count(), start_.count()); ++i) {
        if (doc.lineView(i) != start_.lineView(i))
            changed << i;
    }
    if (changed.isEmpty())
        return edited;
    for (const QString& entry : recordsOf(doc)) {
        if (entry == entry_)
            continue;
        try {
            const TableRecord record = recordOf(doc, entry);
            for (const int line : changed) {
                // The range begins at the base line, so a change on the item's opening line counts
                // as well. One changed line is enough, and the break keeps the entry from being
                // listed twice.
                if (line >= record.base && line <= record.last) {
                    edited << entry;
                    break;
                }
            }
        } catch (const KeldorianError&) {
            // A record the table lacks was never edited.
        }
    }
    return edited;
}

void CentralTable::checkNothingUndone(const QString& target) const
{
    if (!QFileInfo::exists(target))
        return;
    // What this run knows the work table to hold: what it wrote last, else what it read. A
    // line of the file that is neither that nor what this save writes is an edit of another
    // run, also inside the records edited now.
    const LineDocument& known = written_ ? lastWritten_ : start_;
    const LineDocument onDisk = LineDocument::load(target);
    const LineDocument& doc = document();
    int undone = -1;
    if (onDisk.count() != doc.count() || known.count() != doc.count()) {
        undone = qMin(onDisk.count(), doc.count());
    } else {
        for (int i = 0; i < doc.count() && undone < 0; ++i) {
            // If the known line is A, the disk has B and the document A, saving would undo B and
            // the check stops there. Disk A with document C is this run's own edit, and disk C
            // with document C loses nothing.
            if (onDisk.lineView(i) != doc.lineView(i) && onDisk.lineView(i) != known.lineView(i))
                undone = i;
        }
    }
    if (undone < 0)
        return;
    throw EarlierEditsAtStake(target, QFileInfo(target).lastModified(), undone + 1);
}

void CentralTable::checkTarget(const QString& target, bool replace) const
{
    for (const QString& entry : editedEntries())
        checkRecord(entry, valuesOf(entry));
    // Permission to replace lifts only the check for undone edits; the rules of the kind above
    // hold for every save.
    if (!replace && !replacing())
        checkNothingUndone(target);
}

QString CentralTable::save(const FieldValues& values, const Workspace& state, bool replace, const MoreFiles& alsoStage)
{
    requireLoaded();
    // Reading a new run, catching up and editing all change these members before the commit, so
    // copies are taken for the catch block.
    const LineDocument before = document();
    const QString beforePath = path();
    const QString beforeEntry = entry_;
    const LineDocument beforeStart = start_;
    const QString beforeFolder = runFolder_;
    const bool beforeWritten = written_;
    const std::optional<QByteArray> beforeBase = base_;
    const QList<QPair<QString, FieldValues>> beforeEdits = edits_;
    try {
        // Nothing another run writes can come between what this save reads and what it writes.
        EditSession session(state.workFolder);
        const QString target = session.workCopy(shape_.relativePath).path;
        // For another work folder the table is read anew and the logged edits are dropped, so only
        // the values of this call go onto it. In the same folder the logged edits are kept and
        // replayed if the file has changed.
        if (state.workFolder != runFolder_)
            readRun(state, entry_);
        else
            catchUp(target);
        edit(values);
        // The check needs the document as it will be written, so it comes after edit and before
        // anything is added to the session.
        checkTarget(target, replace);
        session.add(target, document());
        if (alsoStage)
            alsoStage(session);
        session.commit();
        // These describe what is now on disk, so they may change only after the commit. From here
        // on the base is set in every work mode, and the next save can catch up with another run.
        written_ = true;
        base_ = document().toBytes();
        lastWritten_ = document();
        keepNote(session.note(target));
        return target;
    } catch (...) {
        take(before, beforePath, beforeEntry);
        start_ = beforeStart;
        runFolder_ = beforeFolder;
        written_ = beforeWritten;
        base_ = beforeBase;
        edits_ = beforeEdits;
        throw;
    }
}
