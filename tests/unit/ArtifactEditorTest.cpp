/*
 * Checks how ArtifactEditor reads an artifact file, hands out its fields as text and saves them to
 * GameMechanics/Artifact in the work folder. A test writes made-up files to a temporary program
 * folder, loads one, saves changed values and compares the bytes written. The source file is never
 * the target: edits go to the copy in the work folder, and a refused load or save must leave both
 * the editor and that folder as they were. The last two tests go wider, to the refusal that all
 * editors share when nothing is loaded and to the folder the work mode selects.
 */
#include "core/base/Error.h"
#include "core/database/Database.h"
#include "core/database/Workspace.h"
#include "core/editors/ArtifactEditor.h"
#include "core/editors/ArtifactTableEditor.h"
#include "core/editors/BuildingEditor.h"
#include "core/editors/CreatureEditor.h"
#include "core/editors/HeroClassEditor.h"
#include "core/editors/HeroEditor.h"
#include "core/editors/RuneEditor.h"
#include "core/editors/SpellEditor.h"
#include "support/TempFolder.h"
#include "support/WindowsLacks.h"

#include <QDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A made-up artifact file in the game's layout, with LF line ends.
QByteArray artifactFile(const QByteArray& cls, const QByteArray& price = "100",
                        const QByteArray& merchant = "true")
{
    // The values go in unchecked, so a test can pass odd text such as " 1 500" or an empty class.
    // The last line has no line break, which the save tests rely on.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<ArtifactShared>\n"
           "\t<NameFileRef href=\"/Text/Name.txt\"/>\n"
           "\t<DescriptionFileRef href=\"/Text/Description.txt\"/>\n"
           "\t<Icon href=\"/Icons/Thing.xdb#xpointer(/Texture)\"/>\n"
           "\t<Type>" + cls + "</Type>\n"
           "\t<Slot>HEAD</Slot>\n"
           "\t<Model href=\"/Models/Thing.xdb#xpointer(/Model)\"/>\n"
           "\t<ArtifactSet/>\n"
           "\t<CostOfGold>" + price + "</CostOfGold>\n"
           "\t<AIValue>50</AIValue>\n"
           "\t<CanBeGeneratedToSell>" + merchant + "</CanBeGeneratedToSell>\n"
           "</ArtifactShared>";
}

// Expects bare LF line ends: "a\nb" becomes "a\r\nb", but text that already has CR LF would get a
// second CR. The array is taken by value, so the caller's bytes stay as they are.
QByteArray toCrLf(QByteArray bytes)
{
    return bytes.replace("\n", "\r\n");
}

// GoogleTest builds a new fixture for each test, so both folders start empty and no saved copy
// leaks from one test into the next.
class ArtifactEditorTest : public testing::Test {
protected:
    TempFolder program;
    TempFolder work;
    QString workFolder() const { return work.path() + '/'; }
    QString saved(const QString& name) const { return work.file("GameMechanics/Artifact/" + name); }
};

TEST_F(ArtifactEditorTest, LoadsTheFourFieldsFromTheirLines)
{
    // The spaces in the price and the capital in True are there to show that values come out
    // exactly as the file has them, neither trimmed nor normalised.
    program.write("Crown.xdb", artifactFile("ARTF_CLASS_RELIC", " 1 500", "True"));
    ArtifactEditor editor;
    editor.load(program.file("Crown.xdb"));
    EXPECT_EQ(editor.name(), "Crown");
    EXPECT_EQ(editor.value("class"), "ARTF_CLASS_RELIC");
    EXPECT_EQ(editor.value("price"), " 1 500");
    EXPECT_EQ(editor.value("ai-value"), "50");
    EXPECT_EQ(editor.value("merchant"), "True");
    EXPECT_EQ(ArtifactEditor::classes().rowOf("ARTF_CLASS_RELIC"), 2);
    EXPECT_EQ(ArtifactEditor::classes().rowOf("ARTF_CLASS_UNKNOWN"), std::nullopt);
}

TEST_F(ArtifactEditorTest, SavingUnchangedValuesOnlyMakesLineBreaksCrLf)
{
    const QByteArray original = artifactFile("ARTF_CLASS_RELIC");
    program.write("Crown.xdb", original);
    ArtifactEditor editor;
    editor.load(program.file("Crown.xdb"));
    const QString path = editor.save(editor.values(), workFolder());
    EXPECT_EQ(QDir::cleanPath(path), QDir::cleanPath(saved("Crown.xdb")));
    // The last line is no field, so it keeps having no line break.
    EXPECT_EQ(work.read("GameMechanics/Artifact/Crown.xdb"), toCrLf(original));
}

TEST_F(ArtifactEditorTest, SavesOnlyTheFourLinesItEdits)
{
    program.write("Crown.xdb", artifactFile("ARTF_CLASS_MINOR"));
    ArtifactEditor editor;
    editor.load(program.file("Crown.xdb"));
    // An empty class leaves <Type></Type> in place rather than dropping the line or closing the
    // tag on itself.
    editor.save({{"class", ""}, {"price", "0"}, {"ai-value", "7"}, {"merchant", "false"}}, workFolder());

    QByteArray expected = toCrLf(artifactFile("", "0", "false"));
    // artifactFile has no parameter for the AI value and writes 50, so the expected 7 is put in by
    // hand.
    expected.replace("<AIValue>50<", "<AIValue>7<");
    EXPECT_EQ(work.read("GameMechanics/Artifact/Crown.xdb"), expected);
    // A second save without a new load writes the same file again.
    editor.save({}, workFolder());
    EXPECT_EQ(work.read("GameMechanics/Artifact/Crown.xdb"), expected);
}

TEST_F(ArtifactEditorTest, RefusesFilesWhoseFieldsCannotBeFound)
{
    program.write("Good.xdb", artifactFile("ARTF_CLASS_MAJOR"));
    // The first 200 bytes end just after the opening bracket of the <Type> line, so none of the
    // four fields is there.
    program.write("Short.xdb", artifactFile("ARTF_CLASS_MAJOR").left(200));
    // The added comment moves each line down by one and the slot line turns into a second <Type>,
    // so neither its usual place nor its tag singles out the class line.
    QByteArray twice = "<!-- made elsewhere -->\n" + artifactFile("ARTF_CLASS_MAJOR");
    twice.replace("\t<Slot>HEAD</Slot>", "\t<Type>HEAD</Type>");
    program.write("TwoTypes.xdb", twice);

    ArtifactEditor editor;
    editor.load(program.file("Good.xdb"));
    for (const char* name : {"Short.xdb", "TwoTypes.xdb", "Missing.xdb"}) {
        EXPECT_THROW(editor.load(program.file(name)), KeldorianError) << name;
        // The file loaded before stays loaded.
        EXPECT_EQ(editor.name(), "Good");
        EXPECT_EQ(editor.value("class"), "ARTF_CLASS_MAJOR");
    }
}

TEST_F(ArtifactEditorTest, RefusesValuesThatWouldBreakTheFile)
{
    program.write("Crown.xdb", artifactFile("ARTF_CLASS_MINOR"));
    ArtifactEditor editor;
    editor.load(program.file("Crown.xdb"));
    // The first two values would break the XML markup, and the other two would split a field that
    // must stay on one line. The valid price passed along with them must not be kept either:
    // values are taken together or not at all.
    for (const char* value : {"7<8", "a&b", "1\n2", "1\r"}) {
        try {
            editor.save({{"price", "1"}, {"ai-value", value}}, workFolder());
            ADD_FAILURE() << value;
        } catch (const UsageError& e) {
            EXPECT_TRUE(e.message().contains("ai-value")) << e.message().toStdString();
        }
    }
    EXPECT_FALSE(work.exists("GameMechanics/Artifact/Crown.xdb"));
    EXPECT_EQ(editor.value("price"), "100");
}

TEST_F(ArtifactEditorTest, AFailedSaveWritesNothingAndKeepsTheDocument)
{
    program.write("Crown.xdb", artifactFile("ARTF_CLASS_MAJOR"));
    ArtifactEditor editor;
    editor.load(program.file("Crown.xdb"));

    EXPECT_THROW(editor.save({{"price", "1"}}, QString()), KeldorianError);
    // A file where the work folder's GameMechanics should be.
    work.write("GameMechanics", "in the way");
    EXPECT_THROW(editor.save({{"price", "2"}}, workFolder()), KeldorianError);
    EXPECT_THROW(editor.save({{"colour", "red"}}, workFolder()), UsageError);
    // The refused saves carried the prices 1 and 2, so 100 shows that neither stayed behind in the
    // loaded document.
    EXPECT_EQ(editor.value("price"), "100");
}

TEST_F(ArtifactEditorTest, NamesTheSavedFileAfterTheListEntry)
{
    program.write("Odd.XDB", artifactFile("ARTF_CLASS_MAJOR"));
    ArtifactEditor editor;
    editor.load(program.file("Odd.XDB"));
    EXPECT_EQ(editor.name(), "Odd");
    // The ending is replaced whatever its case, so Odd.XDB is saved as Odd.xdb.
    editor.save(editor.values(), workFolder());
    EXPECT_TRUE(work.exists("GameMechanics/Artifact/Odd.xdb"));
}

// The game finds an artifact by its path without case: entries named in three cases are one
// file, with one copy in the work folder, which the earlier-copy check guards as it guards a
// copy of the same name.
TEST_F(ArtifactEditorTest, EntriesThatDifferOnlyInCaseShareOneCopy)
{
    // The test needs a file system that can hold names differing only in case side by side.
    SKIP_WHERE_WINDOWS_LACKS(namesInOtherCase);
    for (const char* name : {"BootsOfTheRoad.xdb", "bootsoftheroad.xdb", "BOOTSOFTHEROAD.XDB"})
        program.write(name, artifactFile("ARTF_CLASS_MINOR"));
    ArtifactEditor first;
    first.load(program.file("BootsOfTheRoad.xdb"));
    // This first save fixes the spelling of the copy's name, which the saves of the other two
    // entries then follow.
    EXPECT_EQ(first.save({{"price", "7"}}, workFolder()), saved("BootsOfTheRoad.xdb"));

    for (const char* name : {"bootsoftheroad.xdb", "BOOTSOFTHEROAD.XDB"}) {
        ArtifactEditor other;
        other.load(program.file(name));
        EXPECT_EQ(other.destination(workFolder()), saved("BootsOfTheRoad.xdb")) << name;
        // Without the third argument the earlier copy is protected; passing true allows it to be
        // replaced. The price therefore goes from 7 to 9 and never to 8.
        EXPECT_THROW(other.save({{"price", "8"}}, workFolder()), EditedCopyAtStake) << name;
        EXPECT_EQ(other.save({{"price", "9"}}, workFolder(), true), saved("BootsOfTheRoad.xdb")) << name;
        EXPECT_TRUE(other.saveNote().isEmpty());
    }
    EXPECT_EQ(QDir(work.file("GameMechanics/Artifact")).entryList(QDir::Files, QDir::Name),
              QStringList{"BootsOfTheRoad.xdb"});
    EXPECT_TRUE(work.read("GameMechanics/Artifact/BootsOfTheRoad.xdb").contains("<CostOfGold>9<"));

    // Two copies an older version made: the save writes the first by name and says so.
    work.write("GameMechanics/Artifact/bootsoftheroad.xdb", toCrLf(artifactFile("ARTF_CLASS_MINOR")));
    ArtifactEditor again;
    again.load(program.file("bootsoftheroad.xdb"));
    // The loaded entry matches the second copy letter for letter, yet the first by name is
    // written: capitals sort before small letters. The other copy is left alone, and the note
    // names it.
    EXPECT_EQ(again.save({{"price", "10"}}, workFolder(), true), saved("BootsOfTheRoad.xdb"));
    EXPECT_TRUE(again.saveNote().contains(QDir::toNativeSeparators(saved("bootsoftheroad.xdb"))))
        << again.saveNote().toStdString();
    // The parentheses keep the macro from taking the comma inside the braces for the end of an
    // argument.
    EXPECT_EQ(QDir(work.file("GameMechanics/Artifact")).entryList(QDir::Files, QDir::Name),
              (QStringList{"BootsOfTheRoad.xdb", "bootsoftheroad.xdb"}));
}

// A save with no file loaded once wrote an empty ".xdb" into the artifact folder; every editor
// now refuses it with the same message and writes nothing.
TEST_F(ArtifactEditorTest, EveryEditorRefusesASaveWithNoFileLoaded)
{
    // A unique_ptr cannot be copied out of an initializer list, so the editors are added one by
    // one.
    std::vector<std::unique_ptr<EditedFile>> files;
    files.push_back(std::make_unique<ArtifactEditor>());
    files.push_back(std::make_unique<CreatureEditor>());
    files.push_back(std::make_unique<SpellEditor>());
    files.push_back(std::make_unique<RuneEditor>());
    files.push_back(std::make_unique<BuildingEditor>());
    files.push_back(std::make_unique<HeroEditor>());
    QStringList messages;
    for (const auto& file : files) {
        try {
            file->save({}, workFolder());
            ADD_FAILURE() << "saved with no file loaded";
        } catch (const NothingWritten& refused) {
            messages << refused.message();
        }
        EXPECT_THROW(file->destination(workFolder()), NothingWritten);
    }
    Workspace state;
    state.programFolder = program.path();
    state.workFolder = workFolder();
    ArtifactTableEditor artifacts;
    HeroClassEditor classes;
    // The casts give both pointers one type, without which the type of the braced list could not
    // be deduced.
    for (CentralTable* table : {static_cast<CentralTable*>(&artifacts), static_cast<CentralTable*>(&classes)}) {
        try {
            table->save({}, state);
            ADD_FAILURE() << "saved with no record loaded";
        } catch (const NothingWritten& refused) {
            messages << refused.message();
        }
    }
    // Six files and two tables make eight messages. The count comes before the duplicates are
    // removed, since a single message left over would otherwise also pass if some editor had not
    // refused.
    ASSERT_EQ(messages.size(), 8);
    messages.removeDuplicates();
    EXPECT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
    // Hidden entries count too, so a leftover dot file would fail the test; "." and ".." are left
    // out because they are in any folder.
    EXPECT_TRUE(QDir(work.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST(ArtifactListFolder, FollowsTheWorkMode)
{
    TempFolder work;
    Workspace state;
    // Only the text of the paths is compared, so this folder need not exist.
    state.programFolder = "/opt/game";
    state.workFolder = work.path() + '/';
    EXPECT_EQ(state.source()->location(ArtifactEditor::relativeFolder()), "/opt/game/GameMechanics/Artifact");
    // In editor mode the work folder's copy, also before it exists: never the file-system root.
    state.workMode = WorkMode::Editor;
    EXPECT_EQ(state.source()->location(ArtifactEditor::relativeFolder()), work.path() + "/GameMechanics/Artifact");
}

} // namespace
