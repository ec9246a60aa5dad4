#include "core/base/Error.h"
#include "core/database/Workspace.h"
#include "core/editors/HeroClassEditor.h"
#include "core/editors/HeroEditor.h"
#include "core/editors/Kinds.h"
#include "support/HeroClassTables.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

const QString classTable = QStringLiteral("GameMechanics/RefTables/HeroClass.xdb");

// A program folder whose hero class table holds 24 classes, as published mods' tables do.
class ClassTableRecords : public testing::Test {
protected:
    void SetUp() override
    {
        program.write(classTable, heroClassTableOf(twentyFourClasses()));
        state.programFolder = program.path();
        state.databaseFolder = program.file("GameMechanics");
        state.workFolder = work.path() + '/';
    }

    TempFolder program;
    TempFolder work;
    Workspace state;
};

} // namespace

// The seven first, as the editor has always listed them, then the table's others in file order,
// each once; HERO_CLASS_NONE is no class to edit.
TEST_F(ClassTableRecords, EveryClassOfTheTableIsListedAndOpens)
{
    QStringList expected = HeroClassEditor::entries();
    for (const QByteArray& id : twentyFourClasses().mid(7))
        expected << QString::fromLatin1(id);
    const QStringList listed = editorKind("hero-class").list(state, {});
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(listed.size(), 24);
    HeroClassEditor editor;
    for (const QString& entry : listed) {
        SCOPED_TRACE(entry.toStdString());
        editor.open(state, entry);
        EXPECT_EQ(editor.readOnlyValues().last(), (QPair<QString, QByteArray>{"attribute-sum", "100"}));
    }
    // The barbarian's own skill is its racial one; a class of a mod has every skill under its key.
    editor.open(state, "HERO_CLASS_BARBARIAN");
    EXPECT_EQ(editor.value("racial"), "16");
    EXPECT_FALSE(editor.has("demonic-rage"));
    editor.open(state, "HERO_CLASS_MOD_3");
    EXPECT_FALSE(editor.has("racial"));
    EXPECT_EQ(editor.value("demonic-rage"), "16");
    EXPECT_THROW(editor.open(state, "HERO_CLASS_NONE"), UsageError);
    EXPECT_THROW(editor.open(state, "HERO_CLASS_ELEMENTALIST"), UsageError);
    EXPECT_EQ(editor.entry(), "HERO_CLASS_MOD_3");

    // A table a class is twice in lists it once, and refuses to open it.
    program.write(classTable, heroClassTableOf(twentyFourClasses() << "HERO_CLASS_MOD_3"));
    EXPECT_EQ(editorKind("hero-class").list(state, {}), expected);
    HeroClassEditor twice;
    EXPECT_THROW(twice.open(state, "HERO_CLASS_MOD_3"), KeldorianError);
}

// A class of a mod is edited as any record: its own lines change, and no other byte.
TEST_F(ClassTableRecords, AClassOfAModIsEditedInItsOwnRecord)
{
    HeroClassEditor editor;
    editor.open(state, "HERO_CLASS_MOD_9");
    editor.save({{"luck", "5"}, {"demonic-rage", "18"}, {"knowledge", "20"}, {"attack", "30"}}, state);
    editor.open(state, "HERO_CLASS_BARBARIAN");
    editor.save({{"racial", "10"}, {"learning", "13"}}, state);

    QByteArray expected = heroClassTableOf(twentyFourClasses());
    const auto change = [&expected](const QByteArray& id, const QByteArray& from, const QByteArray& to) {
        const qsizetype record = expected.indexOf("<ID>" + id + "</ID>");
        const qsizetype at = expected.indexOf(from, record);
        ASSERT_GT(record, 0);
        ASSERT_GT(at, record);
        expected.replace(at, from.size(), to);
    };
    change("HERO_CLASS_MOD_9", "HERO_SKILL_LUCK</SkillID>\r\n\t\t\t\t\t\t<Prob>7<", "HERO_SKILL_LUCK</SkillID>\r\n\t\t\t\t\t\t<Prob>5<");
    change("HERO_CLASS_MOD_9", "RAGE</SkillID>\r\n\t\t\t\t\t\t<Prob>16<", "RAGE</SkillID>\r\n\t\t\t\t\t\t<Prob>18<");
    change("HERO_CLASS_MOD_9", "<OffenceProb>25<", "<OffenceProb>30<");
    change("HERO_CLASS_MOD_9", "<KnowledgeProb>25<", "<KnowledgeProb>20<");
    change("HERO_CLASS_BARBARIAN", "RAGE</SkillID>\r\n\t\t\t\t\t\t<Prob>16<", "RAGE</SkillID>\r\n\t\t\t\t\t\t<Prob>10<");
    change("HERO_CLASS_BARBARIAN", "LEARNING</SkillID>\r\n\t\t\t\t\t\t<Prob>7<", "LEARNING</SkillID>\r\n\t\t\t\t\t\t<Prob>13<");
    EXPECT_EQ(work.read(classTable), expected);

    // The sums hold for a mod's class as for the seven.
    editor.open(state, "HERO_CLASS_MOD_16");
    EXPECT_THROW(editor.save({{"demonic-rage", "17"}}, state), NothingWritten);
}

// A hero's class is a class row or any class of the table it is read beside; a stored class of
// neither is kept until another is chosen.
TEST_F(ClassTableRecords, AHeroTakesAnyClassOfTheTableBesideIt)
{
    const QString hero = QStringLiteral("MapObjects/Academy/Nathir.(AdvMapHeroShared).xdb");
    program.write(hero, sampleFile(hero));
    const std::unique_ptr<EditedFile> nathir = editorKind("hero").open(state, "Academy/Nathir.(AdvMapHeroShared).xdb");
    EXPECT_EQ(nathir->value("class"), "HERO_CLASS_ELEMENTALIST");
    EXPECT_EQ(nathir->moreRows("class").size(), 17);
    EXPECT_EQ(nathir->moreRows("class").first(), "HERO_CLASS_BARBARIAN");

    nathir->edit({{"class", "HERO_CLASS_ELEMENTALIST"}, {"attack", "4"}});
    EXPECT_THROW(nathir->edit({{"class", "HERO_CLASS_MOD_99"}}), UsageError);
    EXPECT_THROW(nathir->edit({{"class", "HERO_CLASS_NONE"}}), UsageError);
    EXPECT_EQ(nathir->value("class"), "HERO_CLASS_ELEMENTALIST");
    nathir->save({{"class", "HERO_CLASS_MOD_12"}}, state.workFolder);
    EXPECT_TRUE(work.read(hero).contains("\t<Class>HERO_CLASS_MOD_12</Class>\r\n"));

    // In editor mode the work folder's table is the one beside the hero, once it has one.
    work.write(classTable, heroClassTableOf({"HERO_CLASS_KNIGHT", "HERO_CLASS_SHAMAN"}));
    state.workMode = WorkMode::Editor;
    EXPECT_EQ(HeroClassEditor::classesFor(state), HeroClassEditor::entries() << "HERO_CLASS_SHAMAN");
    work.write(classTable, "not a table");
    EXPECT_EQ(HeroClassEditor::classesFor(state), HeroClassEditor::entries());
}
