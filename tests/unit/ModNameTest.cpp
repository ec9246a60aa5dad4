#include "core/base/Error.h"
#include "core/base/Text.h"
#include "core/mods/ModName.h"

#include <gtest/gtest.h>

TEST(ModName, RefusesTheNamesWindowsKeepsForDevices)
{
    text::setEnglish(true);
    // In any case, with an extension or two, and with blanks before the extension, as Windows
    // reads them.
    for (const char* device : {"CON", "con", "Prn", "AUX", "nul", "NUL.h5m", "nul.H5M", "CON.tar.gz", "con .h5m",
                               "COM0", "com1", "COM9.bak", "LPT1", "lpt9.h5m", "LPT0", "COM\u00B9", "lpt\u00B3.h5m",
                               "CONIN$", "conout$.h5m"}) {
        try {
            modname::check(QString::fromUtf8(device), "The MOD was not made");
            ADD_FAILURE() << device << " was taken";
        } catch (const KeldorianError& refused) {
            EXPECT_TRUE(refused.message().contains("device")) << refused.message().toStdString();
            EXPECT_TRUE(refused.message().startsWith("The MOD was not made")) << refused.message().toStdString();
        }
    }
    // Names that only look like one are names like any other.
    for (const char* name : {"CONSOLE", "COM10", "LPT", "COM", "NULL", "MyCON", "CON_v2", "con-mod.h5m", " NUL",
                             "AUX1", "COMA", "LPT\u00B4", "Prnt.h5m", "MyMOD.con", "a.nul.h5m"})
        EXPECT_NO_THROW(modname::check(QString::fromUtf8(name), "The MOD was not made")) << name;
    text::setEnglish(false);
}
