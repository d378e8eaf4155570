// The daily reward on the home scene's panel "PopUps/DailyReward": six days,
// the days reached lit, an amount per day. Consecutive calendar days walk
// through days 1 to 6 and start again; a missed day starts again at 1.
// The calendar date comes from engine::CalendarClock.
#pragma once
#include <vector>
#include <ctime>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class DailyRewards : public engine::Behaviour {
    ENGINE_CLASS(DailyRewards, engine::Behaviour)
public:
    static inline std::vector<int> DailyRewardAmount{10, 20, 30, 40, 50, 60};
    static inline int LevelReward = 0;

    bool rewardCompleted = false;
    engine::Ref<engine::Text> moneyText;
    std::time_t quitTime = 0;  // the date of the last recorded exit; 0 (the earliest) when none
    std::string lastPlayDate;
    std::string timeQuitString;
    bool bCollected = false;

    // Decides whether a reward is due and sets LevelReward.
    bool TestDailyRewards();
    void ShowDailyReward();
    void Collect();
    void TakeReward();

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    engine::Routine moneyCounter(int amount);

    // The stored text form of a local date and time, and reading it back.
    static std::string FormatTime(std::time_t t);
    static bool ParseTime(const std::string& text, std::time_t& out);

private:
    void StoreExitTime();
};
