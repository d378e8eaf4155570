// What the ad objects (InterstitialAd, RewardBasedVideoAd, BannerView) need
// from an ad network. The desktop build has HouseAdNetwork behind it; a phone
// build puts the mobile SDK behind the same calls.
//
// Threads. Every call here is made on the main thread. A network may do its
// work and raise its notices on threads of its own; it hands each notice to
// the main thread, where it is delivered to the client at one point of the
// frame, in the order the notices were raised. A client therefore never runs
// on another thread, and nothing of the game is touched from one.
//
// Lifetime. A client connects when it is made and disconnects when it is
// destroyed; a notice for a client that has gone is dropped.
#pragma once
#include <cstdint>
#include <string>
#include <thread>

#include "engine/ads/AdEvent.h"
#include "engine/ads/AdRequest.h"

namespace engine {

enum class AdFormat { Interstitial, Rewarded, Banner };
const char* AdFormatName(AdFormat f);  // "interstitial", "rewarded", "banner"

enum class AdNoticeKind { Loaded, FailedToLoad, Opening, Started, Rewarded, Closed, LeftApplication };

struct AdNotice {
    AdNoticeKind kind = AdNoticeKind::Loaded;
    std::string message;  // FailedToLoad
    Reward reward;        // Rewarded
    std::thread::id raisedOn;  // the thread that raised it (the network's own, usually)
};

using AdClientId = uint64_t;

class AdClient {
public:
    virtual ~AdClient() = default;
    // Main thread, at the delivery point.
    virtual void OnNotice(const AdNotice& notice) = 0;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual AdClientId Connect(AdClient* client, AdFormat format) = 0;
    virtual void Disconnect(AdClientId id) = 0;
    // Answered later with Loaded or FailedToLoad. A load while one is pending,
    // or while the ad is on screen, is ignored.
    virtual void Load(AdClientId id, const std::string& adUnitId, const AdRequest& request) = 0;
    // Full-screen formats: puts the loaded ad on screen (Opening, Started, Rewarded, Closed follow).
    // Banner: makes a loaded banner visible.
    virtual void Show(AdClientId id) = 0;
    virtual void Hide(AdClientId id) = 0;  // banner only
    // A loaded banner's height in screen pixels; 0 before it has loaded.
    virtual float BannerHeightInPixels(AdClientId id) const = 0;
};

// The network the ad objects use: set by the runtime for the length of a run.
// With none, ad objects are inert (loads are never answered). A network must
// outlive its time as the current one: clear it (or set the next) before
// destroying it.
struct MobileAds {
    static void SetNetwork(AdNetwork* network);
    static AdNetwork* Network();
    // Counts SetNetwork calls: a client connected under an older one reconnects.
    static uint64_t Generation();
    // Logs the application identifier the SDK is configured with.
    static void Initialize(const std::string& appId);
};

}  // namespace engine
