// The one place where the game talks to the ad layer (engine/ads): an
// interstitial between scenes, a banner across the top that pushes the
// scene's top buttons down, and a rewarded video that unlocks the item the
// active game scene has put aside.
//
// A persistent singleton on an object of the first scene; the splash scene
// calls Initialize(). Every event handler runs on the main thread: the ad
// layer delivers its notices there, at one point of the frame.
//
// One reward per video shown: a video's rewarded event unlocks at most one
// item, even if the event comes twice, or comes late after another video
// was started.
#pragma once
#include <memory>
#include <string>

#include "engine/ads/AdObjects.h"
#include "engine/core/Component.h"

class AdsManager : public engine::Behaviour {
    ENGINE_CLASS(AdsManager, engine::Behaviour)
public:
    static AdsManager* Instance();
    // A number in its shortest exact text form ("168", "0.6666667"), as the log lines show it.
    static std::string NumberText(float v);
    static std::string NumberText(double v);

    // Settings (scene).
    std::string privacyPolicyLink;
    std::string adMobAppID;
    std::string interstitalAdMobId;
    std::string startInterstitalAdMobId;
    std::string videoAdMobId;
    std::string bannerAdMobId;

    // Run-time.
    std::unique_ptr<engine::InterstitialAd> interstitialAdMob;
    engine::RewardBasedVideoAd* rewardBasedAdMobVideo = nullptr;
    engine::AdRequest requestAdMobInterstitial;
    engine::AdRequest AdMobVideoRequest;
    engine::AdRequest bannerRequest;
    std::unique_ptr<engine::BannerView> banner;

    static inline bool rewardPlayer = false;
    static inline float bannerHeight = 0;
    static inline bool allowBannerShowing = true;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Initialize();
    engine::Routine InitializeAds();
    void RequestRewardedVideo();
    void RequestInterstitial();

    void ShowInterstitial();
    void ShowAdMob();
    void IsVideoRewardAvailable();
    bool isVideoAvaiable();
    void ShowVideoReward();
    void AdMobShowVideo();
    void VideoRewarded();
    void VideoRewardCanceled();

    void LoadBanner();
    void ShowBanner(bool shouldAllowBanner);
    void HideBanner(bool shouldDisallowBanner);
    void RefreshUIBannerHeight();
    float GetRealHeightFromPix(float pix);

    // Interstitial events.
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const engine::AdFailedToLoadEventArgs& args);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();
    // Rewarded-video events.
    void HandleRewardBasedVideoLoadedAdMob();
    void HandleRewardBasedVideoFailedToLoadAdMob(const engine::AdFailedToLoadEventArgs& args);
    void HandleRewardBasedVideoOpenedAdMob();
    void HandleRewardBasedVideoStartedAdMob();
    void HandleRewardBasedVideoRewardedAdMob(const engine::Reward& reward);
    void HandleRewardBasedVideoClosedAdMob();
    void HandleRewardBasedVideoLeftApplicationAdMob();
    // Banner events.
    void HandleOnAdLoadedBanner();
    void HandleOnAdFailedToLoadBanner(const engine::AdFailedToLoadEventArgs& args);

private:
    void DropVideoHandlers();

    static inline engine::Ref<AdsManager> instance;
    bool m_initialized = false;
    bool m_rewardOwed = false;
    std::vector<int> m_videoHandlers[7];
};
