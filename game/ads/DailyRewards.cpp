/*
 * Runs a six-day streak of daily rewards: decides whether one is due, shows the panel and counts
 * the amount into the money text. TestDailyRewards compares the last stored exit with today and
 * sets LevelReward, which ShowDailyReward, Collect and TakeReward then use, so it has to run
 * first. Two preferences carry the streak between runs: the day collected and the exit time, which
 * is also renewed on pause and quit.
 */
#include "game/ads/DailyRewards.h"

#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/storage/Prefs.h"
#include "game/audio/SoundManager.h"
#include "game/shell/EscapeButtonManager.h"
#include "game/shell/MenuManager.h"

ENGINE_REGISTER(DailyRewards)
void DailyRewards::Bind(engine::ClassBuilder<DailyRewards>& b) {
    ENGINE_STATIC(b, DailyRewardAmount);
    ENGINE_STATIC(b, LevelReward);
    ENGINE_FIELD(b, rewardCompleted);
    ENGINE_FIELD(b, moneyText);
    ENGINE_FIELD(b, lastPlayDate);
    ENGINE_FIELD(b, timeQuitString);
    ENGINE_FIELD(b, bCollected);
    ENGINE_METHOD(b, TestDailyRewards);
    ENGINE_METHOD(b, ShowDailyReward);
    ENGINE_METHOD(b, Collect);
    ENGINE_METHOD(b, TakeReward);
}

namespace {
// A local calendar date as a comparable number (days are compared, not times).
long DayNumber(std::time_t t) {
    std::tm tm = engine::CalendarClock::ToLocal(t);
    // Gives 20240309 for 9 March 2024. Such numbers compare correctly but cannot be stepped with
    // +1 (20240131 + 1 is no date), hence NextDay.
    return (tm.tm_year + 1900L) * 10000L + (tm.tm_mon + 1) * 100L + tm.tm_mday;
}
// The local date one calendar day later (noon avoids daylight-saving edges).
std::time_t NextDay(std::time_t t) {
    std::tm tm = engine::CalendarClock::ToLocal(t);
    tm.tm_mday += 1;
    tm.tm_hour = 12;
    tm.tm_min = tm.tm_sec = 0;
    tm.tm_isdst = -1;
    // mktime carries an overflowing day into the next month or year, so 32 January becomes 1
    // February; tm_isdst of -1 lets it work out daylight saving itself.
    return std::mktime(&tm);
}
}  // namespace

std::string DailyRewards::FormatTime(std::time_t t) {
    std::tm tm = engine::CalendarClock::ToLocal(t);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

bool DailyRewards::ParseTime(const std::string& text, std::time_t& out) {
    std::string iso = text;
    // FormatTime leaves a space at index 10, right after the date; Parse is handed a T there.
    if (iso.size() > 10 && iso[10] == ' ') iso[10] = 'T';
    return engine::CalendarClock::Parse(iso.c_str(), out);
}

void DailyRewards::StoreExitTime() {
    timeQuitString = FormatTime(engine::CalendarClock::Now());
    engine::Prefs::SetString("VremeIzlaska", timeQuitString);
}

// Returns true when a reward is due. An exit yesterday continues the streak, an older or unknown
// one starts it at 1, and one today gives nothing. With an exit on 9 March and a stored 3, 10
// March gives day 4 and 11 March gives day 1. The new day is held only in LevelReward until
// Collect stores it.
bool DailyRewards::TestDailyRewards() {
    engine::Prefs::Batch batch;  // a reset day and its exit time are written together
    std::time_t now = engine::CalendarClock::Now();
    if (engine::Prefs::HasKey("LevelReward")) {
        LevelReward = engine::Prefs::GetInt("LevelReward", 0);
        if (LevelReward < 0 || LevelReward > 6) {  // corrupt: no streak (the stored value is replaced at collect)
            engine::LogWarning("Stored LevelReward " + std::to_string(LevelReward) + " is not a day: starting from day 1");
            LevelReward = 0;
        }
    } else {
        LevelReward = 0;
        engine::Prefs::SetInt("LevelReward", 0);
    }
    quitTime = 0;
    bool known = false;
    if (engine::Prefs::HasKey("VremeIzlaska")) {
        lastPlayDate = engine::Prefs::GetString("VremeIzlaska", "");
        known = ParseTime(lastPlayDate, quitTime);
        if (!known) quitTime = 0;  // unreadable: as if no exit had been recorded
    }
    if (!known) StoreExitTime();
    long today = DayNumber(now);
    long dayAfterQuit = known ? DayNumber(NextDay(quitTime)) : 0;
    if (known && dayAfterQuit == today) {
        LevelReward = LevelReward >= 6 ? 1 : LevelReward + 1;
        return true;
    }
    // An unknown exit leaves dayAfterQuit at 0, below any date, so a first run lands here and gets
    // day 1.
    if (dayAfterQuit < today) {
        LevelReward = 1;
        return true;
    }
    if (DayNumber(quitTime) != today) {  // the last exit lies in the future: the clock went back
        LevelReward = 0;
        engine::Prefs::SetInt("LevelReward", 0);
        StoreExitTime();
    }
    return false;
}

void DailyRewards::ShowDailyReward() {
    int day = LevelReward;
    if (auto* rt = dynamic_cast<engine::RectTransform*>(transform())) rt->anchoredPosition = {0, 1970};
    if (auto* anim = gameObject()->GetComponent<engine::Animator>()) anim->SetBool("IsOpen", true);
    MenuManager::activeMenu = gameObject()->name();
    EscapeButtonManager::AddEscapeButonFunction("CloseDailyReward");
    for (int i = 1; i <= day && i <= 6; ++i)
        if (engine::GameObject* d = engine::GameObject::Find("Day" + std::to_string(i)))
            if (auto* a = d->GetComponent<engine::Animator>()) a->SetTrigger("EnableImage");
    for (int i = 1; i <= 6; ++i) {
        engine::GameObject* d = engine::GameObject::Find("Day" + std::to_string(i));
        engine::GameObject* label = d ? d->FindChild("NumberText") : nullptr;
        if (auto* t = label ? label->GetComponent<engine::Text>() : nullptr)
            t->text = std::to_string(DailyRewardAmount[static_cast<size_t>(i - 1)]);
    }
}

// bCollected blocks a second click. The day and time are saved before the counting starts, so
// closing the app during it does not offer the same day again.
void DailyRewards::Collect() {
    if (bCollected) return;
    bCollected = true;
    if (SoundManager* sm = SoundManager::Instance()) sm->Play_ButtonClick();
    {
        engine::Prefs::Batch batch;  // the day collected and when, together
        StoreExitTime();
        engine::Prefs::SetInt("LevelReward", LevelReward);
    }
    engine::Prefs::Save();
    TakeReward();
}

void DailyRewards::TakeReward() {
    if (rewardCompleted) return;
    int day = std::clamp(LevelReward, 1, 6);
    int amount = DailyRewardAmount[static_cast<size_t>(day - 1)];
    ENGINE_START_ROUTINE(moneyCounter, amount);
    if (SoundManager* sm = SoundManager::Instance()) sm->Play_Sound(sm->Coins.Get());
    rewardCompleted = true;
}

// Counts in tenths of the amount, one step every 0.07 s, with the last step cut to land on the
// target. For 25 the step is 2: twelve steps add 24 and the thirteenth adds the last 1. Afterwards
// the panel closes, and its escape entry is popped only if still on top.
engine::Routine DailyRewards::moneyCounter(int amount) {
    int current = moneyText ? std::atoi(moneyText->text.c_str()) : 0;
    int target = current + amount;
    int step = amount / 10;
    if (step == 0) step = amount > 0 ? 1 : -1;  // amounts under ten still arrive
    while (current != target) {
        current = (step > 0) ? std::min(current + step, target) : std::max(current + step, target);
        if (moneyText) moneyText->text = std::to_string(current);
        co_await engine::WaitForSeconds(0.07f);
    }
    co_await engine::WaitForSeconds(0.2f);
    if (auto* anim = gameObject()->GetComponent<engine::Animator>()) anim->SetBool("IsOpen", false);
    if (EscapeButtonManager::TopIs("CloseDailyReward")) EscapeButtonManager::PopTop();
    MenuManager::activeMenu = "";
}

// A paused app may be ended by the system without a quit call, so the exit time is saved here too.
void DailyRewards::OnApplicationPause(bool paused) {
    if (!paused) return;
    StoreExitTime();
    engine::Prefs::Save();
}

void DailyRewards::OnApplicationQuit() {
    StoreExitTime();
    engine::Prefs::Save();
}
