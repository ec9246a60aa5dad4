/*
 * Follows a reference from the line that holds it to the text it names, and then checks that
 * editing this text leaves the rest of its bytes alone. hrefOf takes the reference out of an XML
 * line, resolve turns it into a path from the game's root, and read looks that path up in a list
 * of sources. GameText decodes the bytes found and encodes them again after an edit, remembering
 * the encoding and line breaks it met.
 */
#include "core/base/Error.h"
#include "core/database/Database.h"
#include "core/database/References.h"
#include "core/document/GameText.h"
#include "support/GameTexts.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

} // namespace

// A leading slash or backslash starts at the root, anything else at the folder of the referring
// file. From GameMechanics/RefTables/HeroClass.xdb, "../Texts/./Barbarian.txt" drops RefTables,
// ignores the dot and gives GameMechanics/Texts/Barbarian.txt. The part from # on is cut off. An
// empty result means that no file is named, as when four steps up start only two folders deep.
TEST(References, NameThePathFromTheGamesRootWithoutTheElement)
{
    struct Case {
        const char* from;
        const char* href;
        const char* path;
    };
    const Case cases[] = {
        {"GameMechanics/Spell/Combat_Spells/Fire/Fireball.xdb", "/Text/Game/Spells/Fireball/Name.txt",
         "Text/Game/Spells/Fireball/Name.txt"},
        {"GameMechanics/RefTables/HeroClass.xdb", "HeroClass/HeroClassBarbarian.txt",
         "GameMechanics/RefTables/HeroClass/HeroClassBarbarian.txt"},
        {"GameMechanics/Creature/Creatures/Neutrals/Black_Knight.xdb",
         "/GameMechanics/CreatureVisual/Creatures/Neutrals/Black_Knight.xdb#xpointer(/CreatureVisual)",
         "GameMechanics/CreatureVisual/Creatures/Neutrals/Black_Knight.xdb"},
        {"GameMechanics/RefTables/HeroClass.xdb", "../Texts/./Barbarian.txt", "GameMechanics/Texts/Barbarian.txt"},
        {"MapObjects/Haven/Alaric.xdb", "\\Text\\Game\\Heroes\\Alaric.txt", "Text/Game/Heroes/Alaric.txt"},
        {"Top.xdb", "Name.txt", "Name.txt"},
        // None: empty, an element of the file itself, above the root, a folder.
        {"GameMechanics/Artifact/Sword.xdb", "", ""},
        {"GameMechanics/Artifact/Sword.xdb", "   ", ""},
        {"GameMechanics/Artifact/Sword.xdb", "#n:inline(Texture)", ""},
        {"GameMechanics/Artifact/Sword.xdb", "../../../../etc/passwd", ""},
        {"GameMechanics/Artifact/Sword.xdb", "/../Name.txt", ""},
        {"GameMechanics/Artifact/Sword.xdb", "/Text/Game/", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(references::resolve(c.from, c.href), QString::fromUtf8(c.path)) << c.from << " " << c.href;

    // An empty href and a missing one are different answers: the first gives an empty string, the
    // second nullopt. An unclosed quote counts as missing.
    EXPECT_EQ(references::hrefOf("\t<NameFileRef href=\"/Text/A&amp;B.txt\"/>"), QString("/Text/A&B.txt"));
    EXPECT_EQ(references::hrefOf("\t<NameFileRef href=\"\"/>"), QString(""));
    EXPECT_EQ(references::hrefOf("\t<NameFileRef/>"), std::nullopt);
    EXPECT_EQ(references::hrefOf("\t<NameFileRef href=\"/Text/unclosed.txt/>"), std::nullopt);
}

TEST(References, ReadTheFirstSourceThatHoldsTheFile)
{
    TempFolder work, game;
    game.write("Text/Name.txt", "game");
    game.write("Text/Other.txt", "game other");
    work.write("Text/Name.txt", "work");
    const FolderDatabase workFiles(work.path()), gameFiles(game.path());
    // The order decides: with the work folder first, its Name.txt hides the game's, while
    // Other.txt is still found in the game. The list holds plain pointers, so both databases must
    // outlive it.
    const references::Sources both{&workFiles, &gameFiles};
    EXPECT_EQ(references::read(both, "Text/Name.txt")->bytes, "work");
    EXPECT_EQ(references::read(both, "Text/Name.txt")->source, &workFiles);
    EXPECT_EQ(references::read(both, "Text/Other.txt")->bytes, "game other");
    EXPECT_EQ(references::read(both, "Text/Missing.txt"), std::nullopt);
    // The empty path that resolve gives for "no file" is accepted here and finds nothing.
    EXPECT_EQ(references::read(both, ""), std::nullopt);
}

// A final line break is kept out of text() and put back by bytes(), so an edit cannot lose it. New
// breaks follow the file's own style: after "Jeden\nDwa" the edit is written with \n, after a file
// ending in \r\n with \r\n, and a file without any break gets \r\n.
TEST(GameText, ReadsEachEncodingAndWritesItBackChangingOnlyTheEdit)
{
    struct Case {
        QByteArray bytes;
        GameText::Encoding encoding;
        QString text;
        QByteArray edited; // after setText("Mroczny\nRycerz")
    };
    const Case cases[] = {
        {gameText("Czarny Rycerz<br><color=red>ż</color>\r\n"), GameText::Encoding::Utf16LittleEndian,
         "Czarny Rycerz<br><color=red>ż</color>", gameText("Mroczny\r\nRycerz\r\n")},
        {gameText("Jeden\nDwa"), GameText::Encoding::Utf16LittleEndian, "Jeden\nDwa", gameText("Mroczny\nRycerz")},
        {"Czarny <value=power> rycerz", GameText::Encoding::Utf8, "Czarny <value=power> rycerz", "Mroczny\r\nRycerz"},
        {"Łuk\nstrzały\n", GameText::Encoding::Utf8, "Łuk\nstrzały", "Mroczny\nRycerz\n"},
        {"\xEF\xBB\xBFZ\xC5\x82oto\r\n", GameText::Encoding::Utf8WithMark, "Złoto", "\xEF\xBB\xBFMroczny\r\nRycerz\r\n"},
        {"", GameText::Encoding::Utf8, "", "Mroczny\r\nRycerz"},
    };
    for (const Case& c : cases) {
        GameText text = GameText::read(c.bytes, "Name.txt");
        EXPECT_EQ(text.encoding(), c.encoding) << c.bytes.toHex().constData();
        EXPECT_EQ(text.text(), c.text);
        EXPECT_EQ(text.bytes(), c.bytes) << "unchanged, it comes back as read";
        // Setting the same text must not count as a rewrite; the bytes still match those read.
        text.setText(text.text());
        EXPECT_EQ(text.bytes(), c.bytes);
        text.setText("Mroczny\nRycerz");
        EXPECT_EQ(text.bytes(), c.edited) << c.bytes.toHex().constData();
        EXPECT_EQ(GameText::read(text.bytes(), "Name.txt").text(), "Mroczny\nRycerz");
    }

    // A text that was never read has no encoding to keep, and comes out as the UTF-16 little
    // endian that gameText makes.
    GameText fresh;
    fresh.setText("Nowy <br>artefakt");
    EXPECT_EQ(fresh.bytes(), gameText("Nowy <br>artefakt"));
}

TEST(GameText, RefusesWhatIsNoTextOrTooLarge)
{
    // In the second entry C5 opens a two-byte sequence, but a space follows where a continuation
    // byte is required. The third is one byte over the limit.
    const QByteArray refused[] = {
        QByteArray("\xFF\xFE\x41", 3),             // half a UTF-16 unit
        QByteArray("Z\xC5 oto"),                  // broken UTF-8
        QByteArray(GameText::maxBytes + 1, 'a'), // larger than any text
    };
    for (const QByteArray& bytes : refused) {
        try {
            GameText::read(bytes, "Text/Bad.txt");
            // ADD_FAILURE lets the loop go on to the remaining inputs, where FAIL would leave the
            // test.
            ADD_FAILURE() << "read " << bytes.left(8).toHex().constData();
        } catch (const KeldorianError& failure) {
            EXPECT_TRUE(failure.message().contains("Text/Bad.txt")) << failure.message().toStdString();
        }
    }
}
