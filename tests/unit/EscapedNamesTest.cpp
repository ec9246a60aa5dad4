#include "core/base/Text.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(EscapedNames, EveryControlCharacterBecomesAnEscape)
{
    struct Case {
        QString name;
        const char* shown;
        bool needsEscape;
    };
    const QList<Case> cases{
        {"GameMechanics/Artifact/SwordOfRuin.xdb", "GameMechanics/Artifact/SwordOfRuin.xdb", false},
        {"A B (Spell).xdb", "A B (Spell).xdb", false},
        {QString::fromUtf8("Zaklęcia/Łuk.xdb"), "Zaklęcia/Łuk.xdb", false},
        {"x\nartifact SwordOfRuin.xdb price=1\n#", "x\\nartifact SwordOfRuin.xdb price=1\\n#", true},
        {"a\tb\rc", "a\\tb\\rc", true},
        {"esc\x1b[2J del\x7f nul" + QString(QChar(0)), "esc\\x1b[2J del\\x7f nul\\x00", true},
        {"c1" + QString(QChar(0x85)) + QChar(0x9b), "c1\\u0085\\u009b", true},
        {"ls" + QString(QChar(0x2028)) + "ps" + QChar(0x2029), "ls\\u2028ps\\u2029", true},
        // A backslash is doubled, so that "\n" in a name is never taken for a line break.
        {"a\\nb", "a\\\\nb", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::escaped(c.name), QString::fromUtf8(c.shown)) << c.shown;
        EXPECT_EQ(text::needsEscape(c.name), c.needsEscape) << c.shown;
        EXPECT_EQ(text::escaped(c.name).indexOf(QRegularExpression("[\\x00-\\x1f\\x7f-\\x9f\\x{2028}\\x{2029}]")), -1);
        // What is printed escaped reads back as it was.
        EXPECT_EQ(text::unescaped(text::escaped(c.name)), c.name) << c.shown;
    }
    // A backslash before what no escape writes stays as typed.
    EXPECT_EQ(text::unescaped("C:\\Gry\\q \\x4 \\u12 end\\"), "C:\\Gry\\q \\x4 \\u12 end\\");
}

} // namespace
