// The splash scene's start counter at the ends of its range, and what the
// rate prompt then does.
#include <gtest/gtest.h>

#include <limits>

#include "GameWorld.h"

using namespace engine;
using gametest::GameWorld;

namespace {

// Plants a launch count in a data directory, starts the game on it and reads back what the start
// made of it. The store must be closed before the GameWorld opens the same directory. One test
// goes through a table of counts on the splash scene alone; the other plays on to the home scene,
// where the rate prompt sets the count to 0.
constexpr int kLargest = std::numeric_limits<int>::max();

TEST(StartCounter, CountsOnePerStartHeldAtTheLargestIntAndRestartsFromCorruptValues) {
    struct Case {
        const char* name;
        // When false the key is left out altogether and before is not used.
        bool stored;
        int before;
        int after;
    } cases[] = {
        {"first start", false, 0, 1},
        {"after a prompt", true, 0, 1},
        {"fifth start", true, 4, 5},
        {"one below the largest", true, kLargest - 1, kLargest},
        {"largest", true, kLargest, kLargest},
        {"negative", true, -3, 1},
        {"smallest", true, std::numeric_limits<int>::min(), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = gametest::FreshDataDir("counter");
        Prefs::Open(dir.string());
        if (c.stored) Prefs::SetInt("appStartedNumber", c.before);
        Prefs::SetString("Data7", "1,1,1,1,1,1,1,1,1,1,1,1,");
        Prefs::SetInt("alreadyRated", 0);
        Prefs::Close();
        GameWorld w("Splash", 60, dir);
        w.Frames(1);
        // Adding one to the largest int would overflow, so it stays put; -3 gives 1, as if
        // counting from 0.
        EXPECT_EQ(Prefs::GetInt("appStartedNumber", -1), c.after);
        EXPECT_EQ(Prefs::GetString("Data7"), "1,1,1,1,1,1,1,1,1,1,1,1,") << "the rest of the store is kept";
        EXPECT_TRUE(Prefs::HasKey("alreadyRated"));
    }
}

TEST(StartCounter, AtTheLargestIntTheRatePromptStillOpensAndTheCountStartsAgain) {
    auto dir = gametest::FreshDataDir("largest");
    Prefs::Open(dir.string());
    Prefs::SetInt("appStartedNumber", kLargest);
    Prefs::Close();
    GameWorld w("Intro", 60, dir);
    // Three seconds of intro and about 4.2 of splash fit within nine.
    ASSERT_TRUE(w.UntilScene("HomeScene", 9));
    ASSERT_TRUE(w.Script("wait 1\nexpect active Canvas/PopUps/PopUpRate\nexpect pref appStartedNumber 0"));
}

}  // namespace
