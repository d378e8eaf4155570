// The three ad formats the game uses, in the shape of a mobile ads SDK:
//
//   InterstitialAd        a full-screen ad between scenes
//   RewardBasedVideoAd    the one rewarded video of the run (Instance())
//   BannerView            a strip across the top or bottom of the screen
//
// Each is a client of MobileAds::Network() (AdNetwork.h); its events are
// raised on the main thread when the network's notices are delivered. State
// (IsLoaded) changes there too, just before the event's handlers run.
#pragma once
#include <memory>
#include <string>

#include "engine/ads/AdEvent.h"
#include "engine/ads/AdNetwork.h"
#include "engine/ads/AdRequest.h"

namespace engine {

// Connection to the network of the moment, remade when the network changes.
class AdClientBase : public AdClient {
public:
    AdClientBase(AdFormat format, std::string adUnitId);
    ~AdClientBase() override;
    AdClientBase(const AdClientBase&) = delete;
    AdClientBase& operator=(const AdClientBase&) = delete;
    const std::string& adUnitId() const { return m_unit; }

protected:
    AdNetwork* Net();  // connected; nullptr without a network
    AdClientId Id() const { return m_id; }
    void Disconnect();

private:
    AdFormat m_format;
    std::string m_unit;
    AdNetwork* m_network = nullptr;
    uint64_t m_generation = 0;
    AdClientId m_id = 0;
};

// The events every format has, raised from the network's notices.
struct AdEvents {
    AdEvent<> OnAdLoaded;
    AdEvent<const AdFailedToLoadEventArgs&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;
    AdEvent<> OnAdLeavingApplication;
    // Raises the event a notice stands for; false for Started and Rewarded, which are the video's own.
    bool Raise(const AdNotice& n);
};

class InterstitialAd : public AdClientBase, public AdEvents {
public:
    explicit InterstitialAd(std::string adUnitId);
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return m_loaded; }
    void Show();
    void Destroy();

    void OnNotice(const AdNotice& n) override;

private:
    bool m_loaded = false;
};

class RewardBasedVideoAd : public AdClientBase, public AdEvents {
public:
    // The one rewarded-video object of the run (made again for each network).
    static RewardBasedVideoAd& Instance();
    // Drops the object with its handlers (a new run, tests).
    static void Reset();

    void LoadAd(const AdRequest& request, const std::string& adUnitId);
    bool IsLoaded() const { return m_loaded; }
    void Show();

    AdEvent<> OnAdStarted;
    AdEvent<const Reward&> OnAdRewarded;

    void OnNotice(const AdNotice& n) override;
    explicit RewardBasedVideoAd(std::string adUnitId) : AdClientBase(AdFormat::Rewarded, std::move(adUnitId)) {}

private:
    bool m_loaded = false;
    static inline std::unique_ptr<RewardBasedVideoAd> s_instance;
};

enum class AdSize { Banner, SmartBanner };
enum class AdPosition { Top, Bottom };

class BannerView : public AdClientBase, public AdEvents {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    // The banner's height in screen pixels once it has loaded; 0 before.
    float GetHeightInPixels();
    AdSize size() const { return m_size; }
    AdPosition position() const { return m_position; }

    void OnNotice(const AdNotice& n) override;

private:
    AdSize m_size;
    AdPosition m_position;
};

}  // namespace engine
