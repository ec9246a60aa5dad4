#include "core/base/Error.h"
#include "core/database/Workspace.h"
#include "core/editors/Kinds.h"
#include "core/mods/Differences.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QByteArray shown(const QList<LineChange>& changes)
{
    QByteArray out;
    // A zero in after means the line exists only in the old file. Line numbers start at 1, so zero
    // is free to mark that. A changed second line reads "-2 b;+2 B;".
    for (const LineChange& change : changes)
        out += (change.after ? "+" + QByteArray::number(change.after) : "-" + QByteArray::number(change.before)) + ' '
               + change.text + ';';
    return out;
}

TEST(LineChanges, NameEachLineByItsPlaceInItsOwnFile)
{
    struct Case {
        const char* before;
        const char* after;
        const char* changes;
    };
    const QList<Case> cases{
        {"a\nb\nc\n", "a\nb\nc\n", ""},
        {"a\nb\nc\n", "a\nB\nc\n", "-2 b;+2 B;"},
        {"a\nc\n", "a\nb\nc\n", "+2 b;"},
        {"a\nb\nc\n", "a\nc\n", "-2 b;"},
        {"x\na\nb\n", "a\nb\ny\n", "-1 x;+3 y;"},
        {"a\r\nb\r\n", "a\nb\n", ""}, // line breaks of either system are alike
        {"", "a\n", "+1 a;"},
        {"a\nb\nc\nd\n", "d\nc\nb\na\n", "-1 a;-2 b;-3 c;+2 c;+3 b;+4 a;"},
        // A lone CR ends a line as the editors read it; a last line needs no break.
        {"a\rb\rc", "a\nb\r\nc\n", ""},
        {"a\rb\rc", "a\rB\rc", "-2 b;+2 B;"},
        {"a\n\n", "a\n", "-2 ;"},
        {"a\r\n\r\nb", "a\n\nb\n\n", "+4 ;"},
        {"x\r\ny\r\n", "x\ry\r", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(linechanges::compare(c.before, c.after)), c.changes) << c.before << "|" << c.after;
}

TEST(LineChanges, AreBoundedByTheFilesSizesAndListAtMostTheLimit)
{
    // Many short lines each way, none alike: the listing stops at the limit and counts the rest.
    QByteArray before;
    QByteArray after;
    for (int i = 0; i < 300'000; ++i) {
        before += QByteArray::number(i) + '\n';
        after += 'x' + QByteArray::number(i) + '\n';
    }
    qsizetype more = -1;
    const QList<LineChange> changes = linechanges::compare(before, after, &more);
    ASSERT_EQ(changes.size(), linechanges::maxLineChanges);
    EXPECT_EQ(more, 600'000 - linechanges::maxLineChanges);
    EXPECT_EQ(changes.first().before, 1);
    EXPECT_EQ(changes.first().text, "0");

    // Lines alike at both ends are never listed; a middle small enough is matched line by line,
    // with long lines compared once each.
    const QByteArray line(4096, 'a');
    QByteArray middleBefore;
    QByteArray middleAfter;
    for (int i = 0; i < 1000; ++i) {
        middleBefore += line + QByteArray::number(i % 7) + '\n';
        middleAfter += line + QByteArray::number(i % 5) + '\n';
    }
    more = -1;
    const QList<LineChange> matched = linechanges::compare(before + middleBefore + before, before + middleAfter + before, &more);
    EXPECT_EQ(more, 0);
    ASSERT_FALSE(matched.isEmpty());
    EXPECT_LT(matched.size(), 2000);
    for (const LineChange& change : matched) {
        EXPECT_GT(std::max(change.before, change.after), 300'000);
        EXPECT_LE(std::max(change.before, change.after), 301'000);
    }
}

TEST(EntriesOf, AFileOfAKindGivesItsEntriesAndOtherFilesNone)
{
    const QString creature = "GameMechanics/Creature/Creatures/Haven/Peasant.xdb";
    // The path alone decides the kind, and the entry is named by the part below that kind's
    // folder.
    const QList<EntryValues> peasant = differences::entriesOf(creature, sampleFile(creature));
    ASSERT_EQ(peasant.size(), 1);
    EXPECT_EQ(peasant[0].kind->name, "creature");
    EXPECT_EQ(peasant[0].entry, "Haven/Peasant.xdb");
    EXPECT_EQ(peasant[0].lists.size(), 1);

    // A central table holds every record.
    const QString table = "GameMechanics/RefTables/Artifacts.xdb";
    const QList<EntryValues> records = differences::entriesOf(table, sampleFile(table));
    // The expected number comes from the kind's own list of entries, so the test needn't know how
    // many artifacts there are.
    EXPECT_EQ(records.size(), editorKind("artifact-record").list({}, {}).size());

    // A file in no kind's folder, or a kind's file that is not one, is none; the latter says so.
    QStringList notes;
    EXPECT_TRUE(differences::entriesOf("Text/Notes.txt", "a\n", &notes).isEmpty());
    EXPECT_TRUE(notes.isEmpty());
    EXPECT_TRUE(differences::entriesOf(creature, "<Creature/>\n", &notes).isEmpty());
    // Only the malformed creature has added a note. The size is asserted first because the next
    // line reads notes[0].
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes[0].startsWith("creature Haven/Peasant.xdb: ")) << notes[0].toStdString();
}

TEST(EntriesOf, EveryEntryTheKindsListFromTheSampleIsFoundFromItsFilesPath)
{
    // What each kind lists for every choice of its options, as show names it...
    Workspace state;
    state.programFolder = QStringLiteral(KELDORIAN_SAMPLE);
    QSet<QString> listed;
    for (const EditorKind& kind : editorKinds()) {
        QList<QPair<QString, QMap<QString, QString>>> choices{{QString(), {}}};
        for (const ListOption& option : kind.listOptions) {
            QList<QPair<QString, QMap<QString, QString>>> wider;
            for (const auto& [prefix, options] : choices) {
                for (const QString& value : option.values()) {
                    QMap<QString, QString> more = options;
                    more.insert(option.name, value);
                    wider.append({prefix + value + '/', more});
                }
            }
            choices = wider;
        }
        for (const auto& [prefix, options] : choices) {
            try {
                for (const QString& name : kind.list(state, options))
                    listed << kind.name + ' ' + prefix + name;
            } catch (const UsageError&) {
                // A choice no town has (a building of another town's).
            }
        }
    }
    // ...is what the sample's files give, each read alone and known by its path.
    QSet<QString> found;
    const QDir sample(QStringLiteral(KELDORIAN_SAMPLE));
    QDirIterator files(sample.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = sample.relativeFilePath(files.next());
        for (const EntryValues& entry : differences::entriesOf(path, sampleFile(path)))
            found << entry.kind->name + ' ' + entry.entry;
    }
    EXPECT_EQ(found, listed);
    EXPECT_GT(listed.size(), 150);
}

TEST(CompareEntry, ReportsChangedFieldsAndListEntriesAddedAndRemoved)
{
    EntryValues before{nullptr, "Haven/Duncan", {{"class", "A"}, {"gone", "1"}}, {{"skills", {"S1:M1", "S2:M1"}}}};
    EntryValues after{nullptr, "Haven/Duncan", {{"class", "B"}, {"new", "2"}}, {{"skills", {"S1:M2", "S2:M1", "S3:M1"}}}};
    const FileDifference difference = differences::compareEntry(before, after);
    ASSERT_EQ(difference.fields.size(), 3);
    EXPECT_EQ(difference.fields[0].key, "class");
    EXPECT_EQ(difference.fields[1].key, "new");
    EXPECT_FALSE(difference.fields[1].before.has_value());
    EXPECT_EQ(difference.fields[2].key, "gone");
    EXPECT_FALSE(difference.fields[2].after.has_value());
    // A changed mastery is a removal, then an addition.
    ASSERT_EQ(difference.lists.size(), 3);
    EXPECT_EQ(difference.lists[0].entry, "S1:M1");
    EXPECT_FALSE(difference.lists[0].added);
    EXPECT_EQ(difference.lists[1].entry, "S1:M2");
    EXPECT_EQ(difference.lists[2].entry, "S3:M1");
    EXPECT_TRUE(difference.lists[2].added);

    // An entry held twice counts twice: one of them gone is one removal.
    const EntryValues twice{nullptr, "Haven/Duncan", {}, {{"perks", {"P1", "P2", "P1"}}}};
    const EntryValues once{nullptr, "Haven/Duncan", {}, {{"perks", {"P2", "P1"}}}};
    const FileDifference fewer = differences::compareEntry(twice, once);
    ASSERT_EQ(fewer.lists.size(), 1);
    EXPECT_EQ(fewer.lists[0].entry, "P1");
    EXPECT_FALSE(fewer.lists[0].added);
    EXPECT_TRUE(differences::compareEntry(once, once).lists.isEmpty());
}

} // namespace
