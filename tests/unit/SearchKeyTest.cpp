#include "core/base/Text.h"

#include <gtest/gtest.h>

namespace {

// A search ignores case and the marks of letters, Polish ones above all; ł has no mark to drop.
TEST(SearchKey, CaseAndLetterMarksAreIgnored)
{
    struct Case {
        const char* name;
        const char* key;
    } cases[] = {
        {"Łucznik", "lucznik"},
        {"ZAŻÓŁĆ GĘŚLĄ JAŹŃ", "zazolc gesla jazn"},
        {"zażółć gęślą jaźń", "zazolc gesla jazn"},
        {"Black_Knight.xdb", "black_knight.xdb"},
        {"Éléphant naïf", "elephant naif"},
        // Composed or decomposed, the same letter.
        {"a\xCC\xA8", "a"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::searchKey(QString::fromUtf8(c.name)), QString::fromUtf8(c.key)) << c.name;
}

} // namespace
