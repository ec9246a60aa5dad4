#include "core/database/GameDatabase.h"
#include "support/TempFolder.h"
#include "support/ZipWriter.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QByteArray swordFile = "GameMechanics/Artifact/Sword.xdb";

// The game's archives are read where they lie, whatever the folders are called, and stay
// the user's files: while the editor has a game open, the mod manager renames, disables and
// deletes its mods.
TEST(GameArchiveFiles, AGameInAFolderOfAnyNameIsReadAndItsOpenArchivesStayFreeToRenameAndRemove)
{
    for (const QString& name : {QStringLiteral("Heroes V"), QStringLiteral("Gra Złota ąęśćżźń"),
                                QStringLiteral("ゲーム")}) {
        SCOPED_TRACE(name.toStdString());
        TempFolder folder;
        const QString game = folder.file(name);
        folder.write(name + "/bin/H5_Game.exe", "placeholder");
        writeZip(game + "/data/data.pak", {datedMember(swordFile, "base", 2006)});
        writeZip(game + "/Maps/Mod Złoty.h5m", {datedMember(swordFile, "mod", 2008)});

        const GameDatabase db(game, GameView::Played);
        EXPECT_TRUE(db.notes().isEmpty()) << db.notes().join('\n').toStdString();
        EXPECT_EQ(db.read(swordFile), "mod");
        EXPECT_TRUE(QFile::rename(game + "/Maps/Mod Złoty.h5m", game + "/Maps/Mod Złoty.h5m.bak"));
        EXPECT_TRUE(QFile::rename(game + "/Maps/Mod Złoty.h5m.bak", game + "/Maps/Inny.h5m"));
        // Windows lets the name go once the archive is closed.
        EXPECT_TRUE(QFile::remove(game + "/Maps/Inny.h5m"));
    }
}

} // namespace
