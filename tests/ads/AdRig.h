// A bare engine with a house-ad network wired as the runtime wires it: the
// network is MobileAds' network and an engine system (its delivery point runs
// right after input), and frames are paused frames while a full-screen ad is
// up. Ad objects watched by the rig write their events to a journal, each with
// the real time it arrived at and a check that it runs on the test's thread.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/AdObjects.h"
#include "engine/ads/HouseAdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace adtest {

inline const std::string kContent = std::string(SMOOTHIE_SOURCE_DIR) + "/content";

// Short, exact timings for the full-screen tests.
inline engine::HouseAdSettings QuickAds() {
    engine::HouseAdSettings s = engine::HouseAdSettings::Filling();
    s.loadDelay = 0.5;
    s.closeButtonDelay = 1;
    s.videoSeconds = 2;
    s.dismissDelay = 0.25;
    return s;
}

struct AdRig {
    struct Entry {
        std::string what;
        double at;  // Time::realtimeSinceStartup when the handler ran
    };

    engine::Engine engine;  // first: resets the clocks
    engine::HouseAdNetwork net;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<Entry> journal;
    float dt = 1 / 60.f;

    explicit AdRig(engine::HouseAdSettings s = QuickAds(), std::string content = kContent)
        : net(std::move(content), std::move(s)) {
        engine::LogSink::SetQuiet(true);
        engine::Input::Reset();
        engine::Input::screenSize = {540, 960};
        engine.AddSystem(&net);
        engine::MobileAds::SetNetwork(&net);
    }
    ~AdRig() {
        engine::MobileAds::SetNetwork(nullptr);
        engine.RemoveSystem(&net);
        engine::Input::Reset();
    }

    void Frame() {
        if (net.FullScreenAd())
            engine.PausedFrame(dt);
        else
            engine.Frame(dt);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s / dt))); }
    // Steps until the journal has grown to `count` entries; false after `limit` seconds.
    bool Until(size_t count, double limit = 20) {
        for (int i = 0; journal.size() < count && i < std::lround(limit / dt); ++i) Frame();
        return journal.size() >= count;
    }
    void Tap(engine::Vec2 at) {
        engine::Input::Queue(engine::Input::EventType::PointerDown, at);
        Frame();
        engine::Input::Queue(engine::Input::EventType::PointerUp, at);
        Frame();
    }
    double Now() const { return engine::Time::realtimeSinceStartup; }

    std::vector<std::string> Names() const {
        std::vector<std::string> n;
        for (auto& e : journal) n.push_back(e.what);
        return n;
    }

    // Journals every event of the ad object as "[tag ]Event".
    template <class Ad>
    void Watch(Ad& ad, const std::string& tag = "") {
        auto note = [this, tag](const std::string& what) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread) << what << " ran off the main thread";
            journal.push_back({tag.empty() ? what : tag + " " + what, Now()});
        };
        ad.OnAdLoaded.Add([note] { note("Loaded"); });
        ad.OnAdFailedToLoad.Add([note](const engine::AdFailedToLoadEventArgs& a) { note("FailedToLoad " + a.Message); });
        ad.OnAdOpening.Add([note] { note("Opening"); });
        ad.OnAdClosed.Add([note] { note("Closed"); });
        ad.OnAdLeavingApplication.Add([note] { note("LeftApplication"); });
        if constexpr (requires { ad.OnAdStarted; }) ad.OnAdStarted.Add([note] { note("Started"); });
        if constexpr (requires { ad.OnAdRewarded; })
            ad.OnAdRewarded.Add([note](const engine::Reward& r) {
                char amount[32];
                std::snprintf(amount, sizeof amount, "%g", r.Amount);
                note("Rewarded " + r.Type + " " + amount);
            });
    }
};

// A client connected to the network directly: keeps the notices themselves.
struct RawClient : engine::AdClient {
    std::vector<engine::AdNotice> got;
    std::vector<std::thread::id> handledOn;
    void OnNotice(const engine::AdNotice& n) override {
        got.push_back(n);
        handledOn.push_back(std::this_thread::get_id());
    }
};

}  // namespace adtest
