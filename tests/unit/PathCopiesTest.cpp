/*
 * Builds small games out of zip archives in a temporary folder and checks how the copies of one
 * path are compared. A test hands its copies to GameOfCopies, which writes one archive for each,
 * and then calls compared, which indexes the game as played and passes the found entry to
 * pathcopies::comparePath. The copies come back in the order they were given, so index 0 stands
 * for data/data.pak and index 1 for Maps/Mod1.h5m. The expected values, flags and problems are
 * written against that order.
 */
#include "core/database/GameIndex.h"
#include "core/mods/PathCopies.h"
#include "support/SampleFiles.h"
#include "support/TempFolder.h"
#include "support/ZipWriter.h"

#include <gtest/gtest.h>

namespace {

// The replacement rests on the sample having an attack of 1; with another number nothing would be
// replaced and the copy would equal the sample.
QByteArray peasantWithAttack(const char* attack)
{
    return sampleFile(peasant).replace("<AttackSkill>1<", QByteArray("<AttackSkill>") + attack + '<');
}

// Swaps the self-closing list for one with a single item. The tab and the CRLF belong to the
// searched text, so the swap needs the sample's line breaks as they are.
QByteArray peasantKnowing(const char* spell)
{
    return sampleFile(peasant).replace(
        "\t<KnownSpells/>\r\n", QByteArray("\t<KnownSpells>\r\n\t\t<Item>\r\n\t\t\t<Spell>") + spell
                                    + "</Spell>\r\n\t\t\t<Mastery>MASTERY_BASIC</Mastery>\r\n\t\t</Item>\r\n\t</KnownSpells>\r\n");
}

// A game whose archives hold the copies given, dated a year apart in the order given.
struct GameOfCopies {
    TempFolder folder;
    explicit GameOfCopies(const QString& path, const QList<ZipMember>& copies)
    {
        folder.write("bin/H5_Game.exe", "placeholder");
        for (int i = 0; i < copies.size(); ++i) {
            ZipMember member = copies[i];
            member.name = path.toUtf8();
            // Three copies get the years 2006, 2007 and 2008, in data/data.pak, Maps/Mod1.h5m and
            // Maps/Mod2.h5m.
            member.year = 2006 + i;
            writeZip(folder.file(i == 0 ? QStringLiteral("data/data.pak") : QStringLiteral("Maps/Mod%1.h5m").arg(i)),
                     {member});
        }
    }
    // The path must be one the archives hold, since the found entry is dereferenced at once. The
    // index lives no longer than this call.
    PathCopies compared(const QString& path) const
    {
        const GameIndex index(folder.path(), GameView::Played);
        return pathcopies::comparePath(index, *index.find(path));
    }
};

QStringList keysOf(const PathCopies& copies)
{
    QStringList keys;
    for (const PathCopies::Row& row : copies.rows)
        keys << row.key;
    return keys;
}

} // namespace

TEST(PathCopies, RowsAreTheFieldsAndListsWhoseCopiesDiffer)
{
    const GameOfCopies game(peasant, {{{}, sampleFile(peasant)}, {{}, peasantWithAttack("5")}, {{}, peasantKnowing("SPELL_CURSE")}});
    const PathCopies copies = game.compared(peasant);
    ASSERT_EQ(copies.copies.size(), 3);
    EXPECT_TRUE(copies.holdsEntries);
    EXPECT_FALSE(copies.sameBytes);
    EXPECT_FALSE(copies.comparesLines());
    EXPECT_EQ(keysOf(copies), (QStringList{"attack", "spells"}));
    EXPECT_EQ(copies.rows[0].values, (QList<std::optional<QString>>{"1", "5", "1"}));
    EXPECT_FALSE(copies.rows[0].list);
    // A list without items still has a value, the empty string; a copy that cannot be read has no
    // value at all.
    EXPECT_EQ(copies.rows[1].values, (QList<std::optional<QString>>{"", "", "SPELL_CURSE:MASTERY_BASIC"}));
    EXPECT_TRUE(copies.rows[1].list);
}

TEST(PathCopies, WhatNoFieldTellsApartIsComparedLineByLine)
{
    // The binary copies state their length of 6, because the zero byte would otherwise end the
    // literal after four characters.
    const struct {
        const char* what;
        QString path;
        QList<ZipMember> copies;
        int rows;
        bool sameBytes, binary, comparesLines;
    } cases[] = {
        {"a text file of no editor", "Text/Notes.txt", {{{}, "first\n"}, {{}, "second\n"}}, 0, false, false, true},
        {"a change outside the fields", peasant, {{{}, sampleFile(peasant)}, {{}, sampleFile(peasant) + "\r\n"}}, 0,
         false, false, true},
        {"copies with the same bytes", peasant, {{{}, sampleFile(peasant)}, {{}, sampleFile(peasant)}}, 0, true, false,
         false},
        {"a binary copy", "Icons/A.dds", {{{}, QByteArray("DDS \0\1", 6)}, {{}, QByteArray("DDS \0\2", 6)}}, 0, false,
         true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const GameOfCopies game(c.path, c.copies);
        const PathCopies copies = game.compared(c.path);
        EXPECT_EQ(copies.rows.size(), c.rows);
        EXPECT_EQ(copies.sameBytes, c.sameBytes);
        EXPECT_EQ(copies.binary, c.binary);
        EXPECT_EQ(copies.comparesLines(), c.comparesLines);
    }
}

TEST(PathCopies, ALoneCopyShowsEveryValueAndAnUnreadableCopyIsNamed)
{
    const GameOfCopies lone(peasant, {{{}, sampleFile(peasant)}});
    const PathCopies one = lone.compared(peasant);
    EXPECT_TRUE(keysOf(one).contains("attack"));
    EXPECT_TRUE(keysOf(one).contains("spells"));

    ZipMember broken{{}, sampleFile(peasant)};
    broken.broken = true;
    const GameOfCopies game(peasant, {{{}, sampleFile(peasant)}, broken});
    const PathCopies copies = game.compared(peasant);
    ASSERT_EQ(copies.copies.size(), 2);
    EXPECT_FALSE(copies.copies[1].bytes.has_value());
    ASSERT_EQ(copies.problems.size(), 1);
    EXPECT_TRUE(copies.problems[0].contains(QDir::toNativeSeparators("Maps/Mod1.h5m"))) << copies.problems[0].toStdString();
    // Both members were given the same sample, yet an unreadable copy may not count as equal.
    EXPECT_FALSE(copies.sameBytes);
    // It holds no value: each row shows it lacking.
    ASSERT_FALSE(copies.rows.isEmpty());
    EXPECT_FALSE(copies.rows[0].values[1].has_value());
}

TEST(PathCopies, ACopyTooLargeToReadIsComparedBySizeAndChecksum)
{
    // One byte over the limit is the smallest size that is no longer read.
    ZipMember large{{}, QByteArray(differences::maxComparedBytes + 1, '\n')};
    large.deflated = true;
    const QString text = QStringLiteral("Text/Large.txt");
    const GameOfCopies same(text, {large, large});
    const PathCopies alike = same.compared(text);
    ASSERT_EQ(alike.copies.size(), 2);
    EXPECT_FALSE(alike.copies[0].bytes.has_value());
    // Neither copy has bytes to show, so this answer comes from what the archives record of them.
    EXPECT_TRUE(alike.sameBytes);
    EXPECT_FALSE(alike.comparesLines());
    ASSERT_EQ(alike.problems.size(), 2);
    EXPECT_TRUE(alike.problems[0].contains("data/data.pak")) << alike.problems[0].toStdString();

    ZipMember other = large;
    // The size stays the same and one byte differs, so size alone could not tell these two apart.
    other.data[7] = 'x';
    const GameOfCopies differ(text, {{{}, "small\n"}, large, other});
    const PathCopies unlike = differ.compared(text);
    EXPECT_FALSE(unlike.sameBytes);
    EXPECT_TRUE(unlike.copies[0].bytes.has_value());
    EXPECT_FALSE(unlike.copies[1].bytes.has_value() || unlike.copies[2].bytes.has_value());
    // One problem for each large copy; the small one beside them is still read.
    EXPECT_EQ(unlike.problems.size(), 2);
}
