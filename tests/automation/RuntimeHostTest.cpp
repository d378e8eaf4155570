// The runtime as the driver's host: what the checks read from the real game.
#include <gtest/gtest.h>

#include "../game/GameWorld.h"
#include "engine/storage/Prefs.h"

using gametest::GameWorld;

// The two prefs print the same character but differ in type, and the quotes in the script choose
// the type expected. A match therefore needs equal type as well as value: the string "0" does not
// satisfy a bare 0, nor the reverse.
TEST(RuntimeHost, PrefChecksCompareAndPrintByTheStoredType) {
    GameWorld w("HomeScene");
    engine::Prefs::SetString("word", "0");
    engine::Prefs::SetInt("count", 0);
    struct Case {
        const char* check;
        bool held;
        const char* found;
    } cases[] = {
        {"expect pref word 0", false, "pref word is \"0\", expected 0"},
        {"expect pref word \"0\"", true, ""},
        {"expect pref count \"0\"", false, "pref count is 0, expected \"0\""},
        {"expect pref count 0", true, ""},
    };
    for (const Case& c : cases) {
        auto r = w.Script(c.check);
        EXPECT_EQ(static_cast<bool>(r), c.held) << c.check;
        // The text is compared for failed checks alone; the empty entries just fill the table.
        if (!c.held) {
            EXPECT_NE(std::string(r.message()).find(c.found), std::string::npos) << r.message();
        }
    }
}
