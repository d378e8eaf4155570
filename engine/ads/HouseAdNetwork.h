// The desktop ad network: house ads for the studio's own apps, served by a
// worker thread of its own, with full-screen ads and a banner drawn above
// everything by the ad layer (never part of a scene).
//
// Contents:
//   settings      what the network answers and how its ads end (HouseAdSettings)
//   AdNetwork     the calls the ad objects make (AdNetwork.h)
//   frame         Pump: the one delivery point of notices; ticks of the ad on screen
//   screen        what is on screen, where its buttons are, drawing (AdPainter)
//
// How a load goes: Load() (main thread) logs the request and, once the
// answer for its format is known (settings: ready, fail or none = no answer
// yet), posts a job due `loadDelay` seconds later to the worker. The worker
// reads the house-ad catalogue (a file of its own) and raises Loaded or
// FailedToLoad; the notice waits in a queue until the main thread's next
// Pump delivers it. Every other notice (Opening, Started, Rewarded, Closed,
// LeftApplication) is raised on the worker in the same way, so the forwarding
// to the main thread is real for all of them. Time is the engine's real time
// since start, which headless runs step with their frames (AdWorker.h).
//
// A full-screen ad on screen: the runtime sees FullScreenAd() and runs paused
// frames (the game's clock stops, as for an app in the background) in which
// its WhilePaused() hook runs: the ad's clock is real time; its close button shows
// after closeButtonDelay; a rewarded video counts down videoSeconds and
// raises Rewarded when the countdown ends; a tap on the close button (or the
// back key while it shows) closes it (before the end of a video that is an
// early close: no reward); Closed
// is raised dismissDelay later. A banner that is loaded and shown is a strip
// across the top of the screen; touches on it are the banner's.
//
// Main thread only, apart from the worker's own jobs.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdNetwork.h"
#include "engine/ads/AdPainter.h"
#include "engine/ads/AdWorker.h"
#include "engine/ads/HouseAdCatalogue.h"
#include "engine/core/Engine.h"

namespace engine {

enum class AdAnswer { None, Ready, Fail };
// How the next full-screen ad ends by itself. Player: it waits for a tap on
// its close button. Complete: played to the end and closed half a second
// later. CloseEarly: closed the moment its close button shows. RewardAfterClose:
// as Complete, but Closed is raised before Rewarded. DuplicateReward: as
// Complete, with Rewarded raised twice.
enum class AdEnding { Player, Complete, CloseEarly, RewardAfterClose, DuplicateReward };

struct HouseAdSettings {
    AdAnswer interstitial = AdAnswer::None;
    AdAnswer rewarded = AdAnswer::None;
    AdAnswer banner = AdAnswer::None;
    std::string interstitialFailure = "No fill";
    std::string rewardedFailure = "No fill";
    std::string bannerFailure = "No fill";
    float bannerPixels = 0;        // a loaded banner's height; 0: the adaptive height for the screen
    double loadDelay = 1.0;        // seconds from a request (or its answer becoming known) to its answer
    double closeButtonDelay = 3;   // a full-screen ad shows its close button after this long
    double videoSeconds = 8;       // a rewarded video's countdown
    double dismissDelay = 0.3;     // from closing a full-screen ad to its Closed notice
    double bannerRefreshSeconds = 0;  // a shown banner changes its ad this often; 0: never
    Reward reward{"coins", 1};
    AdEnding nextEnding = AdEnding::Player;
    double syncWaitSeconds = 5;    // the longest a frame waits for the worker (AdWorker::AdvanceTo)

    // A windowed game: every format fills, a second after it is asked for, and
    // the banner changes its ad every 30 s.
    static HouseAdSettings Filling();
};

class HouseAdNetwork : public AdNetwork, public EngineSystem {
public:
    // contentRoot: where "ads/house_ads.json" and the pictures are.
    HouseAdNetwork(std::string contentRoot, HouseAdSettings settings);
    ~HouseAdNetwork() override;

    // ---- settings (main thread). Changing an answer answers the loads waiting for it.
    const HouseAdSettings& settings() const { return m_settings; }
    void SetAnswer(AdFormat format, AdAnswer answer, const std::string& failure = "");
    void SetBannerPixels(float pixels) { m_settings.bannerPixels = pixels; }
    void SetNextEnding(AdEnding ending) { m_settings.nextEnding = ending; }
    void Configure(const std::function<void(HouseAdSettings&)>& change);
    // Opens a link (the runtime's Application::OpenURL); unset, links are ignored.
    std::function<void(const std::string&)> openLink;

    // ---- AdNetwork
    AdClientId Connect(AdClient* client, AdFormat format) override;
    void Disconnect(AdClientId id) override;
    void Load(AdClientId id, const std::string& adUnitId, const AdRequest& request) override;
    void Show(AdClientId id) override;
    void Hide(AdClientId id) override;
    float BannerHeightInPixels(AdClientId id) const override;

    // ---- frame
    // Advances the worker to the engine's real time and delivers what it raised.
    void Pump();
    void AfterInput() override;  // running frames: Pump, banner taps
    void WhilePaused() override;  // paused frames: Pump, the full-screen ad's clock and taps

    // ---- screen
    std::optional<AdFormat> FullScreenAd() const;
    bool CloseButtonShown() const;
    // The close button's rect in screen pixels while it shows.
    bool CloseButtonRect(Rect& px) const;
    // Whether the ad layer takes a touch at this screen point (a full-screen ad, the banner).
    bool TakesPointerAt(Vec2 px) const;
    // The banner strip in screen pixels while one is drawn.
    bool BannerRect(Rect& px) const;
    // The adaptive banner height: 50 to 90 device-independent pixels (a phone
    // is 360 of them wide) and at most 15 % of the screen's height.
    static float AdaptiveBannerPixels(Vec2 screen);
    void Paint(AdPainter& painter) const;
    std::thread::id workerThread() const { return m_worker->threadId(); }

private:
    struct ClientState {
        AdClient* client = nullptr;
        AdFormat format = AdFormat::Interstitial;
        std::string unit;
        bool loading = false, scheduled = false, loaded = false, showing = false, visible = false;
        double requestedAt = 0;
        HouseAd ad;
    };
    struct Delivery {
        AdClientId client;
        AdNotice notice;
        std::optional<HouseAd> ad;
        std::vector<std::string> warnings;  // for the main thread's log
    };
    struct OnScreen {
        AdClientId client;
        AdFormat format;
        HouseAd ad;
        double shownAt;
        AdEnding ending;
        bool rewardRaised = false;
        bool pressOnClose = false, pressOnInstall = false;
    };

    AdAnswer AnswerFor(AdFormat f) const;
    const std::string& FailureFor(AdFormat f) const;
    void Schedule(AdClientId id, ClientState& c);
    void Raise(AdClientId id, AdNoticeKind kind, double due, Reward reward = {});
    void Deliver(Delivery& d);
    void Tick();
    void Close();
    double Now() const;
    Rect Column() const;  // the full-screen ad's portrait column
    Rect CloseRect() const;
    Rect InstallRect() const;
    const ClientState* VisibleBanner() const;

    HouseAdSettings m_settings;
    std::string m_contentRoot;
    std::map<AdClientId, ClientState> m_clients;
    AdClientId m_nextId = 1;
    std::optional<OnScreen> m_onScreen;
    double m_answerSince[3] = {0, 0, 0};
    bool m_bannerPress = false;

    // Shared with the worker.
    std::mutex m_mutex;
    std::vector<Delivery> m_delivered;
    // Worker only: the catalogue, read on first use, and the rotation.
    std::optional<HouseAdCatalogue> m_catalogue;
    std::string m_catalogueError;
    size_t m_rotation = 0;

    std::unique_ptr<AdWorker> m_worker;  // last: stopped first
};

}  // namespace engine
