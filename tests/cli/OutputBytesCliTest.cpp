#include "cli/CliRun.h"
#include "support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// What the command line prints is UTF-8 with LF line ends on every system, so that a script
// reads the same bytes from the Linux and the Windows build, and a name such as "Złota" stays
// whole in a message, whatever the system's own code page.
TEST(OutputBytes, PrintsUtf8WithLineFeedsOnStandardOutputAndError)
{
    TempFolder folder;
    const QString program = folder.file("Gra Złota");
    const QByteArray sword = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Artifact>\r\n</Artifact>\r\n";
    folder.write("Gra Złota/GameMechanics/Artifact/Miecz Złoty.xdb", sword);
    folder.write("Gra Złota/GameMechanics/Artifact/Żelazna Tarcza.xdb", sword);

    const CliResult listed = runCli({"--program-folder", program, "list", "artifact"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_EQ(listed.out, "Miecz Złoty.xdb\nŻelazna Tarcza.xdb\n");

    const CliResult missing = runCli({"--program-folder", program, "show", "artifact", "Złoty Róg.xdb"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QDir::toNativeSeparators(program))) << missing.err.toStdString();
    EXPECT_TRUE(missing.err.contains("Złoty Róg.xdb")) << missing.err.toStdString();
    EXPECT_FALSE(missing.err.contains('\r'));
    EXPECT_TRUE(missing.err.endsWith('\n'));
}

} // namespace
