// The ad layer: the house-ad network's worker thread and its one delivery
// point, load answers on the engine's real time, full-screen ads and how they
// end, the banner, the catalogue file, the runtime's paused frames under a
// full-screen ad and the automation driver's ads commands.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "AdRig.h"
#include "engine/ads/HouseAdCatalogue.h"
#include "engine/automation/ScriptDriver.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "../game/GameWorld.h"

using namespace engine;
using adtest::AdRig;
using adtest::QuickAds;
using adtest::RawClient;
using Names = std::vector<std::string>;

namespace adtest {

// Records the application notifications a scene's components get.
class AdLayerAppProbe : public Behaviour {
    ENGINE_CLASS(AdLayerAppProbe, Behaviour)
public:
    // One word per notification, in order of arrival. The runtime tests compare the whole list, so
    // a repeated or extra notification fails them just as a missing one does.
    std::vector<std::string> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { calls.push_back(focused ? "focus" : "unfocus"); }
};
ENGINE_REGISTER(AdLayerAppProbe)
void AdLayerAppProbe::Bind(ClassBuilder<AdLayerAppProbe>&) {}

// Keeps the pictures the ad layer draws.
struct PictureLog : AdPainter {
    // Paths in the order they were drawn, repeats included. Fills and labels are dropped, so a log
    // says nothing about them.
    std::vector<std::string> pictures;
    void Fill(const Rect&, Color) override {}
    void Picture(const std::string& path, const Rect&) override { pictures.push_back(path); }
    void Label(const std::string&, const Rect&, float, Color, bool) override {}
    // Compares whole paths, so the argument must be spelled exactly as the ad layer passes it to
    // Picture.
    bool Has(const std::string& path) const { return std::find(pictures.begin(), pictures.end(), path) != pictures.end(); }
};
// The tests take this picture in a PictureLog as the sign that the close button was drawn.
constexpr const char* kClosePicture = "art/ads/ad_close.svg";

// Returns a new, empty folder that the caller removes. The process id keeps test programs running
// side by side apart, and the counter keeps two calls with the same tag in one process apart.
std::filesystem::path TempDir(const std::string& tag) {
    static int n = 0;
    auto d = std::filesystem::temp_directory_path() /
             ("smoothie_adlayer_" + std::to_string(::getpid()) + "_" + tag + "_" + std::to_string(n++));
    // Process ids come round again, so a folder of this name may be left from an earlier run. Its
    // old files would end up in the new test's folder.
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

// An entry the catalogue accepts as it stands. Tests spoil one field of it at a time, so the
// reason given for a skipped entry can be traced to that field. Its pictures need not exist,
// because parsing looks at the form of a path and not at the disk.
nlohmann::json GoodEntry(const std::string& id) {
    return {{"id", id},
            {"name", "Ice Pop Factory"},
            {"tagline", "Freeze, dip and sprinkle!"},
            {"icon", "art/ads/app_icepops_icon.svg"},
            {"picture", "art/ads/app_icepops_hero.svg"},
            {"color", "#BFF3EE"},
            {"link", "market://details?id=org.example.icepops"}};
}

}  // namespace adtest

using adtest::AdLayerAppProbe;
using adtest::GoodEntry;
using adtest::PictureLog;

namespace {

// ---- threads and the delivery point ---------------------------------------------------

TEST(AdLayerThreads, NoticesAreRaisedOnTheWorkerAndHandledOnTheMainThread) {
    AdRig rig;
    // The thread checks further down would prove nothing if the worker and the test shared one
    // thread, so the test stops here in that case.
    ASSERT_NE(rig.net.workerThread(), rig.mainThread);
    RawClient raw;
    // A client connected straight to the network, without an ad object between them, sees the raw
    // notices and can note the thread that raised and the thread that handled them.
    AdClientId id = rig.net.Connect(&raw, AdFormat::Rewarded);
    InterstitialAd inter("inter-unit");
    rig.Watch(inter);  // every handler checks it runs on this thread

    rig.net.Load(id, "video-unit", AdRequest{});
    inter.LoadAd(AdRequest{});
    rig.Seconds(0.5);
    ASSERT_EQ(raw.got.size(), 1u);
    // Complete ends the ad without a tap. It must be set before Show, as it applies to the next ad
    // shown.
    rig.net.SetNextEnding(AdEnding::Complete);
    rig.net.Show(id);
    // Long enough for the whole run: the video leaves the screen 2.5 s after Show and Closed
    // follows 0.25 s later, 2.75 s in total.
    rig.Seconds(3.5);
    // raw is declared after rig and so is destroyed before it. The network holds a pointer to raw,
    // which it has to give up first.
    rig.net.Disconnect(id);

    std::vector<AdNoticeKind> kinds;
    for (auto& n : raw.got) kinds.push_back(n.kind);
    using K = AdNoticeKind;
    EXPECT_EQ(kinds, (std::vector<K>{K::Loaded, K::Opening, K::Started, K::Rewarded, K::Closed}));
    // got and handledOn run in parallel: the same index means the same notice in both.
    for (size_t i = 0; i < raw.got.size(); ++i) {
        EXPECT_EQ(raw.got[i].raisedOn, rig.net.workerThread()) << "notice " << i;
        EXPECT_EQ(raw.handledOn[i], rig.mainThread) << "notice " << i;
    }
    // Index 3 is the Rewarded notice in the order checked above.
    EXPECT_EQ(raw.got[3].reward.Type, "coins");
    // The interstitial was loaded but never shown, so the video's notices must not have leaked
    // into its events.
    EXPECT_EQ(rig.Names(), Names{"Loaded"});
}

TEST(AdLayerThreads, NoticesWaitForTheDeliveryPointAndKeepTheirOrder) {
    HouseAdSettings s = QuickAds();
    s.loadDelay = 0;  // due at once: the worker raises them while the test sleeps
    AdRig rig(s);
    InterstitialAd inter("i");
    RewardBasedVideoAd video("v");
    rig.Watch(inter, "i");
    rig.Watch(video, "v");
    rig.Frame();

    // The video asks first although the interstitial was watched first, so the order checked below
    // is that of the requests and not of the Watch calls.
    video.LoadAd(AdRequest{}, "v");
    inter.LoadAd(AdRequest{});
    // Wall-clock time passes here but no frame runs. The worker can raise its notices while the
    // main thread reaches no delivery point, so the journal has to stay empty.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_TRUE(rig.journal.empty()) << "delivered from inside Load or from the worker";
    // Calls the delivery point by itself, which shows that the waiting notices need nothing else
    // from a frame.
    rig.net.Pump();
    EXPECT_EQ(rig.Names(), (Names{"v Loaded", "i Loaded"}));

    inter.Show();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Still the two Loaded events: Show has put the ad up, but Opening waits for the next delivery
    // like the other notices.
    EXPECT_EQ(rig.journal.size(), 2u) << "delivered from inside Show";
    rig.Frame();
    EXPECT_EQ(rig.Names(), (Names{"v Loaded", "i Loaded", "i Opening"}));
}

// ---- loads and their answers ----------------------------------------------------------

TEST(AdLayerLoads, AnAnswerComesInTheFirstFrameWhoseRealTimeReachesTheDelay) {
    // frames counts from LoadAd up to and including the frame that delivers: the delay divided by
    // dt, rounded up, and at least 1. A delay of 1 s at 1/60 s gives 60. framesBefore moves the
    // clock before the request, so the count must not depend on where the clock stands.
    struct Case {
        int framesBefore;
        double delay;
        float dt;
        int frames;
    };
    const Case cases[] = {
        {0, 1.0, 1 / 60.f, 60}, {37, 1.0, 1 / 60.f, 60}, {211, 0.5, 1 / 60.f, 30},
        {3, 0.25, 1 / 30.f, 8},  // 7.5 frames: the eighth is the first to reach it
        {10, 0, 1 / 60.f, 1},    // at once: still only at the next delivery point
    };
    // Each case runs three times with a new rig, because the worker is a real thread and its
    // scheduling differs from run to run. The frame count must not.
    for (const Case& c : cases)
        for (int run = 0; run < 3; ++run) {
            HouseAdSettings s = QuickAds();
            s.loadDelay = c.delay;
            AdRig rig(s);
            rig.dt = c.dt;
            InterstitialAd ad("unit");
            rig.Watch(ad);
            rig.Frames(c.framesBefore);
            ad.LoadAd(AdRequest{});
            int frames = 0;
            // The limit turns a lost answer into a wrong count instead of a test that never ends.
            while (rig.journal.empty() && frames < 1000) {
                rig.Frame();
                ++frames;
            }
            EXPECT_EQ(frames, c.frames) << "delay " << c.delay << " after " << c.framesBefore << " frames, run " << run;
            EXPECT_TRUE(ad.IsLoaded());
        }
}

TEST(AdLayerLoads, NoneWaitsForAnAnswerAndFailTellsWhy) {
    HouseAdSettings s = QuickAds();
    s.loadDelay = 1;
    // With None the load stays open: neither Loaded nor FailedToLoad arrives until the answer is
    // changed.
    s.interstitial = AdAnswer::None;
    s.rewarded = AdAnswer::Fail;
    s.rewardedFailure = "Out of stock";
    AdRig rig(s);
    InterstitialAd inter("i");
    RewardBasedVideoAd video("v");
    rig.Watch(inter, "i");
    rig.Watch(video, "v");

    inter.LoadAd(AdRequest{});
    video.LoadAd(AdRequest{}, "v");
    // Five load delays, so an answer to the interstitial would have had ample time to show up. The
    // one entry expected is the video's failure with its text.
    rig.Seconds(5);
    EXPECT_EQ(rig.Names(), Names{"v FailedToLoad Out of stock"});
    EXPECT_FALSE(inter.IsLoaded());
    EXPECT_FALSE(video.IsLoaded());

    // The waiting load is answered a load delay after the answer is known, not at once.
    double known = rig.Now();
    rig.net.SetAnswer(AdFormat::Interstitial, AdAnswer::Ready);
    // Until counts the whole journal, not the new entries. The failure is entry 0, so waiting for
    // 2 means waiting for one more.
    ASSERT_TRUE(rig.Until(2));
    EXPECT_EQ(rig.journal[1].what, "i Loaded");
    // The answer falls in the first frame at or after the delay, so it lies between 1 s and 1 s
    // plus one frame. The 1e-6 allows for rounding in the summed frame times.
    EXPECT_GE(rig.journal[1].at - known, 1.0 - 1e-6);
    EXPECT_LT(rig.journal[1].at - known, 1.0 + rig.dt - 1e-6);
    EXPECT_TRUE(inter.IsLoaded());

    // After a failure, a new load is answered again.
    rig.net.SetAnswer(AdFormat::Rewarded, AdAnswer::Ready);
    // The failed load is finished, so this request is not ignored as a second one on top of a
    // pending load.
    video.LoadAd(AdRequest{}, "v");
    ASSERT_TRUE(rig.Until(3));
    EXPECT_EQ(rig.journal[2].what, "v Loaded");
}

TEST(AdLayerLoads, ALoadWhileOneIsPendingIsIgnored) {
    HouseAdSettings s = QuickAds();
    s.loadDelay = 1;
    AdRig rig(s);
    InterstitialAd ad("i");
    rig.Watch(ad);
    ad.LoadAd(AdRequest{});
    double asked = rig.Now();
    rig.Seconds(0.5);
    ad.LoadAd(AdRequest{});
    // Time enough for a second answer, due at 1.5 s, to appear if the repeated request had been
    // queued. The list must still hold a single Loaded.
    rig.Seconds(3);
    ASSERT_EQ(rig.Names(), Names{"Loaded"});
    // The first request is due at 1 s and the second would be due at 1.5 s. Arriving within a
    // frame of 1 s shows that the repeat did not restart the delay.
    EXPECT_LT(rig.journal[0].at - asked, 1.0 + rig.dt - 1e-6) << "answered for the second request";
}

// An ad object that goes, and a network that is replaced, leave nothing behind.
TEST(AdLayerLoads, NoticesForAGoneAdAreDroppedAndANewNetworkIsUsed) {
    AdRig rig;
    // Held by pointer so that the test can destroy the ad object at a chosen moment, here between
    // the request and its answer.
    auto early = std::make_unique<InterstitialAd>("early");
    rig.Watch(*early, "early");
    early->LoadAd(AdRequest{});
    early.reset();  // its answer is still on the way

    auto shown = std::make_unique<InterstitialAd>("shown");
    rig.Watch(*shown, "shown");
    shown->LoadAd(AdRequest{});
    // The first entry is from "shown", although "early" asked before it: the destroyed ad's answer
    // is not delivered.
    ASSERT_TRUE(rig.Until(1));
    shown->Show();
    rig.Frame();
    ASSERT_TRUE(rig.net.FullScreenAd());
    shown.reset();
    // Destroying the ad object takes its ad off the screen at once, without waiting for a frame.
    EXPECT_FALSE(rig.net.FullScreenAd());
    // Covers both the load delay and the delay before Closed. Neither the answer for "early" nor a
    // Closed for "shown" may turn up, since their objects are gone.
    rig.Seconds(2);
    EXPECT_EQ(rig.Names(), (Names{"shown Loaded", "shown Opening"}));

    InterstitialAd ad("kept");
    rig.Watch(ad, "kept");
    {
        HouseAdNetwork gone(adtest::kContent, QuickAds());
        MobileAds::SetNetwork(&gone);
        ad.LoadAd(AdRequest{});  // connects to `gone`, which goes with the load pending
        // The other network must be put back before the scope ends, or MobileAds would be left
        // with a pointer to a destroyed one.
        MobileAds::SetNetwork(&rig.net);
    }
    // The pending request went with the other network, so this one must not be ignored as a
    // repeat. The ad has to connect to the current network by itself.
    ad.LoadAd(AdRequest{});
    ASSERT_TRUE(rig.Until(3));
    EXPECT_EQ(rig.journal[2].what, "kept Loaded");
}

// ---- full-screen ads ------------------------------------------------------------------

TEST(AdLayerFullScreen, ShowPutsALoadedAdOnScreenOneAtATimeAndTheCloseButtonWaits) {
    AdRig rig;
    InterstitialAd inter("i");
    RewardBasedVideoAd video("v");
    rig.Watch(inter, "i");
    rig.Watch(video, "v");

    inter.Show();  // not loaded
    EXPECT_FALSE(rig.net.FullScreenAd());
    inter.LoadAd(AdRequest{});
    video.LoadAd(AdRequest{}, "v");
    ASSERT_TRUE(rig.Until(2));

    video.Show();
    // The ad is on screen as soon as Show returns. Its Opening and Started notices come with the
    // next frame.
    EXPECT_EQ(rig.net.FullScreenAd(), AdFormat::Rewarded);
    inter.Show();  // one is on screen already
    EXPECT_EQ(rig.net.FullScreenAd(), AdFormat::Rewarded);
    // A Show that is turned down does not use up the loaded ad, so it can still be shown later.
    EXPECT_TRUE(inter.IsLoaded());
    rig.Frame();
    EXPECT_EQ(rig.Names(), (Names{"i Loaded", "v Loaded", "v Opening", "v Started"}));
    // A Show that succeeds uses up the load; the same object needs a new LoadAd before it can be
    // shown again.
    EXPECT_FALSE(video.IsLoaded());
    video.LoadAd(AdRequest{}, "v");  // on screen: ignored

    // The close button: not before closeButtonDelay (1 s, 60 frames after Show), shown and drawn from then on.
    rig.Frames(58);
    Rect r;
    PictureLog before, after;
    EXPECT_FALSE(rig.net.CloseButtonShown());
    // The rectangle is refused too while the button is hidden, so a caller cannot aim at it early.
    EXPECT_FALSE(rig.net.CloseButtonRect(r));
    rig.net.Paint(before);
    EXPECT_FALSE(before.Has(adtest::kClosePicture));
    rig.Frame();
    EXPECT_TRUE(rig.net.CloseButtonShown());
    ASSERT_TRUE(rig.net.CloseButtonRect(r));
    // The whole button has to lie within the 540 by 960 screen, or part of it could not be tapped.
    EXPECT_TRUE(r.w > 0 && r.x >= 0 && r.y >= 0 && r.x + r.w <= 540 && r.y + r.h <= 960);
    rig.net.Paint(after);
    EXPECT_TRUE(after.Has(adtest::kClosePicture));

    rig.Tap(r.Center());
    EXPECT_FALSE(rig.net.FullScreenAd());
    // Gives Closed time to arrive, and also an answer to the video load made while its ad was up.
    // No second "v Loaded" in the list below shows that the load was dropped.
    rig.Seconds(2);
    inter.Show();  // now it may
    EXPECT_EQ(rig.net.FullScreenAd(), AdFormat::Interstitial);
    rig.Frame();
    EXPECT_EQ(rig.Names(), (Names{"i Loaded", "v Loaded", "v Opening", "v Started", "v Closed", "i Opening"}));
}

// Shows a loaded ad with the ending; returns its events, when it left the
// screen (after Show) and when Closed came (after it left).
template <class Ad>
void RunEnding(AdRig& rig, Ad& ad, AdEnding ending, Names& events, double& leftAfter, double& closedAfter) {
    // The video's LoadAd takes the ad unit as a second argument and the interstitial's does not,
    // so the call is chosen at compile time. A plain if would not compile for both types.
    auto load = [&] {
        if constexpr (std::is_same_v<Ad, RewardBasedVideoAd>)
            ad.LoadAd(AdRequest{}, "unit");
        else
            ad.LoadAd(AdRequest{});
    };
    load();
    ASSERT_TRUE(rig.Until(1));
    // Drops the Loaded entry, so the returned events begin with Opening.
    rig.journal.clear();
    rig.net.SetNextEnding(ending);
    ad.Show();
    double shown = rig.Now();
    // The ending has to take the ad away without a tap. The limit of 600 frames ends the wait if
    // it does not, and the check below then fails.
    for (int i = 0; rig.net.FullScreenAd() && i < 600; ++i) rig.Frame();
    ASSERT_FALSE(rig.net.FullScreenAd());
    double left = rig.Now();
    leftAfter = left - shown;
    // Long enough for Closed, due 0.25 s after the ad leaves, and for a reward that is sent after
    // it.
    rig.Seconds(1);
    events = rig.Names();
    // Stays -1 if no Closed came, which then fails the caller's lower bound of 0.25 s.
    closedAfter = -1;
    for (auto& e : rig.journal)
        if (e.what == "Closed") closedAfter = e.at - left;

    // The ending was for that ad only: the next one waits for the player.
    rig.journal.clear();
    load();
    ASSERT_TRUE(rig.Until(1));
    ad.Show();
    // Longer than the slowest ending in the table, 2.5 s, so an ending left in force would have
    // removed this ad by now.
    rig.Seconds(4);
    EXPECT_TRUE(rig.net.FullScreenAd()) << "the ending stuck";
}

TEST(AdLayerFullScreen, EndingsDecideTheRewardItsOrderAndWhenTheAdGoes) {
    // QuickAds: close button after 1 s, a video of 2 s, Closed 0.25 s after the ad goes.
    struct Case {
        AdFormat format;
        AdEnding ending;
        Names events;
        double leavesAfter;
    };
    const std::string R = "Rewarded coins 1";
    // CloseEarly leaves when the close button appears, at 1 s. The others fit half a second more
    // than what comes last: 2 s of video gives 2.5 s, and an interstitial's 1 s button delay gives
    // 1.5 s. RewardAfterClose leaves at the same moment as Complete and differs in the order of
    // its last two events.
    const Case cases[] = {
        {AdFormat::Rewarded, AdEnding::Complete, {"Opening", "Started", R, "Closed"}, 2.5},
        {AdFormat::Rewarded, AdEnding::CloseEarly, {"Opening", "Started", "Closed"}, 1.0},
        {AdFormat::Rewarded, AdEnding::RewardAfterClose, {"Opening", "Started", "Closed", R}, 2.5},
        {AdFormat::Rewarded, AdEnding::DuplicateReward, {"Opening", "Started", R, R, "Closed"}, 2.5},
        {AdFormat::Interstitial, AdEnding::Complete, {"Opening", "Closed"}, 1.5},
        {AdFormat::Interstitial, AdEnding::CloseEarly, {"Opening", "Closed"}, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(AdFormatName(c.format)) + " ending " + std::to_string(static_cast<int>(c.ending)));
        // A new rig for each case, so that no ad, setting or journal entry carries over from the
        // one before.
        AdRig rig;
        Names events;
        double left = 0, closed = 0;
        // The two ad classes have no common call to load them here, so each branch makes its own
        // object. The checks after it are shared.
        if (c.format == AdFormat::Rewarded) {
            RewardBasedVideoAd ad("unit");
            rig.Watch(ad);
            RunEnding(rig, ad, c.ending, events, left, closed);
        } else {
            InterstitialAd ad("unit");
            rig.Watch(ad);
            RunEnding(rig, ad, c.ending, events, left, closed);
        }
        EXPECT_EQ(events, c.events);
        // Leaving is noticed frame by frame, so it may come up to one frame after its due time but
        // not before it.
        EXPECT_GE(left, c.leavesAfter - 1e-6);
        EXPECT_LT(left, c.leavesAfter + rig.dt - 1e-6);
        EXPECT_GE(closed, 0.25 - 1e-6);
        EXPECT_LT(closed, 0.25 + rig.dt - 1e-6);
    }
}

TEST(AdLayerFullScreen, TheVideoAlwaysOutlastsItsCloseButton) {
    // However the settings are given, a close at the close button is an early close: no reward.
    HouseAdSettings s = QuickAds();
    // Taken literally, the video would end at 0.5 s, before the button shows at 1 s, and a close
    // at the button would come after the reward was earned.
    s.closeButtonDelay = 1;
    s.videoSeconds = 0.5;
    for (bool configured : {false, true}) {
        SCOPED_TRACE(configured ? "through Configure" : "at construction");
        AdRig rig(configured ? QuickAds() : s);
        // Configure hands out the settings for editing, and here they are replaced as a whole. The
        // rule must hold on this path as well as in the constructor.
        if (configured) rig.net.Configure([&](HouseAdSettings& x) { x = s; });
        // The network lengthens the video to at least the button delay plus half a second: 1 + 0.5
        // = 1.5.
        EXPECT_GE(rig.net.settings().videoSeconds, 1.5);
        RewardBasedVideoAd ad("unit");
        rig.Watch(ad);
        ad.LoadAd(AdRequest{}, "unit");
        ASSERT_TRUE(rig.Until(1));
        rig.net.SetNextEnding(AdEnding::CloseEarly);
        ad.Show();
        rig.Seconds(3);
        EXPECT_EQ(rig.Names(), (Names{"Loaded", "Opening", "Started", "Closed"}));
    }
}

TEST(AdLayerFullScreen, ThePlayerEndingWaitsForATapOnTheCloseButton) {
    AdRig rig;  // close button after 1 s, a video of 2 s
    RewardBasedVideoAd video("v");
    rig.Watch(video);
    video.LoadAd(AdRequest{}, "v");
    ASSERT_TRUE(rig.Until(1));

    video.Show();
    rig.Seconds(1);
    Rect r;
    ASSERT_TRUE(rig.net.CloseButtonRect(r));
    const Vec2 close = r.Center(), middle{270, 480};
    // The ad takes pointers away from its button too, so nothing beneath it receives them.
    EXPECT_TRUE(rig.net.TakesPointerAt(middle));
    // Pressed on the button, released off it: not a tap on it.
    Input::Queue(Input::EventType::PointerDown, close);
    rig.Frame();
    Input::Queue(Input::EventType::PointerUp, middle);
    rig.Frame();
    EXPECT_TRUE(rig.net.FullScreenAd());
    // A tap before the video's end closes it early: no reward.
    rig.Tap(close);
    EXPECT_FALSE(rig.net.FullScreenAd());
    rig.Seconds(1);
    EXPECT_EQ(rig.Names(), (Names{"Loaded", "Opening", "Started", "Closed"}));

    rig.journal.clear();
    // Showing used up the first load, so the second half needs a new one.
    video.LoadAd(AdRequest{}, "v");
    ASSERT_TRUE(rig.Until(1));
    video.Show();
    // The button's rectangle is not available yet, so the tap uses the place remembered from the
    // first showing.
    rig.Tap(close);  // the button is not shown yet
    EXPECT_TRUE(rig.net.FullScreenAd());
    // Pressed before the button shows, released on it once it shows: not a tap on it.
    Input::Queue(Input::EventType::PointerDown, close);
    // The press is handled in the first of these frames, while the button is still hidden. The
    // finger then stays down until after the button has appeared.
    rig.Seconds(1);
    ASSERT_TRUE(rig.net.CloseButtonShown());
    Input::Queue(Input::EventType::PointerUp, close);
    rig.Frame();
    EXPECT_TRUE(rig.net.FullScreenAd());
    // With the second before it, this passes the 2 s video and goes well beyond the 2.5 s at which
    // a Complete ending would have left. With the player ending the ad stays up.
    rig.Seconds(4);  // the video ends; the player has not closed it
    EXPECT_TRUE(rig.net.FullScreenAd());
    // The reward comes when the video ends, not when the ad is closed. Closed is still absent
    // because the ad is still up.
    EXPECT_EQ(rig.Names(), (Names{"Loaded", "Opening", "Started", "Rewarded coins 1"}));
    rig.Tap(close);
    EXPECT_FALSE(rig.net.FullScreenAd());
    rig.Seconds(1);
    EXPECT_EQ(rig.Names(), (Names{"Loaded", "Opening", "Started", "Rewarded coins 1", "Closed"}));
}

TEST(AdLayerFullScreen, TheBackKeyClosesTheAdOnlyOnceItsCloseButtonShows) {
    AdRig rig;  // close button after 1 s
    InterstitialAd ad("i");
    rig.Watch(ad);
    ad.LoadAd(AdRequest{});
    ASSERT_TRUE(rig.Until(1));
    ad.Show();
    rig.Frame();
    // One frame after Show, far short of the 1 s delay, so the key must have no effect.
    Input::Queue(Input::EventType::Back);
    rig.Frame();
    EXPECT_TRUE(rig.net.FullScreenAd()) << "no way out before the ad lets the player go";
    rig.Seconds(1);
    Input::Queue(Input::EventType::Back);
    rig.Frame();
    EXPECT_FALSE(rig.net.FullScreenAd());
    rig.Seconds(1);
    EXPECT_EQ(rig.Names(), (Names{"Loaded", "Opening", "Closed"}));
}

// ---- banner ---------------------------------------------------------------------------

TEST(AdLayerBanner, HeightVisibilityStripAndTaps) {
    AdRig rig;
    std::vector<std::string> links;
    // Replaces the opening of links with a list, so the taps below can be counted and nothing is
    // really opened.
    rig.net.openLink = [&](const std::string& l) { links.push_back(l); };
    BannerView banner("b", AdSize::SmartBanner, AdPosition::Top);
    rig.Watch(banner);
    Rect r;

    EXPECT_EQ(banner.GetHeightInPixels(), 0);
    banner.LoadAd(AdRequest{});
    // A Show without a loaded ad is not remembered. When the answer arrives the strip stays hidden
    // until Show is called again.
    banner.Show();  // not loaded yet
    EXPECT_EQ(banner.GetHeightInPixels(), 0);
    ASSERT_TRUE(rig.Until(1));
    // The height is known from the moment the banner is loaded, before it is shown, so a layout
    // can make room in advance.
    EXPECT_EQ(banner.GetHeightInPixels(), 84);
    EXPECT_FALSE(rig.net.BannerRect(r)) << "loaded but never shown";

    banner.Show();
    ASSERT_TRUE(rig.net.BannerRect(r));
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.w, 540);
    EXPECT_EQ(r.h, 84);
    // The strip covers y from 0 to 84, so 80 falls on it and 90 just below it.
    EXPECT_TRUE(rig.net.TakesPointerAt({270, 80}));
    EXPECT_FALSE(rig.net.TakesPointerAt({270, 90}));

    // A tap on the strip opens the ad's link; a press that leaves the strip does not.
    rig.Tap({270, 40});
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].rfind("market://", 0), 0u) << links[0];
    // The press is on the strip and the release far below it, at y 400.
    Input::Queue(Input::EventType::PointerDown, {270, 40});
    rig.Frame();
    Input::Queue(Input::EventType::PointerUp, {270, 400});
    rig.Frame();
    EXPECT_EQ(links.size(), 1u);

    banner.Hide();
    EXPECT_FALSE(rig.net.BannerRect(r));
    EXPECT_FALSE(rig.net.TakesPointerAt({270, 40}));
    rig.Tap({270, 40});
    EXPECT_EQ(links.size(), 1u);
    // Hide takes the strip off the screen but keeps the loaded ad, so the height does not fall
    // back to 0.
    EXPECT_EQ(banner.GetHeightInPixels(), 84);

    rig.net.SetBannerPixels(120);
    banner.Show();
    ASSERT_TRUE(rig.net.BannerRect(r));
    EXPECT_EQ(r.h, 120);
    EXPECT_EQ(banner.GetHeightInPixels(), 120);
    // Zero removes the fixed height and returns to the one worked out from the screen. Twice the
    // screen in both directions gives twice the height, 84 becoming 168.
    rig.net.SetBannerPixels(0);
    Input::screenSize = {1080, 1920};
    EXPECT_EQ(banner.GetHeightInPixels(), 168);
    // Showing, hiding, tapping and resizing raise no further events for the watcher.
    EXPECT_EQ(rig.Names(), Names{"Loaded"});
}

TEST(AdLayerBanner, AShownBannerChangesItsAdAndSaysSoWithLoaded) {
    HouseAdSettings s = QuickAds();
    s.bannerRefreshSeconds = 5;
    AdRig rig(s);
    BannerView banner("b", AdSize::SmartBanner, AdPosition::Top);
    rig.Watch(banner);
    banner.LoadAd(AdRequest{});
    ASSERT_TRUE(rig.Until(1));
    banner.Show();
    const double first = rig.journal[0].at;
    // Loads are due 5 s apart, so the third entry comes 10 s after the first. The 12 s limit
    // leaves some room.
    ASSERT_TRUE(rig.Until(3, 12));
    EXPECT_EQ(rig.Names(), (Names{"Loaded", "Loaded", "Loaded"}));
    // The change can be late by up to a frame, about 0.017 s, which the tolerance of 0.02 s
    // covers.
    EXPECT_NEAR(rig.journal[1].at - first, 5, 0.02);
    Rect strip;
    EXPECT_TRUE(rig.net.BannerRect(strip)) << "the banner stays up while it changes";
}

TEST(AdLayerBanner, AdaptiveHeight) {
    // A 540 by 960 screen has a density of min(540 / 360, 960 / 640) = 1.5, and 84 / 1.5 is 56
    // device-independent pixels. The next two have densities 3 and 2 and give 56 as well. For 1920
    // by 150 the cap is 22.5, which becomes 22. A screen without width or height gives 0 and not a
    // division error.
    const std::pair<Vec2, float> cases[] = {
        {{540, 960}, 84},   {{1080, 1920}, 168}, {{720, 1280}, 112},
        {{100, 100}, 15},   // tiny: 15 % of its height
        {{1920, 150}, 22},  // very flat: 15 % of its height
        {{0, 960}, 0},      {{540, 0}, 0},
    };
    for (auto& [screen, px] : cases)
        EXPECT_EQ(HouseAdNetwork::AdaptiveBannerPixels(screen), px) << screen.x << "x" << screen.y;

    // Landscape: 50 to 90 device-independent pixels tall and never more than 15 % of the height.
    for (Vec2 screen : {Vec2{960, 540}, Vec2{1280, 720}, Vec2{1920, 1080}, Vec2{2400, 1080}, Vec2{2560, 1440}}) {
        float px = HouseAdNetwork::AdaptiveBannerPixels(screen);
        // For 960 by 540 this is min(2.67, 0.84) = 0.84, so the banner must lie between about 42
        // and 76 pixels, and the cap of 81 is not reached.
        float density = std::min(screen.x / 360.0f, screen.y / 640.0f);
        // The half pixel allows for rounding to whole pixels. The cap below gets no such
        // allowance, so rounding must not carry the height past it.
        EXPECT_GE(px, 50 * density - 0.5f) << screen.x << "x" << screen.y;
        EXPECT_LE(px, 90 * density + 0.5f) << screen.x << "x" << screen.y;
        EXPECT_LE(px, screen.y * 0.15f) << screen.x << "x" << screen.y;
    }
}

// ---- the catalogue --------------------------------------------------------------------

TEST(AdLayerCatalogue, RefusesTextItCannotUse) {
    // The cases follow the order of the checks: first the text must be JSON, then an object with a
    // list under "ads", then at least one entry must be usable.
    const std::pair<const char*, const char*> cases[] = {
        {"", "not JSON"},
        {"{\"ads\": [", "not JSON"},
        {"ads: icepops", "not JSON"},
        {"[]", "expected an object with an \"ads\" list"},
        {"{\"apps\": []}", "expected an object with an \"ads\" list"},
        {"{\"ads\": {\"id\": \"x\"}}", "expected an object with an \"ads\" list"},
        {"{\"ads\": []}", "no usable ad"},
        {"{\"ads\": [1, \"x\", {\"id\": \"only\"}]}", "no usable ad"},
    };
    for (auto& [text, why] : cases) {
        HouseAdCatalogue cat;
        std::string error;
        EXPECT_FALSE(cat.Parse(text, error)) << text;
        EXPECT_EQ(error, why) << text;
        // A refused text leaves no entries behind that a caller could go on to use.
        EXPECT_TRUE(cat.ads.empty()) << text;
    }
}

TEST(AdLayerCatalogue, SkipsBadEntriesWithTheReasonAndKeepsTheGoodOnes) {
    struct Case {
        const char* field;
        std::optional<nlohmann::json> value;  // none: the field is left out
        const char* why;
    };
    const std::string longName(501, 'x');
    const Case cases[] = {
        {"id", std::nullopt, "no \"id\""},
        {"name", std::nullopt, "no \"name\""},
        {"icon", std::nullopt, "no \"icon\""},
        {"link", std::nullopt, "no \"link\""},
        {"id", 5, "\"id\" is not a short text"},
        {"name", longName, "\"name\" is not a short text"},
        {"picture", "../secrets/hero.svg", "a picture path leaves the content folder"},
        {"picture", "art/ads/../../../hero.svg", "a picture path leaves the content folder"},
        {"icon", "/etc/passwd", "a picture path leaves the content folder"},
        {"icon", "art\\ads\\icon.svg", "a picture path leaves the content folder"},
        {"icon", "", "a picture path leaves the content folder"},
        {"color", "mint", "\"color\" is not #RRGGBB"},
        {"color", "#BFF3E", "\"color\" is not #RRGGBB"},
        {"color", "#BFF3EG", "\"color\" is not #RRGGBB"},
        {"color", "#BFF3EE80", "\"color\" is not #RRGGBB"},
        {"link", "javascript:alert(1)", "\"link\" is not an http, https, market or itms-apps address"},
        {"link", "file:///etc/passwd", "\"link\" is not an http, https, market or itms-apps address"},
        {"link", "intent://details#Intent;end", "\"link\" is not an http, https, market or itms-apps address"},
        {"link", "https://", "\"link\" is not an http, https, market or itms-apps address"},
    };
    for (const Case& c : cases) {
        // The bad entry sits between two good ones. This shows that parsing goes on after it, and
        // since entries are counted from 0 it is reported as "entry 1".
        nlohmann::json bad = GoodEntry("bad");
        if (c.value)
            bad[c.field] = *c.value;
        else
            bad.erase(c.field);
        nlohmann::json doc = {{"ads", {GoodEntry("first"), bad, GoodEntry("last")}}};
        HouseAdCatalogue cat;
        std::string error;
        ASSERT_TRUE(cat.Parse(doc.dump(), error)) << c.field << ": " << error;
        ASSERT_EQ(cat.ads.size(), 2u) << c.field << " = " << (c.value ? c.value->dump() : "(none)");
        EXPECT_EQ(cat.ads[0].id, "first");
        EXPECT_EQ(cat.ads[1].id, "last");
        // One reason per bad entry: the good neighbours must not be listed.
        ASSERT_EQ(cat.skipped.size(), 1u);
        EXPECT_EQ(cat.skipped[0], std::string("entry 1: ") + c.why);
    }

    // The tagline may be left out; entries past kMaxAds are skipped.
    nlohmann::json list = nlohmann::json::array();
    // With a limit of 64 this makes 67 entries, numbered 0 to 66. The first 64 are kept, and 64,
    // 65 and 66 are skipped with a reason of their own.
    for (size_t i = 0; i < HouseAdCatalogue::kMaxAds + 3; ++i) list.push_back(GoodEntry("ad" + std::to_string(i)));
    // Entry 0 is within the limit, so it is kept and its missing tagline reads as empty text.
    list[0].erase("tagline");
    HouseAdCatalogue cat;
    std::string error;
    ASSERT_TRUE(cat.Parse(nlohmann::json{{"ads", list}}.dump(), error)) << error;
    EXPECT_EQ(cat.ads.size(), HouseAdCatalogue::kMaxAds);
    EXPECT_EQ(cat.ads[0].tagline, "");
    ASSERT_EQ(cat.skipped.size(), 3u);
    EXPECT_EQ(cat.skipped[0], "entry 64: more than 64 ads");
}

TEST(AdLayerCatalogue, LoadRefusesMissingAndOversizedFiles) {
    auto dir = adtest::TempDir("catalogue");
    std::string good = nlohmann::json{{"ads", {GoodEntry("a")}}}.dump();
    // Pads a good catalogue with spaces, which JSON allows after the value, so the files differ in
    // size and not in content. The size must not be below that of the catalogue itself, because
    // the unsigned subtraction would wrap round.
    auto write = [&](const std::string& name, size_t size) {
        std::string text = good + std::string(size - good.size(), ' ');
        std::ofstream((dir / name).string(), std::ios::binary) << text;
        return (dir / name).string();
    };
    // Exactly the limit is still accepted, and one byte more is refused.
    const std::string atLimit = write("at_limit.json", HouseAdCatalogue::kMaxBytes);
    const std::string over = write("over.json", HouseAdCatalogue::kMaxBytes + 1);
    const std::string missing = (dir / "missing.json").string();

    const std::pair<std::string, std::string> refused[] = {
        {missing, "cannot read " + missing},
        {over, over + " is larger than 262144 bytes"},
        {dir.string(), dir.string() + ": not JSON"},  // a folder
    };
    // The path is part of each message, so a failed load can be traced to its file.
    for (auto& [path, why] : refused) {
        HouseAdCatalogue cat;
        std::string error;
        EXPECT_FALSE(cat.Load(path, error)) << path;
        EXPECT_EQ(error, why);
        EXPECT_TRUE(cat.ads.empty());
    }
    HouseAdCatalogue cat;
    std::string error;
    EXPECT_TRUE(cat.Load(atLimit, error)) << error;
    EXPECT_EQ(cat.ads.size(), 1u);
    std::filesystem::remove_all(dir);
}

TEST(AdLayerCatalogue, TheShippedCatalogueLoadsCleanly) {
    HouseAdCatalogue cat;
    std::string error;
    ASSERT_TRUE(cat.Load(adtest::kContent + "/ads/house_ads.json", error)) << error;
    // The message after << is evaluated only if the expectation fails, that is when the list has
    // an entry, so skipped[0] is not read from an empty list.
    EXPECT_TRUE(cat.skipped.empty()) << cat.skipped[0];
    EXPECT_FALSE(cat.ads.empty());
    for (auto& ad : cat.ads) {
        // Parsing does not look for the pictures on disk, so a shipped entry that names a missing
        // file would be noticed here and not by Load.
        EXPECT_TRUE(std::filesystem::exists(adtest::kContent + "/" + ad.icon)) << ad.icon;
        EXPECT_TRUE(std::filesystem::exists(adtest::kContent + "/" + ad.picture)) << ad.picture;
    }
}

TEST(AdLayerCatalogue, TheNetworkReportsACatalogueItCannotUse) {
    // No catalogue: loads fail with the reason. One bad entry: loads fill and the entry is logged.
    auto bare = adtest::TempDir("bare");
    auto partial = adtest::TempDir("partial");
    std::filesystem::create_directories(partial / "ads");
    nlohmann::json bad = GoodEntry("bad");
    bad["picture"] = "../../hero.svg";
    std::ofstream((partial / "ads/house_ads.json").string()) << nlohmann::json{{"ads", {GoodEntry("a"), bad}}}.dump();

    {
        AdRig rig(QuickAds(), bare.string());
        InterstitialAd ad("i");
        rig.Watch(ad);
        ad.LoadAd(AdRequest{});
        // The missing catalogue is reported through the load's normal answer, as a notice, and not
        // by an error from LoadAd.
        ASSERT_TRUE(rig.Until(1));
        EXPECT_EQ(rig.journal[0].what,
                  "FailedToLoad No fill (cannot read " + bare.string() + "/ads/house_ads.json)");
        EXPECT_FALSE(ad.IsLoaded());
    }
    {
        AdRig rig(QuickAds(), partial.string());
        // Cleared after the rig is built, so the line looked for below must be written later than
        // that, on the way to the load's answer.
        LogSink::ClearHistory();
        InterstitialAd ad("i");
        rig.Watch(ad);
        ad.LoadAd(AdRequest{});
        ASSERT_TRUE(rig.Until(1));
        EXPECT_EQ(rig.journal[0].what, "Loaded");
        EXPECT_TRUE(LogSink::Contains("House ads: entry 1: a picture path leaves the content folder"));
    }
    std::filesystem::remove_all(bare);
    std::filesystem::remove_all(partial);
}

// ---- requests -------------------------------------------------------------------------

TEST(AdLayerRequest, ChildDirectedUnlessToldOtherwiseAndSaidSoInTheLog) {
    // A request made without the builder must carry the flag too, since most tests here and simple
    // callers write AdRequest{}.
    EXPECT_TRUE(AdRequest{}.childDirected);
    EXPECT_EQ(AdRequest{}.Describe(), "child-directed, no keywords, no test devices, no extras");
    AdRequest full = AdRequest::Builder().AddKeyword("juice").AddKeyword("kids").AddTestDevice("emulator")
                         .AddExtra("rating", "G").Build();
    EXPECT_EQ(full.Describe(), "child-directed, keywords juice kids, test devices emulator, extras rating=G");
    EXPECT_EQ(AdRequest::Builder().TagForChildDirectedTreatment(false).Build().Describe().rfind("not child-directed", 0),
              0u);

    AdRig rig;
    // Removes lines from earlier tests, which could otherwise satisfy the check.
    LogSink::ClearHistory();
    InterstitialAd ad("unit-42");
    ad.LoadAd(AdRequest{});
    // The request is logged from within LoadAd: no frame has run and no answer has been delivered.
    EXPECT_TRUE(LogSink::Contains("Ad request: interstitial for ad unit 'unit-42', child-directed, no keywords"));
}

// ---- the driver's ads lines -----------------------------------------------------------

TEST(AdLayerDriver, BadAdsLinesAreRefusedBeforeTheScriptRuns) {
    const std::pair<const char*, const char*> cases[] = {
        {"ads", "missing argument: ads rewarded|interstitial"},
        {"ads popup ready", "bad ads command"},
        {"ads rewarded", "bad ads command"},
        {"ads banner ready 0", "bad ads command"},
        {"ads banner ready x", "bad ads command"},
        {"ads banner ready 4097", "bad ads command"},
        {"ads rewarded ready 5", "bad ads command"},
        {"ads interstitial none now", "bad ads command"},
        {"ads rewarded fail \"No fill\" again", "bad ads command"},
        {"ads next sometimes", "bad ads command"},
        {"ads next", "bad ads command"},
        {"ads close now", "bad ads command"},
        {"expect ad nothing", "unknown ad 'nothing' (interstitial, rewarded or none)"},
        {"expect ad \"rewarded\"", "unknown ad"},
        {"expect ad", "missing argument: ad interstitial|rewarded|none"},
    };
    for (auto& [bad, why] : cases) {
        ScriptDriver d;
        std::string error;
        std::string script = std::string("frames 1\n") + bad + "\nframes 1\n";
        EXPECT_FALSE(d.Parse(script, error)) << bad;
        // The message begins with the line number and the line as written. The reason comes after
        // that, and the table may give just a part of it.
        EXPECT_EQ(error.rfind(std::string("line 2: ") + bad + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(why), std::string::npos) << error;
        // The good line before the bad one is not kept either, so a script runs as a whole or not
        // at all.
        EXPECT_EQ(d.CommandCount(), 0u);
    }
    ScriptDriver d;
    std::string error;
    // 1 and 4096 are the two ends of the accepted banner heights; 0 and 4097 are refused above. A
    // fail command may come with a reason or without one.
    EXPECT_TRUE(d.Parse("ads banner ready 1\nads banner ready 4096\nads banner fail \"No fill today\"\n"
                        "ads rewarded fail\nads interstitial none\nads next reward-after-close\nads close\n"
                        "expect ad rewarded\nwait-until ad none within 3\n",
                        error))
        << error;
}

// ---- the real runtime -----------------------------------------------------------------

struct AdLayerRuntime : ::testing::Test {
    gametest::GameWorld w{"HomeScene"};
    AdLayerAppProbe* probe = nullptr;

    HouseAdNetwork& net() { return *w.runtime.ads(); }
    // A fatal failure here keeps the test body from running, so the tests can use probe without
    // checking it. The probe sits in the active scene, where it gets the same notifications as the
    // game's components.
    void SetUp() override {
        ASSERT_TRUE(w.started);
        ASSERT_EQ(SceneManager::ActiveSceneName(), "HomeScene");
        probe = GameObject::Find("MainCamera")->AddComponent<AdLayerAppProbe>();
    }
    void Load(InterstitialAd& ad) {
        // Load also changes the network's interstitial setting to Ready, so a test that checks
        // another value has to do it before calling this.
        net().SetAnswer(AdFormat::Interstitial, AdAnswer::Ready);
        ad.LoadAd(AdRequest{});
        // Waits at most 600 frames. The assertion that follows leaves this helper but not the test
        // that called it.
        for (int i = 0; i < 600 && !ad.IsLoaded(); ++i) w.Frames(1);
        ASSERT_TRUE(ad.IsLoaded());
    }
    // Takes two frames, one for the press and one for the release. Tests that add up frames have
    // to count both.
    void Tap(Vec2 p) {
        Input::Queue(Input::EventType::PointerDown, p);
        w.Frames(1);
        Input::Queue(Input::EventType::PointerUp, p);
        w.Frames(1);
    }
};

TEST_F(AdLayerRuntime, AFullScreenAdPausesTheGameAndKeepsItsTouches) {
    const Vec2 scenePoint{270, 700};
    InterstitialAd ad("runtime-unit");
    Load(ad);
    double game = Time::time;
    w.Frames(3);
    // Shows that the game clock runs before the ad, so that its standing still later means
    // something.
    EXPECT_GT(Time::time, game);

    ad.Show();
    w.Frames(1);
    // Focus goes before the pause, and on the way back the order is reversed: resume, then focus.
    EXPECT_EQ(probe->calls, (Names{"unfocus", "pause"}));
    game = Time::time;
    double real = Time::realtimeSinceStartup;
    Tap(scenePoint);
    EXPECT_EQ(w.runtime.LastPressTarget(), nullptr) << "a touch under the ad reached the scene";
    w.Frames(180);  // the close button shows after 3 s
    EXPECT_EQ(Time::time, game);
    // Two frames for the tap and 180 for the wait make 182. Real time has to run on under the ad,
    // because its close button and ending depend on it.
    EXPECT_NEAR(Time::realtimeSinceStartup - real, 182 * w.runtime.FrameTime(), 1e-4);

    Rect r;
    ASSERT_TRUE(net().CloseButtonRect(r));
    Tap(r.Center());
    EXPECT_FALSE(net().FullScreenAd());
    w.Frames(1);
    EXPECT_EQ(probe->calls, (Names{"unfocus", "pause", "resume", "focus"}));
    game = Time::time;
    w.Frames(3);
    EXPECT_GT(Time::time, game);
    // The tap that closed the ad must not have reached the scene beneath the button either.
    EXPECT_EQ(w.runtime.LastPressTarget(), nullptr);
    // The same point as under the ad. Only if it hits something now does the earlier check for no
    // target prove that the ad kept the touch.
    Tap(scenePoint);
    EXPECT_NE(w.runtime.LastPressTarget(), nullptr) << "the point has nothing under it to show the difference";
}

TEST_F(AdLayerRuntime, AppPauseFreezesGameTimeUntilResumeEvenAcrossAnAd) {
    ASSERT_TRUE(w.Script("app pause"));
    double game = Time::time;
    w.Seconds(1);
    EXPECT_EQ(Time::time, game);
    ASSERT_TRUE(w.Script("app resume"));
    // No extra frame is stepped here: the script run that resumes the app is enough to move game
    // time on.
    EXPECT_GT(Time::time, game);
    EXPECT_EQ(probe->calls, (Names{"pause", "resume"}));

    // An ad that comes and goes while the app is paused leaves it paused.
    probe->calls.clear();
    InterstitialAd ad("runtime-unit");
    Load(ad);
    // The ad is already loaded at this point. The complete ending is chosen so that it leaves
    // without a tap while the app is paused.
    ASSERT_TRUE(w.Script("app pause\nads next complete"));
    ad.Show();
    // Game time stands still, yet the ad runs its course, since its timing follows real time.
    w.Seconds(4);  // complete: gone after 3.5 s
    EXPECT_FALSE(net().FullScreenAd());
    game = Time::time;
    w.Seconds(1);
    EXPECT_EQ(Time::time, game);
    ASSERT_TRUE(w.Script("app resume"));
    EXPECT_GT(Time::time, game);
    // The ad adds unfocus and focus but no pause or resume of its own, as the app was paused
    // already. The single resume comes from the script.
    EXPECT_EQ(probe->calls, (Names{"pause", "unfocus", "focus", "resume"}));
}

TEST_F(AdLayerRuntime, TheBannerStripTakesTouchesAtItsRect) {
    const Vec2 onStrip{270, 40}, below{270, 300};
    // Taps the place of the later strip before there is a banner, to show that the scene has
    // something there to be hit.
    Tap(onStrip);
    ASSERT_NE(w.runtime.LastPressTarget(), nullptr) << "the point has nothing under it to show the difference";

    BannerView banner("banner-unit", AdSize::SmartBanner, AdPosition::Top);
    // A fixed height makes the two points certain: y 40 lies on the strip and y 300 below it,
    // whatever the screen would give.
    ASSERT_TRUE(w.Script("ads banner ready 120"));
    banner.LoadAd(AdRequest{});
    // The height is 0 until the banner is loaded, so it serves as the sign that the answer has
    // come.
    for (int i = 0; i < 600 && banner.GetHeightInPixels() == 0; ++i) w.Frames(1);
    EXPECT_EQ(banner.GetHeightInPixels(), 120);
    banner.Show();
    w.Frames(1);
    Rect r;
    ASSERT_TRUE(net().BannerRect(r));
    EXPECT_EQ(r.h, 120);

    Tap(onStrip);
    // The same tap found a target before the banner was up, so a press that the ad takes also
    // clears the last target.
    EXPECT_EQ(w.runtime.LastPressTarget(), nullptr) << "a touch on the banner reached the scene";
    EXPECT_EQ(Application::LastOpenedUrl().rfind("market://", 0), 0u) << Application::LastOpenedUrl();
    Tap(below);
    EXPECT_NE(w.runtime.LastPressTarget(), nullptr);
}

TEST_F(AdLayerRuntime, AdsCommandsSetTheNetworkAndAdsCloseSaysWhyItCannot) {
    ::testing::AssertionResult r = w.Script("ads close");
    // The command is well formed, so it passes parsing and fails while running, with a reason for
    // the script's reader.
    EXPECT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("reason: no full-screen ad is on screen"), std::string::npos) << r.message();

    // Sets all three formats and the next ending in one script, with values that must each reach a
    // separate setting.
    ASSERT_TRUE(w.Script("ads next duplicate-reward\nads rewarded fail \"Out of stock\"\nads banner ready 120\n"
                         "ads interstitial none"));
    // Checked before an ad is loaded or shown, because Load sets the interstitial answer to Ready.
    const HouseAdSettings& s = net().settings();
    EXPECT_EQ(s.nextEnding, AdEnding::DuplicateReward);
    EXPECT_EQ(s.rewarded, AdAnswer::Fail);
    EXPECT_EQ(s.rewardedFailure, "Out of stock");
    EXPECT_EQ(s.banner, AdAnswer::Ready);
    EXPECT_EQ(s.bannerPixels, 120);
    EXPECT_EQ(s.interstitial, AdAnswer::None);

    // Puts the ending back to the player's, so the ad stays up until the script closes it.
    ASSERT_TRUE(w.Script("ads next player"));
    InterstitialAd ad("runtime-unit");
    Load(ad);
    ad.Show();
    ASSERT_TRUE(w.Script("expect ad interstitial"));
    // The ad has just come up and its button needs 3 s. The driver is bound by the same wait as
    // the player.
    r = w.Script("ads close");
    EXPECT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("reason: the interstitial ad shows no close button yet"), std::string::npos)
        << r.message();
    // After the wait the button is there, and the ad is off the screen by the time the next line
    // is checked.
    EXPECT_TRUE(w.Script("wait 3\nads close\nexpect ad none"));

    // Every request the game itself made on the way is child-directed.
    for (const std::string& line : LogSink::History())
        if (line.find("Ad request: ") != std::string::npos) {
            // The comma and space before the words matter: "not child-directed" also contains
            // "child-directed" but has no comma directly before it.
            EXPECT_NE(line.find(", child-directed"), std::string::npos) << line;
        }
}

}  // namespace
