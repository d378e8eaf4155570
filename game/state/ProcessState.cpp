/*
 * Assigns start values to the static fields of the game's classes, one by one, so nothing carries
 * over from an earlier start in the same process. It writes only memory here, and a new static
 * that must not carry over needs its own line.
 */
#include "game/state/ProcessState.h"

#include "game/ads/AdsManager.h"
#include "game/ads/DailyRewards.h"
#include "game/ads/FakeLoading.h"
#include "game/ads/Rate.h"
#include "game/audio/SoundManager.h"
#include "game/promotion/Crosspromotion.h"
#include "game/shell/EscapeButtonManager.h"
#include "game/shell/LevelTransition.h"
#include "game/shell/MenuManager.h"
#include "game/shell/ParentalGate.h"
#include "game/smoothie/DragItem.h"
#include "game/state/GameData.h"

void ProcessState::Reset() {
    MenuManager::bFirstLoadMainScene = true;
    MenuManager::activeMenu = "";
    LevelTransition::nextLevelName = "";
    SoundManager::soundOn = 1;
    SoundManager::musicOn = 1;
    Rate::alreadyRated = 0;
    Rate::appStartedNumber = 0;
    DailyRewards::LevelReward = 0;
    EscapeButtonManager::EscapeButonFunctionStack.clear();
    // Leaves every item unlocked in memory until GameData::Init reads the saved lists again.
    GameData::ResetForNewProcess();
    DragItem::OneItemEnabledNo = -1;
    AdsManager::rewardPlayer = false;
    AdsManager::bannerHeight = 0;
    AdsManager::allowBannerShowing = true;
    FakeLoading::showFakeLoading = false;
    FakeLoading::fakeLoadingCurrentlyActive = false;
    FakeLoading::fakeLoadingRemovalTimer = 2;
    ParentalGate::enabled = true;
    Crosspromotion::crossPromoLoaded = false;
    Crosspromotion::applicationIsQuitting = false;
}
