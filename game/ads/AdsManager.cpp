/*
 * Requests, shows and reloads a banner, an interstitial and a rewarded video, and turns their
 * events into layout changes and item unlocks. Initialize starts a routine that prepares the three
 * over several frames; after that the ad layer's events drive much of the work. An unlock runs
 * from the offer dialog through ShowVideoReward and AdMobShowVideo to the rewarded event and
 * VideoRewarded, with m_rewardOwed limiting it to one item. The static allowBannerShowing and
 * bannerHeight decide whether the banner shows and how far the top buttons move.
 */
#include "game/ads/AdsManager.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/ads/FakeLoading.h"
#include "game/decoration/CupDecorationScene.h"
#include "game/shell/MenuManager.h"
#include "game/smoothie/MixSmoothie.h"

ENGINE_REGISTER(AdsManager)
void AdsManager::Bind(engine::ClassBuilder<AdsManager>& b) {
    ENGINE_FIELD(b, privacyPolicyLink);
    ENGINE_FIELD(b, adMobAppID);
    ENGINE_FIELD(b, interstitalAdMobId);
    ENGINE_FIELD(b, startInterstitalAdMobId);
    ENGINE_FIELD(b, videoAdMobId);
    ENGINE_FIELD(b, bannerAdMobId);
    ENGINE_STATIC(b, rewardPlayer);
    ENGINE_STATIC(b, bannerHeight);
    ENGINE_STATIC(b, allowBannerShowing);
    ENGINE_METHOD(b, Initialize);
    ENGINE_METHOD(b, InitializeAds);
    ENGINE_METHOD(b, ShowInterstitial);
    ENGINE_METHOD(b, ShowAdMob);
    ENGINE_METHOD(b, IsVideoRewardAvailable);
    ENGINE_METHOD(b, ShowVideoReward);
    ENGINE_METHOD(b, VideoRewarded);
    ENGINE_METHOD(b, LoadBanner);
    ENGINE_METHOD(b, ShowBanner);
    ENGINE_METHOD(b, HideBanner);
    ENGINE_METHOD(b, RefreshUIBannerHeight);
}

namespace {

constexpr const char* kYesButton = "PopUps/PopUpDialog/AnimationHolder/Body/ButtonsHolder/ButtonYes";

// to_chars without a precision gives the shortest text that reads back as the same value, so the
// type matters: two thirds as a float prints 0.6666667, while that float widened to double would
// print 0.6666666865348816.
template <class T>
std::string ShortestText(T v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

// The two scenes in which VideoRewarded can unlock an item. The offer is held back elsewhere, so a
// new scene with locked items has to be added in both places.
bool InGameScene() {
    std::string scene = engine::SceneManager::ActiveSceneName();
    return scene == "MixSmoothie" || scene == "CupDecoration";
}

MenuManager* SceneMenus() {
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    return canvas ? canvas->GetComponent<MenuManager>() : nullptr;
}

}  // namespace

std::string AdsManager::NumberText(float v) { return ShortestText(v); }
std::string AdsManager::NumberText(double v) { return ShortestText(v); }

// ---- lifetime ---------------------------------------------------------------------------

AdsManager* AdsManager::Instance() {
    // Searches only while the reference is empty, so a call made before this object's Awake can
    // still find it.
    if (!instance) instance = engine::FindObjectOfType<AdsManager>();
    return instance.Get();
}

void AdsManager::Awake() {
    if (engine::KeepFirstInstance(this, instance, Instance())) gameObject()->SetName("AdsManager");
}

void AdsManager::OnDisable() {
    if (banner) {
        banner->Destroy();
        banner.reset();
    }
}

void AdsManager::OnDestroy() {
    OnDisable();
    DropVideoHandlers();
    interstitialAdMob.reset();
    // A surplus copy that is destroyed must leave the kept one's reference alone.
    if (instance.Get() == this) instance = nullptr;
}

// The rewarded video is a shared object that this component does not own, so its handlers have to
// be taken off by id. Each index stands for the event that RequestRewardedVideo stored under it,
// so the two lists must change together. Clearing the pointer makes a second call do nothing.
void AdsManager::DropVideoHandlers() {
    if (!rewardBasedAdMobVideo) return;
    engine::RewardBasedVideoAd& v = *rewardBasedAdMobVideo;
    for (int id : m_videoHandlers[0]) v.OnAdLoaded.Remove(id);
    for (int id : m_videoHandlers[1]) v.OnAdFailedToLoad.Remove(id);
    for (int id : m_videoHandlers[2]) v.OnAdOpening.Remove(id);
    for (int id : m_videoHandlers[3]) v.OnAdStarted.Remove(id);
    for (int id : m_videoHandlers[4]) v.OnAdRewarded.Remove(id);
    for (int id : m_videoHandlers[5]) v.OnAdClosed.Remove(id);
    for (int id : m_videoHandlers[6]) v.OnAdLeavingApplication.Remove(id);
    for (auto& ids : m_videoHandlers) ids.clear();
    rewardBasedAdMobVideo = nullptr;
}

// ---- start-up ---------------------------------------------------------------------------

void AdsManager::Initialize() {
    if (m_initialized) return;  // the requests run once per run
    // Set before the routine starts, since that waits for later frames: a second call in between
    // would otherwise start the requests twice.
    m_initialized = true;
    ENGINE_START_ROUTINE(InitializeAds);
}

// Each wait moves the next request to a later frame, which spreads the work. The banner's handlers
// are attached before LoadBanner, so the result of its first load reaches them.
engine::Routine AdsManager::InitializeAds() {
    co_await engine::WaitForEndOfFrame();
    engine::MobileAds::Initialize(adMobAppID);
    rewardBasedAdMobVideo = &engine::RewardBasedVideoAd::Instance();
    RequestRewardedVideo();
    co_await engine::WaitForEndOfFrame();
    RequestInterstitial();
    co_await engine::WaitForEndOfFrame();
    banner = std::make_unique<engine::BannerView>(bannerAdMobId, engine::AdSize::SmartBanner, engine::AdPosition::Top);
    engine::Ref<AdsManager> self(this);
    banner->OnAdFailedToLoad.Add([self](const engine::AdFailedToLoadEventArgs& a) {
        if (self) self->HandleOnAdFailedToLoadBanner(a);
    });
    banner->OnAdLoaded.Add([self] {
        if (self) self->HandleOnAdLoadedBanner();
    });
    bannerRequest = engine::AdRequest::Builder().Build();
    co_await engine::WaitForEndOfFrame();
    LoadBanner();
    engine::Log("ADS INICIJALIZOVANE!");
}

void AdsManager::RequestRewardedVideo() {
    if (!rewardBasedAdMobVideo) rewardBasedAdMobVideo = &engine::RewardBasedVideoAd::Instance();
    engine::RewardBasedVideoAd& v = *rewardBasedAdMobVideo;
    engine::Ref<AdsManager> self(this);
    // Makes a handler from a method without arguments. It holds a Ref and tests it at each event,
    // so an event that finds the component gone is ignored.
    auto call = [self](void (AdsManager::*f)()) {
        return [self, f] {
            if (self) (self.Get()->*f)();
        };
    };
    m_videoHandlers[0].push_back(v.OnAdLoaded.Add(call(&AdsManager::HandleRewardBasedVideoLoadedAdMob)));
    m_videoHandlers[1].push_back(v.OnAdFailedToLoad.Add([self](const engine::AdFailedToLoadEventArgs& a) {
        if (self) self->HandleRewardBasedVideoFailedToLoadAdMob(a);
    }));
    m_videoHandlers[2].push_back(v.OnAdOpening.Add(call(&AdsManager::HandleRewardBasedVideoOpenedAdMob)));
    m_videoHandlers[3].push_back(v.OnAdStarted.Add(call(&AdsManager::HandleRewardBasedVideoStartedAdMob)));
    m_videoHandlers[4].push_back(v.OnAdRewarded.Add([self](const engine::Reward& r) {
        if (self) self->HandleRewardBasedVideoRewardedAdMob(r);
    }));
    m_videoHandlers[5].push_back(v.OnAdClosed.Add(call(&AdsManager::HandleRewardBasedVideoClosedAdMob)));
    m_videoHandlers[6].push_back(
        v.OnAdLeavingApplication.Add(call(&AdsManager::HandleRewardBasedVideoLeftApplicationAdMob)));
    AdMobVideoRequest = engine::AdRequest::Builder().Build();
    v.LoadAd(AdMobVideoRequest, videoAdMobId);
}

// No handler ids are kept here, unlike for the video: this object is owned, and its handlers go
// when it is freed.
void AdsManager::RequestInterstitial() {
    interstitialAdMob = std::make_unique<engine::InterstitialAd>(interstitalAdMobId);
    engine::InterstitialAd& ad = *interstitialAdMob;
    engine::Ref<AdsManager> self(this);
    auto call = [self](void (AdsManager::*f)()) {
        return [self, f] {
            if (self) (self.Get()->*f)();
        };
    };
    ad.OnAdLoaded.Add(call(&AdsManager::HandleOnAdLoaded));
    ad.OnAdFailedToLoad.Add([self](const engine::AdFailedToLoadEventArgs& a) {
        if (self) self->HandleOnAdFailedToLoad(a);
    });
    ad.OnAdOpening.Add(call(&AdsManager::HandleOnAdOpened));
    ad.OnAdClosed.Add(call(&AdsManager::HandleOnAdClosed));
    ad.OnAdLeavingApplication.Add(call(&AdsManager::HandleOnAdLeavingApplication));
    requestAdMobInterstitial = engine::AdRequest::Builder().Build();
    ad.LoadAd(requestAdMobInterstitial);
}

// ---- interstitial -----------------------------------------------------------------------

void AdsManager::ShowInterstitial() { ShowAdMob(); }

// Shows only an ad that has finished loading. Otherwise this call shows nothing and requests one
// for a later call.
void AdsManager::ShowAdMob() {
    if (!interstitialAdMob) return;  // not initialised yet
    if (interstitialAdMob->IsLoaded())
        interstitialAdMob->Show();
    else
        interstitialAdMob->LoadAd(requestAdMobInterstitial);
}

void AdsManager::HandleOnAdLoaded() { engine::Log("HandleAdLoaded event received"); }
void AdsManager::HandleOnAdFailedToLoad(const engine::AdFailedToLoadEventArgs& a) {
    engine::Log("HandleFailedToReceiveAd event received with message: " + a.Message);
}
void AdsManager::HandleOnAdOpened() { engine::Log("HandleAdOpened event received"); }
void AdsManager::HandleOnAdClosed() {
    engine::Log("HandleAdClosed event received");
    if (interstitialAdMob) interstitialAdMob->LoadAd(requestAdMobInterstitial);
    if (FakeLoading* fl = FakeLoading::Instance()) fl->SetShowFakeLoading("");
}
void AdsManager::HandleOnAdLeavingApplication() { engine::Log("HandleAdLeftApplication event received"); }

// ---- rewarded video ---------------------------------------------------------------------

bool AdsManager::isVideoAvaiable() {
    engine::Log("isVideoAvailable");
    return rewardBasedAdMobVideo && rewardBasedAdMobVideo->IsLoaded();
}

// Offers the video without starting it: if one is loaded, the dialog's Yes button is wired to
// ShowVideoReward. Outside the two game scenes only the log is written.
void AdsManager::IsVideoRewardAvailable() {
    if (isVideoAvaiable()) {
        engine::Log("Video reward is available!");
        if (!InGameScene()) return;
        engine::GameObject* canvas = engine::GameObject::Find("Canvas");
        engine::GameObject* yes = canvas ? canvas->FindChild(kYesButton) : nullptr;
        if (engine::Button* b = yes ? yes->GetComponent<engine::Button>() : nullptr) {
            // The same button is wired at each offer; without the removal, a second offer would
            // make one click call ShowVideoReward twice.
            b->onClick.RemoveAllListeners();
            engine::Ref<AdsManager> self(this);
            b->onClick.AddListener([self] {
                if (self) self->ShowVideoReward();
            });
        }
        if (MenuManager* mm = canvas ? canvas->GetComponent<MenuManager>() : nullptr)
            mm->ShowPopUpDialog("Video reward", "Do you want to watch a video to unlock this item?");
        return;
    }
    engine::Log("Video reward is not available!");
    if (!InGameScene()) return;
    if (MenuManager* mm = SceneMenus())
        mm->ShowPopUpMessage("Video not ready", "Your video is not ready! Please try again later.");
}

void AdsManager::ShowVideoReward() {
    rewardPlayer = false;
    if (rewardBasedAdMobVideo && rewardBasedAdMobVideo->IsLoaded()) AdMobShowVideo();
}

void AdsManager::AdMobShowVideo() {
    if (!rewardBasedAdMobVideo) return;
    m_rewardOwed = true;  // this video may unlock one item
    rewardBasedAdMobVideo->Show();
}

// Hands the reward to the active scene's own script, looked up on MainCamera. It does not check
// m_rewardOwed; the rewarded handler has done so before calling. If the camera or script is
// missing, nothing is unlocked and rewardPlayer is reset all the same.
void AdsManager::VideoRewarded() {
    std::string scene = engine::SceneManager::ActiveSceneName();
    engine::GameObject* camera = engine::GameObject::Find("MainCamera");
    if (scene == "MixSmoothie") {
        if (MixSmoothie* ms = camera ? camera->GetComponent<MixSmoothie>() : nullptr) ms->UnlockItem();
    } else if (scene == "CupDecoration") {
        if (CupDecorationScene* cd = camera ? camera->GetComponent<CupDecorationScene>() : nullptr) cd->UnlockItem();
    }
    rewardPlayer = false;
}

void AdsManager::VideoRewardCanceled() {
    // Also reached after a rewarded video, because VideoRewarded has already reset rewardPlayer
    // when the closed event comes. m_rewardOwed tells the cases apart: false means the reward was
    // given. It stays true after an early close, so a reward event arriving after the closed one
    // still unlocks.
    if (m_rewardOwed) engine::Log("The video was closed before its reward: nothing is unlocked");
}

void AdsManager::HandleRewardBasedVideoLoadedAdMob() { engine::Log("HandleRewardBasedVideoLoaded event received"); }
void AdsManager::HandleRewardBasedVideoFailedToLoadAdMob(const engine::AdFailedToLoadEventArgs& a) {
    engine::Log("HandleRewardBasedVideoFailedToLoad event received with message: " + a.Message);
}
void AdsManager::HandleRewardBasedVideoOpenedAdMob() { engine::Log("HandleRewardBasedVideoOpened event received"); }
void AdsManager::HandleRewardBasedVideoStartedAdMob() { engine::Log("HandleRewardBasedVideoStarted event received"); }

void AdsManager::HandleRewardBasedVideoRewardedAdMob(const engine::Reward& reward) {
    engine::Log("HandleRewardBasedVideoRewarded event received for " + NumberText(reward.Amount) + " " + reward.Type);
    if (!m_rewardOwed) {
        engine::Log("This video's reward was used already: nothing more is unlocked");
        return;
    }
    // Cleared before unlocking, so a repeated event stops at the check above: one Show sets the
    // flag, the first rewarded event clears it and unlocks, a second finds it false and only logs.
    m_rewardOwed = false;
    rewardPlayer = true;
    VideoRewarded();
}

void AdsManager::HandleRewardBasedVideoClosedAdMob() {
    engine::Log("HandleRewardBasedVideoClosed event received");
    if (rewardBasedAdMobVideo) rewardBasedAdMobVideo->LoadAd(AdMobVideoRequest, videoAdMobId);
    if (!rewardPlayer) VideoRewardCanceled();
    if (FakeLoading* fl = FakeLoading::Instance()) fl->SetShowFakeLoading("");
}

void AdsManager::HandleRewardBasedVideoLeftApplicationAdMob() {
    engine::Log("HandleRewardBasedVideoLeftApplication event received");
}

// ---- banner -----------------------------------------------------------------------------

void AdsManager::LoadBanner() {
    if (banner) banner->LoadAd(bannerRequest);
}

// Converts screen pixels to canvas units by the ratio of reference height to screen height, then
// drops the fraction. With a reference of 1280 on a screen 1920 pixels high the ratio is
// 0.6666667, so 100 pixels become 66. The scaler's reference is preferred, then the canvas's own,
// then the default; a screen height of 0 gives 0.
float AdsManager::GetRealHeightFromPix(float pix) {
    float h = engine::CanvasScaler::kDefaultReference.y;
    if (engine::GameObject* canvas = engine::GameObject::Find("Canvas")) {
        if (auto* scaler = canvas->GetComponent<engine::CanvasScaler>())
            h = scaler->referenceResolution.y;
        else if (auto* c = canvas->GetComponent<engine::Canvas>())
            h = c->referenceResolution().y;
    }
    int s = static_cast<int>(engine::Input::screenSize.y);
    float ratio = s > 0 ? h / static_cast<float>(s) : 0.0f;
    float result = static_cast<float>(static_cast<int>(ratio * pix));
    engine::Log("Banner height: " + NumberText(pix));
    engine::Log("Banner Screen height: " + std::to_string(s));
    engine::Log("Banner Screen height ratio: " + NumberText(ratio));
    engine::Log("Banner height new: " + NumberText(result));
    return result;
}

// The argument can only grant permission; false leaves allowBannerShowing as it was. After
// HideBanner(true), a load that finishes therefore brings no banner up, as HandleOnAdLoadedBanner
// passes false.
void AdsManager::ShowBanner(bool shouldAllowBanner) {
    if (shouldAllowBanner) allowBannerShowing = true;
    if (!allowBannerShowing) return;
    bannerHeight = GetRealHeightFromPix(banner ? banner->GetHeightInPixels() : 0.0f);
    RefreshUIBannerHeight();
    if (banner) banner->Show();
}

// With false the permission is kept, so a failed load does not stop a later one from showing its
// banner.
void AdsManager::HideBanner(bool shouldDisallowBanner) {
    if (shouldDisallowBanner) allowBannerShowing = false;
    if (banner) banner->Hide();
    bannerHeight = 0;
    RefreshUIBannerHeight();
}

// Sets the bar's y to minus bannerHeight: 66 units of banner give -66, a hidden banner gives 0.
// The position is set, not added to, so repeated calls do not drift. A scene without the bar is
// left alone, and a wrong transform type ends in the log, not in the caller.
void AdsManager::RefreshUIBannerHeight() {
    try {
        engine::GameObject* bar = engine::GameObject::Find("Canvas/Menus/TopButtonsHolder");
        if (!bar) return;
        auto* rt = dynamic_cast<engine::RectTransform*>(bar->transform());
        if (!rt) throw std::runtime_error("Canvas/Menus/TopButtonsHolder has no RectTransform");
        rt->anchoredPosition = {0, -bannerHeight};
    } catch (const std::exception& e) {
        engine::Log(std::string("Problem sa banner refresh: ") + e.what());
    }
}

void AdsManager::HandleOnAdLoadedBanner() {
    engine::Log("HandleAdLoaded event received");
    ShowBanner(false);
}

void AdsManager::HandleOnAdFailedToLoadBanner(const engine::AdFailedToLoadEventArgs& a) {
    engine::Log("HandleFailedToReceiveAd event received with message: " + a.Message);
    HideBanner(false);
}
