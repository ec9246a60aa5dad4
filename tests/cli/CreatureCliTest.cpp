/*
 * Drives the list, show and set commands for creatures and checks the exit code, the output and
 * the bytes that end up on disk. The fixture reads from a program folder and gives each test an
 * empty work folder, so a test can tell what a command wrote by looking there. Exit code 2 stands
 * for arguments refused as such, 1 for an edit that the creature's file does not allow.
 */
#include "cli/CliRun.h"
#include "support/SampleFiles.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

class CreatureCli : public ::testing::Test {
protected:
    // The sample program folder is only read; every write goes to work.
    CliResult cli(const QStringList& arguments, const QString& program = QStringLiteral(KELDORIAN_SAMPLE)) const
    {
        return runCli(QStringList{"--program-folder", program, "--work-folder", work.path()} + arguments);
    }

    // NoDotAndDotDot is needed: with the entries . and .. counted, no folder would ever be empty.
    bool workIsEmpty() const { return QDir(work.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot); }

    TempFolder work;
};


} // namespace

TEST_F(CreatureCli, ListsOneTownFolder)
{
    CliResult run = cli({"list", "creature", "--town", "Haven/Renegates"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "Champion.xdb\nZealot.xdb\n");
    // Haven lists its own files, not those of Haven/Renegates.
    run = cli({"list", "creature", "--town", "Haven"});
    EXPECT_EQ(run.out, "Bowman.xdb\nPeasant.xdb\n");
}

TEST_F(CreatureCli, ShowsEveryFieldAsStored)
{
    CliResult run = cli({"show", "creature", "Academy/Mage.xdb"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "attack=10\ndefence=10\nshots=3\nmin-damage=7\nmax-damage=7\nspeed=4\ninitiative=10\n"
                       "hit-points=18\nmana=25\nability-uses=0\ngate=0\nelement-1=ELEMENT_AIR\n"
                       "element-2=ELEMENT_FIRE\nweekly-growth=4\nwood=0\nore=0\nmercury=0\ncrystals=0\n"
                       "sulphur=0\ngems=0\ngold=290\n"
                       "name=Mage\ndescription=<color=yellow>Mage</color>: a made-up description.<br>Worth <value=cost> gold.\n");

    run = cli({"show", "creature", "Inferno/Hellhound.xdb", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
    // As many keys as the text form has lines: 21 stored fields, then name and description.
    // Numbers are JSON strings too, so toString() on a plain number would give an empty string
    // below.
    EXPECT_EQ(json.size(), 23);
    EXPECT_EQ(json.value("gate").toString(), "2");
    EXPECT_EQ(json.value("element-2").toString(), "ELEMENT_FIRE");
}

TEST_F(CreatureCli, SetAddsSpellsInOrderThenRewritesFields)
{
    // Spells and fields are mixed on purpose of order: the additions are applied as given,
    // whatever fields stand between them.
    CliResult run = cli({"set", "creature", "Haven/Peasant.xdb", "gold=99", "add-spell=SPELL_HASTE:MASTERY_BASIC",
                   "element-1=ELEMENT_EARTH", "add-spell=SPELL_SLOW:MASTERY_EXTRA_EXPERT"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.trimmed(), QDir::toNativeSeparators(work.file(peasant)));

    const QList<QByteArray> lines = work.read(peasant).split('\n');
    // Each spell goes first in the block, so the last one given leads.
    EXPECT_EQ(lines.value(11), "\t<KnownSpells>\r");
    // The opening tag is at index 11 and each entry takes four lines: SPELL_SLOW fills 12 to 15,
    // SPELL_HASTE 16 to 19, and the closing tag follows at 20. Splitting at the line feed leaves
    // the carriage return on each line.
    EXPECT_EQ(lines.value(13), "\t\t\t<Spell>SPELL_SLOW</Spell>\r");
    EXPECT_EQ(lines.value(14), "\t\t\t<Mastery>MASTERY_EXTRA_EXPERT</Mastery>\r");
    EXPECT_EQ(lines.value(17), "\t\t\t<Spell>SPELL_HASTE</Spell>\r");
    EXPECT_EQ(lines.value(20), "\t</KnownSpells>\r");

    // Reads the work folder's copy back: gold=99 exists nowhere else. The fields must still be
    // found after the spell block has grown.
    run = cli({"--editor-mode", "show", "creature", "Haven/Peasant.xdb"});
    EXPECT_TRUE(run.out.contains("\nmana=0\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("\nelement-1=ELEMENT_EARTH\n"));
    EXPECT_TRUE(run.out.contains("\ngold=99\nname=Peasant\n")) << run.out.toStdString();
}

TEST_F(CreatureCli, RenegatesAreWrittenUnderHavenRenegates)
{
    const CliResult run = cli({"set", "creature", "Haven/Renegates/Champion.xdb", "speed=9"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(work.exists("GameMechanics/Creature/Creatures/Haven/Renegates/Champion.xdb"));
    EXPECT_FALSE(work.exists("GameMechanics/Creature/Creatures/Haven/Champion.xdb"));
}

TEST_F(CreatureCli, UsageErrorsWriteNothing)
{
    // Some cases put a valid edit before the bad one, such as attack=9 before an unknown spell, so
    // they also show that a command is refused whole. The lower-case haven shows that town names
    // are matched by case.
    const QStringList cases[] = {
        {"list", "creature"},
        {"list", "creature", "--town", "Castle"},
        {"show", "creature", "Peasant.xdb"},
        {"show", "creature", "haven/Peasant.xdb"},
        {"set", "creature", "Haven/Peasant.xdb", "luck=1"},
        {"set", "creature", "Haven/Peasant.xdb", "element-2=ELEMENT_LIGHT"},
        {"set", "creature", "Haven/Peasant.xdb", "attack=9", "add-spell=SPELL_NOTHING:MASTERY_BASIC"},
        {"set", "creature", "Haven/Peasant.xdb", "add-spell=SPELL_HASTE:MASTERY_BASIC", "add-spell=SPELL_HASTE"},
        {"set", "creature", "Haven/Peasant.xdb", "add-spell=SPELL_HASTE:MASTERY_GOD"},
    };
    for (const QStringList& arguments : cases) {
        const CliResult run = cli(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString() << ": " << run.err.toStdString();
    }
    // One check covers all the cases, since they share the work folder and none may leave a file.
    EXPECT_TRUE(workIsEmpty());
}

TEST_F(CreatureCli, FileErrorsWriteNothing)
{
    TempFolder program;
    // Well-formed XML without SpellPoints: the edit is refused although it names only attack.
    program.write("GameMechanics/Creature/Creatures/Dwarf/Broken.xdb",
                  "<?xml version=\"1.0\"?>\r\n<Creature>\r\n\t<AttackSkill>1</AttackSkill>\r\n</Creature>\r\n");
    CliResult run = cli({"set", "creature", "Dwarf/Broken.xdb", "attack=2"}, program.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("SpellPoints")) << run.err.toStdString();
    run = cli({"set", "creature", "Dwarf/Missing.xdb", "attack=2"}, program.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(workIsEmpty());
}

TEST_F(CreatureCli, RemoveSpellDeletesThatEntryAndADuplicateAddWritesNothing)
{
    const QString lich = QStringLiteral("GameMechanics/Creature/Creatures/Necropolis/Lich.xdb");
    const QString mage = QStringLiteral("GameMechanics/Creature/Creatures/Academy/Mage.xdb");

    // The last spell goes: the file's own empty form comes back, the fields move up with it.
    CliResult run = cli({"set", "creature", "Necropolis/Lich.xdb", "remove-spell=SPELL_PLAGUE"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QList<QByteArray> expected = QByteArray(sampleFile(lich)).split('\n');
    // Six lines go, the opening tag, the one four-line entry and the closing tag, and a single
    // empty element takes their place at index 11.
    expected.remove(11, 6);
    expected.insert(11, "\t<KnownSpells/>\r");
    EXPECT_EQ(work.read(lich), expected.join('\n'));
    run = cli({"--editor-mode", "show", "creature", "Necropolis/Lich.xdb"});
    EXPECT_TRUE(run.out.contains("mana=20\n")) << run.out.toStdString();

    // One of three: exactly its four lines.
    QList<QByteArray> mageLines = QByteArray(sampleFile(mage)).split('\n');
    const qsizetype at = mageLines.indexOf("\t\t\t<Spell>SPELL_ICE_BOLT</Spell>\r");
    // Also catches -1 for a spell not found, which would make the removal below start at a bad
    // index.
    ASSERT_GT(at, 12);
    run = cli({"set", "creature", "Academy/Mage.xdb", "remove-spell=SPELL_ICE_BOLT"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The entry opens one line above its Spell line, hence at - 1.
    mageLines.remove(at - 1, 4);
    EXPECT_EQ(work.read(mage), mageLines.join('\n'));

    // The first two cases pair an edit that could be applied with one that cannot: the second
    // SPELL_HASTE repeats the first, and gold=1 comes with the removal of a spell the creature
    // lacks. Neither half may be written.
    const struct {
        QStringList args;
        int exitCode;
        const char* says;
    } refused[] = {
        {{"set", "creature", "Haven/Peasant.xdb", "add-spell=SPELL_HASTE:MASTERY_BASIC",
          "add-spell=SPELL_HASTE:MASTERY_EXPERT"}, 1, "SPELL_HASTE"},
        {{"set", "creature", "Haven/Peasant.xdb", "gold=1", "remove-spell=SPELL_HASTE"}, 1, "SPELL_HASTE"},
        {{"set", "creature", "Preserve/Sprite.xdb", "add-spell=SPELL_HASTE:MASTERY_BASIC"}, 1, "SPELL_HASTE"},
        {{"set", "creature", "Haven/Peasant.xdb", "attack=ten"}, 2, "whole number"},
        {{"set", "creature", "Haven/Peasant.xdb", "gold=-5"}, 2, "gold"},
    };
    for (const auto& c : refused) {
        run = cli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
        // Names the files one by one because the work folder already holds the Lich and the Mage
        // from the edits above, so workIsEmpty() would fail here.
        EXPECT_FALSE(work.exists(peasant));
        EXPECT_FALSE(work.exists("GameMechanics/Creature/Creatures/Preserve/Sprite.xdb"));
    }
}
