#include "core/base/Error.h"
#include "core/editors/Kinds.h"

#include <gtest/gtest.h>

namespace {

// What an action takes in any file of its kind is known before a file is read: batch checks
// every line by it, and a difference tells by it which list edits batch would take.
TEST(KindActions, CheckWhatAnyFileOfTheKindTakes)
{
    struct Case {
        const char* kind;
        const char* action;
        const char* value;
        bool taken;
    };
    const QList<Case> cases{
        {"creature", "add-spell", "SPELL_CURSE:MASTERY_BASIC", true},
        {"creature", "add-spell", "SPELL_ARCANE_CRYSTAL:MASTERY_BASIC", false}, // a mod's own spell
        {"creature", "add-spell", "SPELL_CURSE", false},
        {"creature", "add-spell", "SPELL_CURSE:MASTERY_NONE", false},
        {"creature", "remove-spell", "SPELL_ARCANE_CRYSTAL", true}, // removed by its identifier
        {"hero", "add-perk", "HERO_SKILL_RECRUITMENT", true},
        {"hero", "add-perk", "HERO_SKILL_OF_A_MOD", false},
        {"hero", "add-spell", "SPELL_MAGIC_ARROW", true},
        {"hero", "add-spell", "SPELL_ARCANE_CRYSTAL", false},
        {"hero", "add-skill", "HERO_SKILL_GATING:MASTERY_EXTRA_EXPERT", true},
        {"hero", "add-skill", "HERO_SKILL_LOGISTICS:MASTERY_EXTRA_EXPERT", false}, // the level limit
        {"hero", "add-skill", "HERO_SKILL_LOGISTICS", false},
        {"hero", "remove-perk", "HERO_SKILL_OF_A_MOD", true},
        {"hero", "look", "Knight", true},
        {"hero", "look", "", false},
        {"hero", "trail", "Atlantis", false},
    };
    for (const Case& c : cases) {
        const EditorKind& kind = editorKind(c.kind);
        ASSERT_TRUE(kind.actions.contains(c.action)) << c.action;
        ASSERT_NE(kind.checkAction, nullptr) << c.kind;
        bool taken = true;
        try {
            kind.checkAction(c.action, c.value);
        } catch (const UsageError&) {
            taken = false;
        }
        EXPECT_EQ(taken, c.taken) << c.kind << ' ' << c.action << '=' << c.value;
    }
}

} // namespace
