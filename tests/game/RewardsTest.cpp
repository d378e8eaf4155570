// The daily reward's streak and counter, and the shop's counting animations.
#include <gtest/gtest.h>

#include <limits>

#include "../engine/EngineFixture.h"
#include "engine/core/Time.h"
#include "engine/storage/Prefs.h"
#include "game/ads/DailyRewards.h"
#include "game/ads/Shop.h"

using namespace engine;

namespace {

// Pins down the daily reward's streak by calendar date, the times it stores, and the step sizes
// with which the shop counts to a new total. Rig builds a one-panel scene in code, empties the
// preferences and hands over the component with a Text beside it. A test then stores its starting
// values and sets CalendarClock before it calls the component, because the reward rule compares
// the stored exit time with that clock. The results are read from the preferences, the static
// LevelReward and the text.
std::time_t At(const char* text) {
    std::time_t t = 0;
    EXPECT_TRUE(CalendarClock::Parse(text, t)) << text;
    return t;
}

// A bare engine with one object carrying the component under test and a Text.
template <class T>
struct Rig {
    enginetest::CodeScenes w;
    T* component = nullptr;
    Text* text = nullptr;
    Rig() {
        // Each rig starts from an empty store, so a case must write its preferences after it has
        // made its rig.
        Prefs::Close();
        Prefs::DeleteAll();
        w.scenes["S"] = [](Scene& s) {
            auto go = std::make_unique<GameObject>("Panel", true);
            go->AddComponent<T>();
            auto label = std::make_unique<GameObject>("Label", true);
            label->AddComponent<Text>();
            go->AdoptChild(std::move(label));
            s.roots.push_back(std::move(go));
        };
        // EXPECT is used because a gtest ASSERT returns from its function, which a constructor
        // does not allow.
        EXPECT_TRUE(w.engine.LoadSceneNow("S"));
        GameObject* panel = w.engine.FindRootByName("Panel");
        component = panel->GetComponent<T>();
        text = panel->FindChild("Label")->GetComponent<Text>();
        w.Frames(1);
    }
    // The set time is static and would otherwise carry over into the next test.
    ~Rig() { CalendarClock::Clear(); }
};

TEST(DailyReward, StreakRuleAcrossDates) {
    // The smallest int stands for a missing key because no case stores it; -1 or 0 could be
    // mistaken for stored days.
    constexpr int kNoKey = std::numeric_limits<int>::min();
    // One more than this does not fit in an int, so a rule that added 1 before checking the stored
    // day would overflow.
    constexpr int kLargest = std::numeric_limits<int>::max();
    struct Case {
        const char* name;
        int storedDay;             // kNoKey: no key
        const char* storedExit;    // nullptr: no key
        const char* now;
        bool due;
        int day;
    } cases[] = {
        {"first start", kNoKey, nullptr, "2026-12-23T10:00:00", true, 1},
        {"yesterday after day 3", 3, "2026-12-22 18:00:00", "2026-12-23T10:00:00", true, 4},
        {"yesterday late, today early", 2, "2026-12-22 23:59:00", "2026-12-23T00:01:00", true, 3},
        {"after day 6 comes 1", 6, "2026-12-22 09:00:00", "2026-12-23T10:00:00", true, 1},
        {"two days ago", 3, "2026-12-21 09:00:00", "2026-12-23T10:00:00", true, 1},
        {"same day", 2, "2026-12-23 08:00:00", "2026-12-23T22:00:00", false, 2},
        {"clock set back", 4, "2026-12-24 08:00:00", "2026-12-23T10:00:00", false, 0},
        {"across a month", 1, "2026-11-30 20:00:00", "2026-12-01T07:00:00", true, 2},
        {"corrupt exit time", 3, "yesterday-ish", "2026-12-23T10:00:00", true, 1},
        // a stored day that is no day of the streak is corrupt: the streak starts again
        {"largest int yesterday", kLargest, "2026-12-22 18:00:00", "2026-12-23T10:00:00", true, 1},
        {"day 7 yesterday", 7, "2026-12-22 18:00:00", "2026-12-23T10:00:00", true, 1},
        {"negative yesterday", -4, "2026-12-22 18:00:00", "2026-12-23T10:00:00", true, 1},
        {"largest int same day", kLargest, "2026-12-23 08:00:00", "2026-12-23T22:00:00", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig<DailyRewards> rig;
        if (c.storedDay != kNoKey) Prefs::SetInt("LevelReward", c.storedDay);
        if (c.storedExit) Prefs::SetString("VremeIzlaska", c.storedExit);
        CalendarClock::Set(At(c.now));
        // Dates count and not hours: from 23:59 to 00:01 is two minutes, yet day 2 becomes day 3.
        // A gap of two dates, or a stored day outside the streak, starts again at 1.
        EXPECT_EQ(rig.component->TestDailyRewards(), c.due);
        EXPECT_EQ(DailyRewards::LevelReward, c.day);
        EXPECT_TRUE(Prefs::HasKey("LevelReward"));
        const std::string name = c.name;
        // The current time is written during the test in three situations: no exit time was
        // stored, it cannot be read, or it lies in the future. Otherwise the stored time stays as
        // it was.
        const bool recordsNow = !c.storedExit || name == "clock set back" || name == "corrupt exit time";
        if (recordsNow) {
            EXPECT_EQ(Prefs::GetString("VremeIzlaska"), DailyRewards::FormatTime(At(c.now))) << "now was recorded";
        }
        if (name == "clock set back") {
            // A clock set back is the one case here that overwrites an existing day at once.
            EXPECT_EQ(Prefs::GetInt("LevelReward", -1), 0);
        }
        if (c.storedDay != kNoKey && name != "clock set back") {
            // The new day lives in the static until it is collected, so a reward that is offered
            // but not taken does not move the stored streak on.
            EXPECT_EQ(Prefs::GetInt("LevelReward", -1), c.storedDay) << "stored at collect only";
        }
        if (c.storedExit && !recordsNow) {
            EXPECT_EQ(Prefs::GetString("VremeIzlaska"), c.storedExit) << "the rest of the store is kept";
        }
    }
}

TEST(DailyReward, CollectCountsTheAmountUpInTenStepsOnceAndStoresTheDay) {
    Rig<DailyRewards> rig;
    rig.component->moneyText = rig.text;
    rig.text->text = "0";
    // Set directly, without the date rule. Day 4 pays 40, counted as ten steps of 4.
    DailyRewards::LevelReward = 4;
    CalendarClock::Set(At("2026-12-23T10:00:00"));
    rig.component->Collect();
    // The second call, still in the same frame, must not start another count, which would carry
    // the text beyond 40.
    rig.component->Collect();
    EXPECT_EQ(Prefs::GetInt("LevelReward", -1), 4);
    EXPECT_EQ(Prefs::GetString("VremeIzlaska"), "2026-12-23 10:00:00");
    EXPECT_EQ(rig.text->text, "4") << "the first of ten steps of 4";
    // The first step was shown within Collect itself, so the list starts with it. After that a
    // value is noted when it changes, and a skipped or repeated step would show up in the
    // comparison.
    std::vector<std::string> seen{rig.text->text};
    for (int i = 0; i < 60; ++i) {
        rig.w.Frames(1);
        if (seen.back() != rig.text->text) seen.push_back(rig.text->text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"4", "8", "12", "16", "20", "24", "28", "32", "36", "40"}));
    rig.component->TakeReward();
    rig.w.Seconds(1);
    EXPECT_EQ(rig.text->text, "40") << "counted once";
}

TEST(DailyReward, PausingAndQuittingRecordTheExitTime) {
    Rig<DailyRewards> rig;
    CalendarClock::Set(At("2026-12-23T08:15:00"));
    rig.w.engine.NotifyApplication(engine::Engine::AppNotice::Pause, true);
    EXPECT_EQ(Prefs::GetString("VremeIzlaska"), "2026-12-23 08:15:00");
    // The clock moves on before resuming, so a write at that point would change the stored time
    // and be noticed.
    CalendarClock::Set(At("2026-12-23T09:00:00"));
    rig.w.engine.NotifyApplication(engine::Engine::AppNotice::Pause, false);
    EXPECT_EQ(Prefs::GetString("VremeIzlaska"), "2026-12-23 08:15:00") << "resuming writes nothing";
    rig.w.engine.NotifyApplication(engine::Engine::AppNotice::Quit, true);
    EXPECT_EQ(Prefs::GetString("VremeIzlaska"), "2026-12-23 09:00:00");
}

TEST(DailyReward, StoredTimeReadsBackToTheSameLocalDate) {
    // In Central Europe the clocks jump from 02:00 to 03:00 on this night, so the half hour may
    // not exist locally. The day alone is compared, since that is what the streak depends on.
    std::time_t t = At("2027-03-28T02:30:00");
    std::time_t back = 0;
    ASSERT_TRUE(DailyRewards::ParseTime(DailyRewards::FormatTime(t), back));
    EXPECT_EQ(CalendarClock::ToLocal(back).tm_mday, 28);
    EXPECT_FALSE(DailyRewards::ParseTime("", back));
    // Month 13 and hour 99 must be refused, not rolled over into a later date.
    EXPECT_FALSE(DailyRewards::ParseTime("2026-13-40 99:00:00", back));
}

TEST(ShopCounter, StepLimits) {
    struct Case {
        int n;
        float f;
        int ul, ll;
    } cases[] = {{0, 0.22f, 1, 1}, {3, 0.22f, 1, 1}, {100, 0.22f, 17, 22}, {100, 0.19f, 17, 19},
                 {-100, 0.22f, -18, -22}, {10, 0.22f, 1, 2}};
    // In these rows ll is n * f cut to a whole number, 10 * 0.22 = 2.2 giving 2, while ul stays 17
    // for both values of f. A small n such as 3 gives 0.66, which is raised to 1 so that the
    // counter still moves.
    for (const auto& c : cases) {
        auto [ul, ll] = Shop::StepLimits(c.n, c.f);
        EXPECT_EQ(ul, c.ul) << c.n;
        EXPECT_EQ(ll, c.ll) << c.n;
    }
}

TEST(ShopCounter, StepsComeFromTheHalfOpenRangeInEitherDirection) {
    Rig<Shop> rig;
    // The first limit is left out and the second belongs to the range: 18 to 22 going up, -19 to
    // -22 going down. Many draws are made because a single one could miss a wrong edge.
    for (int i = 0; i < 200; ++i) {
        int up = rig.component->DrawStep(17, 22);
        EXPECT_TRUE(up > 17 && up <= 22) << up;
        int down = rig.component->DrawStep(-18, -22);
        EXPECT_TRUE(down >= -22 && down < -18) << down;
    }
    // Equal limits leave that range empty, and the step is then the limit itself.
    EXPECT_EQ(rig.component->DrawStep(1, 1), 1);
}

TEST(ShopCounter, CountsToTheTargetOnOneText) {
    struct Case {
        int start, n;
        int minWaits, maxWaits;
    } cases[] = {{5, 0, 0, 0}, {5, 3, 3, 3}, {0, 100, 5, 7}, {50, -30, 3, 25}};
    // A count of 3 goes by ones and takes three waits. Steps of 18 to 22 reach 100 in five or six,
    // and the limit of seven leaves one to spare. A count of 0 must show its total at once.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        Rig<Shop> rig;
        rig.component->StarsToAddStart = c.start;
        rig.component->AnimiranjeDodavanjaZvezdica(c.n, rig.text, "x");
        int waits = 0;
        std::string final = "x" + std::to_string(c.start + c.n);
        // The whole string is compared, so the last step has to land on the target exactly. The
        // cap of 100 ends a count that would run past it.
        while (rig.text->text != final && waits < 100) {
            rig.w.Seconds(0.05f);
            ++waits;
        }
        EXPECT_EQ(rig.text->text, final);
        EXPECT_GE(waits, c.minWaits);
        EXPECT_LE(waits, c.maxWaits);
    }
}

TEST(ShopCounter, StarTextsKeepTheirTotalAndEmptyOnesStayEmpty) {
    Rig<Shop> rig;
    GameObject* panel = rig.component->gameObject();
    std::vector<Text*> texts;
    for (const char* start : {"7/30", "7", ""}) {
        auto label = std::make_unique<GameObject>("T", true);
        Text* t = label->AddComponent<Text>();
        t->text = start;
        texts.push_back(t);
        panel->AdoptChild(std::move(label));
        rig.component->txtDispalyStars.emplace_back(t);
    }
    rig.component->StarsToAddStart = 7;
    // No single text is given, so the count goes to the texts in txtDispalyStars. Each keeps its
    // own form: 7 + 10 turns "7/30" into "17/30", and the empty one is not written to.
    rig.component->AnimiranjeDodavanjaZvezdica(10, nullptr, "");
    rig.w.Seconds(1);
    EXPECT_EQ(texts[0]->text, "17/30");
    EXPECT_EQ(texts[1]->text, "17");
    EXPECT_EQ(texts[2]->text, "");
}

}  // namespace
