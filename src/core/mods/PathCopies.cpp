/*
 * Reads all copies of one game path and works out how they differ. comparePath makes one Copy per
 * member, decides whether the copies are identical, then gathers the entries and keys found in
 * them and builds a Row for each key whose value differs. comparesLines uses that result to tell
 * whether a line comparison is still called for. Problems met on the way are collected as text, so
 * one unreadable copy does not stop the others.
 */
#include "core/mods/PathCopies.h"

#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/database/GameIndex.h"

#include <QSet>

#include <algorithm>

namespace {

// The copy's value of key for an entry; nothing when the copy lacks it.
std::optional<QString> valueIn(const PathCopies::Copy& copy, const EditorKind* kind, const QString& entry,
                               const QString& key, bool& list)
{
    // Fields are searched before lists, and the search goes on to a later block of the same entry
    // when the first lacks the key. The flag list is only ever set, never cleared, so one copy
    // holding the key as a list marks the whole row. List entries "A" and "B" come back as "A, B".
    for (const EntryValues& values : copy.entries) {
        if (values.kind != kind || values.entry != entry)
            continue;
        for (const auto& [name, value] : values.values) {
            if (name == key)
                return QString::fromUtf8(value);
        }
        for (const auto& [name, entries] : values.lists) {
            if (name == key) {
                list = true;
                return QString::fromUtf8(QByteArrayList(entries.cbegin(), entries.cend()).join(", "));
            }
        }
    }
    return std::nullopt;
}

} // namespace

bool PathCopies::comparesLines() const
{
    // Copies with entries but no rows differ somewhere the fields do not show, so their lines are
    // compared after all.
    return (!holdsEntries || rows.isEmpty()) && !sameBytes && !binary && copies.size() > 1 && copies.first().bytes;
}

namespace pathcopies {

PathCopies comparePath(const GameIndex& index, const GamePath& path)
{
    PathCopies out;
    // One member over the limit switches the check for sameBytes to size and checksum for all
    // members, since that member's bytes are never loaded.
    const bool anyTooLarge = std::any_of(path.members.cbegin(), path.members.cend(),
                                         [](const GameMember& member) { return member.size > differences::maxComparedBytes; });
    for (const GameMember& member : path.members) {
        PathCopies::Copy copy;
        // Too large to read whole: its size and checksum say whether it is the others' copy.
        if (member.size > differences::maxComparedBytes) {
            out.problems << text::pick(QStringLiteral("%1: \"%2\" ma %3 bajtów, ponad %4 MiB: porównano tylko "
                                                      "rozmiar i sumę kontrolną."),
                                       QStringLiteral("%1: \"%2\" holds %3 bytes, over %4 MiB: only its size and "
                                                      "checksum are compared."))
                                .arg(index.archives().at(member.archive).name, text::escaped(member.entryName))
                                .arg(member.size)
                                .arg(differences::maxComparedBytes / (1024 * 1024));
            // The empty copy is still added, so that copies and each row's values stay in step
            // with path.members.
            out.copies << copy;
            continue;
        }
        try {
            // The bytes are stored before the entries are parsed. When the read throws, bytes
            // stays unset, the message joins the problems and the copy is still added below.
            copy.bytes = index.read(member);
            copy.binary = linechanges::isBinary(*copy.bytes);
            if (!copy.binary)
                copy.entries = differences::entriesOf(member.entryName, *copy.bytes, &out.problems);
        } catch (const KeldorianError& failure) {
            out.problems << failure.message();
        }
        out.binary = out.binary || copy.binary;
        out.holdsEntries = out.holdsEntries || !copy.entries.isEmpty();
        out.copies << copy;
    }
    // Needs a path with at least one member.
    const GameMember& first = path.members.first();
    // When the bytes are compared, a copy that could not be read makes this false even if the rest
    // agree, because nothing shows that it matches.
    out.sameBytes = anyTooLarge ? std::all_of(path.members.cbegin(), path.members.cend(),
                                              [&first](const GameMember& member) {
                                                  return member.size == first.size && member.crc == first.crc;
                                              })
                                : std::all_of(out.copies.cbegin(), out.copies.cend(), [&out](const PathCopies::Copy& copy) {
                                      return copy.bytes && copy.bytes == out.copies.first().bytes;
                                  });

    // Every entry some copy holds, in the order met, then each of its keys.
    QList<QPair<const EditorKind*, QString>> entries;
    // The set answers quickly whether an entry was met, while the list keeps the order, which
    // becomes the order of the rows.
    QSet<QPair<const EditorKind*, QString>> met;
    for (const PathCopies::Copy& copy : std::as_const(out.copies)) {
        for (const EntryValues& values : copy.entries) {
            const auto entry = qMakePair(values.kind, values.entry);
            if (!met.contains(entry)) {
                met.insert(entry);
                entries.append(entry);
            }
        }
    }
    for (const auto& [kind, entry] : entries) {
        // Keys are gathered from every copy, so a field that only one copy holds still gets a row,
        // with nothing for the others.
        QStringList keys;
        for (const PathCopies::Copy& copy : std::as_const(out.copies)) {
            for (const EntryValues& values : copy.entries) {
                if (values.kind != kind || values.entry != entry)
                    continue;
                for (const auto& field : values.values)
                    keys << field.first;
                for (const auto& list : values.lists)
                    keys << list.first;
            }
        }
        // Keeps the first occurrence of each key, so keys stay in the order met.
        keys.removeDuplicates();
        for (const QString& key : std::as_const(keys)) {
            // valueIn sets row.list while the values are collected. The row is kept when the first
            // value does not fill it: "5", "5", "7" counts 2 of 3 and stays, "5", "5", "5" counts
            // 3 of 3 and is dropped. A missing value differs from an empty one.
            PathCopies::Row row{kind, entry, key, false, {}};
            for (const PathCopies::Copy& copy : std::as_const(out.copies))
                row.values << valueIn(copy, kind, entry, key, row.list);
            // A lone copy shows every value it holds.
            if (row.values.size() == 1 || row.values.count(row.values.first()) < row.values.size())
                out.rows << row;
        }
    }
    return out;
}

} // namespace pathcopies
