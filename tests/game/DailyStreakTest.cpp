// The daily reward over a week of launches on one data folder: a streak of six
// days, then day 1 again.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "engine/anim/Animator.h"

using namespace engine;
using gametest::GameWorld;

namespace {

TEST(DailyStreak, SixConsecutiveDaysThenTheSeventhStartsAgainAtDayOne) {
    // The times of day are uneven on purpose: the sixth launch is at 23:50 and the seventh at
    // 09:00, little more than nine hours later, yet it counts as the next day. The date decides,
    // not 24 hours passed.
    struct Launch {
        const char* clock;
        int day;
    } launches[] = {
        {"2026-12-21T10:00:00", 1}, {"2026-12-22T08:30:00", 2}, {"2026-12-23T19:00:00", 3},
        {"2026-12-24T07:15:00", 4}, {"2026-12-25T12:00:00", 5}, {"2026-12-26T23:50:00", 6},
        {"2026-12-27T09:00:00", 1},
    };
    auto dir = gametest::FreshDataDir("streak");
    for (const Launch& l : launches) {
        SCOPED_TRACE(l.clock);
        GameWorld w("HomeScene", 60, dir, gametest::DailyRewardToday::Due);
        std::time_t now = 0;
        ASSERT_TRUE(CalendarClock::Parse(l.clock, now));
        CalendarClock::Set(now);
        w.Seconds(2);
        ASSERT_EQ(MenuManager::activeMenu, "DailyReward");
        auto* reward = GameObject::Find("Canvas")->FindChild("PopUps/DailyReward")->GetComponent<DailyRewards>();
        EXPECT_EQ(DailyRewards::LevelReward, l.day);
        // Days up to today are lit: on day 3, Day1 to Day3 are and Day4 to Day6 are not.
        for (int i = 1; i <= 6; ++i)
            EXPECT_EQ(GameObject::Find("Day" + std::to_string(i))->GetComponent<Animator>()->IsInState("Lit"), i <= l.day)
                << "Day" << i;
        ASSERT_TRUE(w.Script("tap @Collect\nwait 2"));
        // The default of -1 makes a missing key fail.
        EXPECT_EQ(Prefs::GetInt("LevelReward", -1), l.day);
        EXPECT_EQ(reward->moneyText->text, std::to_string(10 * l.day)) << "the day's amount counted up";
    }
    // The set clock outlives each GameWorld, so it is released for later tests.
    CalendarClock::Clear();
}

}  // namespace
