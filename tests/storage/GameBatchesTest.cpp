// Values the game writes together reach the store in one transaction, seen in
// the store's write-ahead log once its writer is done: one tap, one commit, so
// a kill cannot leave one value of the pair written and the other not. A
// transaction that changes nothing writes no frame, so each tap here changes
// both of its values (the clock moves on an hour before it, for the reward's
// exit time).
#include <gtest/gtest.h>

#include "../game/GameWorld.h"
#include "StoreTestSupport.h"
#include "engine/core/Time.h"
#include "engine/storage/Prefs.h"

using namespace engine;
using gametest::DailyRewardToday;
using gametest::GameWorld;

namespace {

TEST(GameBatches, EachTapThatWritesAPairCommitsItOnce) {
    struct Case {
        const char* what;
        const char* scene;
        DailyRewardToday reward;
        const char* before;  // script lines that lead to the tap
        const char* tap;
        const char* after;   // script lines that check what the tap stored
    } cases[] = {
        {"the home sound button", "HomeScene", DailyRewardToday::Collected, "wait 2",
         "tap Canvas/Menus/TopButtonsHolder/ButtonSound", "expect pref SoundOn 0\nexpect pref MusicOn 0"},
        {"the settings sound toggle", "HomeScene", DailyRewardToday::Collected,
         "wait 2\ntap Canvas/Menus/TopButtonsHolder/ButtonSettings\nwait 0.5", "tap #SoundRow",
         "expect pref SoundOn 0\nexpect pref MusicOn 1"},
        {"collecting the daily reward", "Intro", DailyRewardToday::Due,
         "wait-until scene HomeScene within 10\nwait 2.5", "tap @Collect", "expect pref LevelReward 1"},
        {"a cup's picture in the gallery", "CupDecoration", DailyRewardToday::Collected,
         "wait 3\ntap @ButtonNextMenu\nwait 1.5", "tap @ButtonNextMenu\nwait 1.5",
         "expect pref DrinkGalleryCups \"1\"\nexpect pref DrinkGalleryNextId 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWorld w(c.scene, 60, {}, c.reward);
        ASSERT_TRUE(w.Script(c.before));
        const std::string wal = (w.dataDir() / Prefs::kFileName).string() + "-wal";
        const std::string exitTime = Prefs::GetString("VremeIzlaska");
        CalendarClock::Set(CalendarClock::Now() + 3600);
        ASSERT_TRUE(Prefs::Flush(storetest::kWaitMs)) << "what came before the tap is in the log";
        const storetest::WalState before = storetest::ReadWal(wal);
        ASSERT_TRUE(w.Script(c.tap));
        ASSERT_TRUE(Prefs::Flush(storetest::kWaitMs));
        EXPECT_EQ(storetest::CommitsBetween(before, storetest::ReadWal(wal)), 1);
        EXPECT_TRUE(w.Script(c.after));
        EXPECT_EQ(Prefs::Store()->pendingCount(), 0u);
        if (c.reward == DailyRewardToday::Due) {
            EXPECT_NE(Prefs::GetString("VremeIzlaska"), exitTime);
        }
        CalendarClock::Clear();
    }
}

}  // namespace
