// Frame cost of every scene, headless on the software renderer, next to the
// floor measured in the same run: an empty frame (clear + present) at the
// same size, and an engine frame of a scene that holds nothing but a camera.
//
//   Floor/ClearPresent           SDL clear + present of the 540 x 960 surface
//   Floor/EmptyScene/update      Engine::Frame of a camera-only scene
//   Floor/EmptyScene/draw        the same, then RenderSystem::Render
//   Frame/<Scene>/update         Runtime::StepFrame (headless: no drawing)
//   Frame/<Scene>/draw           Runtime::StepFrame, then RenderSystem::Render
//   Frame/Ad<Kind>/…             the kitchen under the banner, an interstitial or a rewarded video
//   Frame/HomeScene8/…           the first 8 of those frames of the home scene
//   Frame/HomePromo<Answer>/…    the home scene while the promotion loader fetches its package
//                                from a loopback server that trickles it, floods it or never answers
//   Startup/<Scene>              Runtime::Start + the first StepFrame + Render
//   Frame/HomeSettings<Writer>/update  the home scene with a settings write in every frame:
//                                the sound button pressed, or Prefs::SetInt + Prefs::Save
//
// Counters: x_floor = time per frame / Floor/ClearPresent; allocs = C++ heap
// allocations per frame (operator new, counted below); draws = draw calls of
// the last frame; rasters = pictures decoded or rasterised while measured
// (for Startup: in all, up to the first frame). The home scene's benchmarks
// also time each frame: max_us = the slowest measured frame; and those under a
// download count net_KB = package bytes the server sent per measured frame
// (and, for the flood, frames_to_cap = the frames it lasted until the byte cap).
//
// Scene frames run a fixed number of iterations after a warm-up, so every
// run measures the same frames: Intro and Splash move on by themselves after
// 3 and 4.2 s of game time, and warm-up + measured frames stay inside that.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <thread>

#include "bench/PlayBench.h"  // play at two sizes, whole games, processes
#include "bench/PlayRuntime.h"
#include "engine/ads/HouseAdNetwork.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleSimulation.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/EventSystem.h"
#include "game/ads/AdsManager.h"
#include "game/decoration/Stickers.h"
#include "game/promotion/Crosspromotion.h"
#include "game/shell/HomeScene.h"
#include "game/shell/SmoothieIdentity.h"
#include "game/smoothie/MixSmoothie.h"
#include "game/state/ProcessState.h"
#include "tests/net/LoopbackServer.h"

// ---- allocation counter -----------------------------------------------------------------

namespace {
std::atomic<long long> g_allocs{0};
}

// Not inlined: GCC would otherwise see malloc() or free() on one side of a
// new/delete pair and call it a mismatch (-Wmismatched-new-delete).
[[gnu::noinline]] void* operator new(std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t n) { return ::operator new(n); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 540, kHeight = 960;
constexpr int kFps = 60;
constexpr float kDt = 1.0f / kFps;
constexpr int kWarmupFrames = 30;
constexpr int kMeasuredFrames = 60;  // 30 + 60 frames = 1.5 s of game time: Intro leaves at 3 s
constexpr const char* kScenes[] = {"Intro", "Splash", "HomeScene", "TransitionScene", "MixSmoothie", "CupDecoration"};

double g_floorNs = 0;  // Floor/ClearPresent of this run, ns per frame

// Times the loop itself (for the counters) while the library times the same loop.
struct LoopTimer {
    Clock::time_point start = Clock::now();
    long long allocs0 = g_allocs.load();
    double NsPerIteration(const benchmark::State& s) const {
        return std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
               static_cast<double>(s.iterations());
    }
    double AllocsPerIteration(const benchmark::State& s) const {
        return static_cast<double>(g_allocs.load() - allocs0) / static_cast<double>(s.iterations());
    }
};

// The floor, on the renderer at hand, when Floor/ClearPresent was filtered out.
double FloorNs(Backend& backend) {
    if (g_floorNs > 0) return g_floorNs;
    constexpr int n = 200;
    auto t0 = Clock::now();
    for (int i = 0; i < n; ++i) playbench::ClearAndPresent(backend);
    g_floorNs = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / n;
    return g_floorNs;
}

void SetCounters(benchmark::State& state, const LoopTimer& t, Backend& backend) {
    double ns = t.NsPerIteration(state);
    double allocs = t.AllocsPerIteration(state);
    state.counters["x_floor"] = ns / FloorNs(backend);
    state.counters["allocs"] = allocs;
}

// One launch of the game, headless, on a fresh data folder; at most one at a
// time, since the runtime keeps process-wide state.
class Launch {
public:
    explicit Launch(const std::string& scene) : m_dir(playbench::FreshDataDir(scene)) {
        // Process-wide game state that a new launch starts from (as the game tests reset it);
        // the loader's connection flags are not part of ProcessState.
        ProcessState::Reset();
        Crosspromotion::hasInternet = false;
        Crosspromotion::hasConnectionWithServer = true;
        LogSink::ClearHistory();
        RuntimeOptions o;
        o.game = SmoothieIdentity();
        o.headless = true;
        o.quiet = true;
        o.fps = kFps;
        o.width = kWidth;
        o.height = kHeight;
        o.scene = scene;
        o.dataDir = m_dir.string();
        ok = runtime.Start(o, error);
    }
    ~Launch() {
        runtime.Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    void Frame(bool draw) {
        runtime.StepFrame();
        if (draw) Draw();
    }
    void Draw() {
        runtime.renderer()->Render();
        SDL_RenderFlush(runtime.renderer()->Renderer());
    }
    // Plays on for `s` seconds of frames, not drawn.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / kDt + 0.5f); ++i) Frame(false);
    }
    // Warms up, then measures the benchmark's frames with its counters.
    void Measure(benchmark::State& state, bool draw) {
        WarmUp();
        MeasureFrames(state, draw);
    }
    // The warm-up frames (drawn); beforeEach runs ahead of each, outside game time.
    void WarmUp(const std::function<void()>& beforeEach = nullptr) {
        for (int i = 0; i < kWarmupFrames; ++i) {
            if (beforeEach) beforeEach();
            Frame(true);
        }
    }
    void MeasureFrames(benchmark::State& state, bool draw);

    Runtime runtime;
    bool ok = false;
    bool timeEachFrame = false;  // max_us: the slowest measured frame
    std::string error;

private:
    std::filesystem::path m_dir;
};

void Launch::MeasureFrames(benchmark::State& state, bool draw) {
    RenderSystem* rs = runtime.renderer();
    int rasters0 = rs->Textures().RasterCount();
    double worstNs = 0;
    LoopTimer t;
    if (timeEachFrame) {
        for (auto _ : state) {
            auto t0 = Clock::now();
            Frame(draw);
            worstNs = std::max(worstNs, std::chrono::duration<double, std::nano>(Clock::now() - t0).count());
        }
    } else {
        for (auto _ : state) Frame(draw);
    }
    SetCounters(state, t, rs->backend());
    if (timeEachFrame) state.counters["max_us"] = worstNs / 1000;
    if (draw) {
        state.counters["draws"] = rs->drawCallsLastFrame();
        // Pictures decoded while playing (the cache should have them all from the load).
        state.counters["rasters"] = rs->Textures().RasterCount() - rasters0;
    }
}

// ---- floor ------------------------------------------------------------------------------

void BM_ClearPresent(benchmark::State& state) {
    HeadlessBackend backend;
    BackendConfig cfg;
    cfg.width = kWidth;
    cfg.height = kHeight;
    std::string error;
    if (!backend.Init(cfg, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 10; ++i) playbench::ClearAndPresent(backend);
    LoopTimer t;
    for (auto _ : state) playbench::ClearAndPresent(backend);
    g_floorNs = t.NsPerIteration(state);
    state.counters["x_floor"] = 1;
    state.counters["allocs"] = t.AllocsPerIteration(state);
    backend.Shutdown();
}

// The runtime's systems on a bare engine, over a scene of one camera.
void BM_EmptyScene(benchmark::State& state, bool draw) {
    Input::Reset();
    LogSink::SetQuiet(true);
    HeadlessBackend backend;
    BackendConfig cfg;
    cfg.width = kWidth;
    cfg.height = kHeight;
    std::string error;
    if (!backend.Init(cfg, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        auto engine = std::make_unique<Engine>();
        EventSystem events;
        ParticleSimulation particles;
        RenderSystem render(backend);
        engine->AddSystem(&events);
        AnimationSystem::Install(*engine);
        engine->AddSystem(&particles);
        engine->AddSystem(&render);
        engine->drawThisFrame = false;
        engine->SetSceneBuilder([](const std::string&, Scene& s, std::string&) {
            s.roots.push_back(std::make_unique<GameObject>("MainCamera"));
            s.roots.back()->AddComponent<Camera>();
            return true;
        });
        if (!engine->LoadSceneNow("Empty", &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        auto frame = [&] {
            backend.NewFrame();
            engine->Frame(kDt);
            if (draw) {
                render.Render();
                SDL_RenderFlush(backend.Renderer());
            }
        };
        for (int i = 0; i < kWarmupFrames; ++i) frame();
        LoopTimer t;
        for (auto _ : state) frame();
        SetCounters(state, t, backend);
        if (draw) state.counters["draws"] = render.drawCallsLastFrame();
        engine.reset();  // the scene goes before the systems it uses
    }
    backend.Shutdown();
}

// ---- scenes -----------------------------------------------------------------------------

void BM_SceneFrame(benchmark::State& state, const std::string& scene, bool draw) {
    std::string error;
    {
        Launch launch(scene);
        // The home scene is compared frame by frame with the same scene under a download.
        launch.timeEachFrame = scene == "HomeScene";
        if (!launch.ok) {
            error = "start in " + scene + ": " + launch.error;
        } else {
            launch.Measure(state, draw);
            if (SceneManager::ActiveSceneName() != scene)
                error = scene + " left for " + SceneManager::ActiveSceneName() + " while measured";
        }
    }
    if (!error.empty()) state.SkipWithError(error.c_str());
}

// The kitchen with a juice poured and all seven layers in the blender, lid closed.
void BM_FullBlender(benchmark::State& state, bool draw) {
    std::string error;
    {
        Launch launch("MixSmoothie");
        MixSmoothie* mix = nullptr;
        if (launch.ok) {
            launch.Seconds(3.5f);
            if (GameObject* cam = GameObject::Find("MainCamera")) mix = cam->GetComponent<MixSmoothie>();
        }
        if (!mix) {
            error = "no kitchen: " + launch.error;
        } else {
            mix->ButtonSelectJuiceClicked(0);
            launch.Seconds(2.5f);
            for (int i = 0; i < 7; ++i) {
                mix->ButtonSelectFruitClicked(2 * (i % 6));
                launch.Seconds(1.2f);
            }
            launch.Seconds(4);
            if (mix->ingredientsIn != 7) error = "the blender holds " + std::to_string(mix->ingredientsIn) + " layers";
            launch.Measure(state, draw);
        }
    }
    if (!error.empty()) state.SkipWithError(error.c_str());
}

// The cup with thirty stickers placed on it, the tool shown on the last.
void BM_ThirtyStickers(benchmark::State& state, bool draw) {
    std::string error;
    {
        Launch launch("CupDecoration");
        Stickers* stickers = nullptr;
        if (launch.ok) {
            launch.Seconds(3);
            if (GameObject* cam = GameObject::Find("MainCamera")) stickers = cam->GetComponent<Stickers>();
        }
        if (!stickers) {
            error = "no sticker placer: " + launch.error;
        } else {
            for (int i = 0; i < 30; ++i) {
                stickers->CreateSticker(i % 12);
                launch.Seconds(0.1f);
            }
            launch.Seconds(1);
            if (stickers->StickersHolder->childCount() != 30) error = "stickers went missing";
            launch.Measure(state, draw);
        }
    }
    if (!error.empty()) state.SkipWithError(error.c_str());
}

// The kitchen with every ad format filled: the banner across the top, and
// optionally a full-screen ad on screen (paused frames under it).
enum class AdUp { Banner, Interstitial, Rewarded };
void BM_Ads(benchmark::State& state, AdUp up, bool draw) {
    std::string error;
    {
        Launch launch("MixSmoothie");
        AdsManager* ads = launch.ok ? AdsManager::Instance() : nullptr;
        if (!ads) {
            error = "no ads manager: " + launch.error;
        } else {
            for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded})
                launch.runtime.ads()->SetAnswer(f, AdAnswer::Ready);
            ads->Initialize();
            launch.Seconds(3.5f);
            if (up == AdUp::Interstitial) ads->ShowAdMob();
            if (up == AdUp::Rewarded) ads->ShowVideoReward();
            launch.Frame(false);
            Rect strip;
            auto onScreen = launch.runtime.ads()->FullScreenAd();
            if (!launch.runtime.ads()->BannerRect(strip))
                error = "no banner";
            else if (onScreen.has_value() != (up != AdUp::Banner))
                error = "the full-screen ad is not on screen";
            else
                launch.Measure(state, draw);
        }
    }
    if (!error.empty()) state.SkipWithError(error.c_str());
}

// ---- the home scene while the promotion loader downloads ---------------------------------
//
// The loader (Crosspromotion, from the boot scene) asks a loopback server, in
// turn, for the internet check, the path file, Version.xml and the package;
// the package's answer is what a benchmark chooses. The measured frames are
// the same game frames as Frame/HomeScene's (a flood: Frame/HomeScene8's),
// with the package transfer running all through them.

enum class PackageAnswer {
    Trickle,  // a 12 MB body of declared length, 8 KB every 2 ms (about 3 s in all)
    Endless,  // a chunked body that never ends, as fast as the socket takes it
    Silent,   // the connection accepted, no answer ever
};

constexpr const char* kPromoFolder = "/content/CrossPromotionVesmer/New/";
constexpr const char* kPlatformFolder = "Android/Pellowin/Kids/1.0.0/";  // of the packaged list
constexpr size_t kTrickleBytes = 12 << 20;
constexpr size_t kTrickleChunk = 8 << 10;
constexpr auto kTricklePause = std::chrono::milliseconds(2);
// At full speed a poll takes in about 1.6 MB at most (libcurl reads some hundred
// 16 KB blocks a call), so the loader's 16 MB cap lets the body flow for 10
// frames or more: the flooded benchmarks measure the first 8.
constexpr int kFloodedFrames = 8;

class PromoServer {
public:
    explicit PromoServer(PackageAnswer answer) : m_answer(answer) {}
    std::string Url(const std::string& path) const { return m_server.Url(path); }
    // The package's answer starts once released (Silent never answers).
    void Release() { m_released = true; }
    bool PackageAsked() const { return m_packageAsked > 0; }
    long long BodyBytesSent() const { return m_bodySent; }

private:
    void Answer(nettest::Connection& c);
    // Like Connection::Send, but gives up when the server stops, so a peer
    // that no longer reads never holds a worker; counts body bytes.
    bool Send(const nettest::Connection& c, const std::string& bytes, bool body);

    PackageAnswer m_answer;
    std::atomic<bool> m_released{false};
    std::atomic<int> m_packageAsked{0};
    std::atomic<long long> m_bodySent{0};
    nettest::LoopbackServer m_server{[this](nettest::Connection& c) { Answer(c); }};  // last: its threads use the above
};

bool PromoServer::Send(const nettest::Connection& c, const std::string& bytes, bool body) {
    size_t done = 0;
    while (done < bytes.size()) {
        if (c.server->Stopping()) return false;
        pollfd p{c.fd, POLLOUT, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        ssize_t n = send(c.fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
        if (body) m_bodySent += n;
    }
    return true;
}

void PromoServer::Answer(nettest::Connection& c) {
    const std::string promo = std::string("/promo/") + kPlatformFolder;
    if (c.path == "/check") return (void)c.Respond(200, "ok");
    if (c.path == std::string(kPromoFolder) + "AssetbundlesPath.xml")
        return (void)c.Respond(200, "<Paths><path>" + Url("/promo/") + "</path></Paths>");
    if (c.path == promo + "Version.xml") return (void)c.Respond(200, R"(<Promotion PromotionVersion="7"/>)");
    if (c.path != promo + "crosspromotionsettings") return (void)c.Respond(404, "no");
    ++m_packageAsked;
    if (m_answer == PackageAnswer::Silent) return c.HoldOpen();
    while (!m_released) {
        if (c.server->Stopping()) return;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (m_answer == PackageAnswer::Trickle) {
        if (!Send(c, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kTrickleBytes) + "\r\n\r\n", false)) return;
        const std::string chunk(kTrickleChunk, 'p');
        for (size_t sent = 0; sent < kTrickleBytes; sent += chunk.size()) {
            if (!Send(c, chunk, true)) return;
            std::this_thread::sleep_for(kTricklePause);
        }
        return;
    }
    if (!Send(c, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", false)) return;
    const std::string chunk = "10000\r\n" + std::string(0x10000, 'p') + "\r\n";
    while (Send(c, chunk, true)) {
    }
}

// A launch of the home scene whose loader talks to the server: the
// addresses are set for its start only, so every other launch stays offline.
std::unique_ptr<Launch> LaunchAgainst(const PromoServer& server) {
    setenv("SMOOTHIE_PROMOTION_SERVER", server.Url("/").c_str(), 1);
    setenv("SMOOTHIE_INTERNET_CHECK", server.Url("/check").c_str(), 1);
    auto launch = std::make_unique<Launch>("HomeScene");
    unsetenv("SMOOTHIE_PROMOTION_SERVER");
    unsetenv("SMOOTHIE_INTERNET_CHECK");
    return launch;
}

// True while the loader's package transfer runs.
bool Downloading() {
    Crosspromotion* cp = Crosspromotion::Instance();
    return cp && cp->downloadingPromotionActive && WebRequests::Current() && WebRequests::Current()->Running() == 1;
}

// Waits (wall time, no frames) until cond holds; false after a second.
bool WaitFor(const std::function<bool()>& cond) {
    auto end = Clock::now() + std::chrono::seconds(1);
    while (!cond()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

void BM_HomePromo(benchmark::State& state, PackageAnswer answer, bool draw) {
    std::string error;
    {
        PromoServer server(answer);
        std::unique_ptr<Launch> launch = LaunchAgainst(server);
        if (!launch->ok) {
            error = "start in HomeScene: " + launch->error;
        } else {
            launch->timeEachFrame = true;
            // The loader's requests are answered by the server's threads; the warm-up
            // leaves them the wall time they need (a millisecond a frame until the
            // package is asked for), so it reaches the package in the usual 30 frames.
            launch->WarmUp([&] {
                if (!server.PackageAsked()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
            if (!server.PackageAsked() || !Downloading()) {
                error = "the loader did not ask for the package during the warm-up";
            } else {
                server.Release();
                // The measured frames start with the body on its way (for a flood: the socket's buffers full).
                if (answer != PackageAnswer::Silent && !WaitFor([&] { return server.BodyBytesSent() > 0; }))
                    error = "the server sent no package bytes";
                if (answer == PackageAnswer::Endless) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                long long sent0 = server.BodyBytesSent();
                if (error.empty()) {
                    launch->MeasureFrames(state, draw);
                    state.counters["net_KB"] = static_cast<double>(server.BodyBytesSent() - sent0) / 1024.0 /
                                               static_cast<double>(state.iterations());
                }
                if (error.empty() && !Downloading())
                    error = "the package transfer ended while measured: " +
                            (LogSink::History().empty() ? std::string("?") : LogSink::History().back());
                if (error.empty() && SceneManager::ActiveSceneName() != "HomeScene")
                    error = "HomeScene left for " + SceneManager::ActiveSceneName() + " while measured";
                if (error.empty() && answer == PackageAnswer::Endless) {
                    // The cap ends the flood: the frames it took in all, and the loader's word on it.
                    int frames = static_cast<int>(state.iterations());
                    while (Downloading() && frames < 10000) {
                        launch->Frame(draw);
                        ++frames;
                    }
                    state.counters["frames_to_cap"] = frames;
                    if (!LogSink::Contains("Crosspromotion: no package (body larger than"))
                        error = "the flood did not end at the byte cap";
                }
            }
        }
        launch.reset();  // its connections close before the server stops
    }
    if (!error.empty()) state.SkipWithError(error.c_str());
}

void BM_Startup(benchmark::State& state, const std::string& scene) {
    std::string error;
    for (auto _ : state) {
        auto launch = std::make_unique<Launch>(scene);
        if (launch->ok) launch->Frame(true);
        state.PauseTiming();
        if (!launch->ok)
            error = "start in " + scene + ": " + launch->error;
        else
            state.counters["rasters"] = launch->runtime.renderer()->Textures().RasterCount();
        launch.reset();
        state.ResumeTiming();
        if (!error.empty()) break;
    }
    if (!error.empty()) state.SkipWithError(error.c_str());
}

void Register() {
    // Fixed counts keep the run short and the same every time (about 0.15 s each).
    benchmark::RegisterBenchmark("Floor/ClearPresent", BM_ClearPresent)->Iterations(300)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Floor/EmptyScene/update", BM_EmptyScene, false)->Iterations(200000);
    benchmark::RegisterBenchmark("Floor/EmptyScene/draw", BM_EmptyScene, true)
        ->Iterations(300)
        ->Unit(benchmark::kMicrosecond);
    for (const char* s : kScenes) {
        std::string name = s;
        benchmark::RegisterBenchmark(("Frame/" + name + "/update").c_str(), BM_SceneFrame, name, false)
            ->Iterations(kMeasuredFrames)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Frame/" + name + "/draw").c_str(), BM_SceneFrame, name, true)
            ->Iterations(kMeasuredFrames)
            ->Unit(benchmark::kMicrosecond);
    }
    // The first frames of those: the ones a flooding download is measured on.
    for (bool draw : {false, true})
        benchmark::RegisterBenchmark(draw ? "Frame/HomeScene8/draw" : "Frame/HomeScene8/update", BM_SceneFrame,
                                     std::string("HomeScene"), draw)
            ->Iterations(kFloodedFrames)
            ->Unit(benchmark::kMicrosecond);
    for (bool draw : {false, true})
        benchmark::RegisterBenchmark(draw ? "Frame/MixSmoothieFull/draw" : "Frame/MixSmoothieFull/update",
                                     BM_FullBlender, draw)
            ->Iterations(kMeasuredFrames)
            ->Unit(benchmark::kMicrosecond);
    for (bool draw : {false, true})
        benchmark::RegisterBenchmark(draw ? "Frame/CupDecoration30/draw" : "Frame/CupDecoration30/update",
                                     BM_ThirtyStickers, draw)
            ->Iterations(kMeasuredFrames)
            ->Unit(benchmark::kMicrosecond);
    const std::pair<const char*, AdUp> ads[] = {
        {"AdBanner", AdUp::Banner}, {"AdInterstitial", AdUp::Interstitial}, {"AdRewarded", AdUp::Rewarded}};
    for (auto& [name, up] : ads)
        for (bool draw : {false, true})
            benchmark::RegisterBenchmark(("Frame/" + std::string(name) + (draw ? "/draw" : "/update")).c_str(), BM_Ads,
                                         up, draw)
                ->Iterations(kMeasuredFrames)
                ->Unit(benchmark::kMicrosecond);
    const std::pair<const char*, PackageAnswer> answers[] = {{"HomePromoDownload", PackageAnswer::Trickle},
                                                             {"HomePromoHostile", PackageAnswer::Endless},
                                                             {"HomePromoSilent", PackageAnswer::Silent}};
    for (auto& [name, answer] : answers)
        for (bool draw : {false, true})
            benchmark::RegisterBenchmark(("Frame/" + std::string(name) + (draw ? "/draw" : "/update")).c_str(),
                                         BM_HomePromo, answer, draw)
                ->Iterations(answer == PackageAnswer::Endless ? kFloodedFrames : kMeasuredFrames)
                ->Unit(benchmark::kMicrosecond);
    for (const char* s : {"Intro", "MixSmoothie"}) {
        std::string name = s;
        benchmark::RegisterBenchmark(("Startup/" + name).c_str(), BM_Startup, name)
            ->Iterations(3)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    RegisterPlayBenchmarks();
}

// ---- frames that write settings ---------------------------------------------------------
//
// The home scene with a write to the key-value store in every measured frame,
// ahead of its StepFrame and timed with it: the sound button's handler (both
// switches in one batch, then Save), or one Prefs::SetInt and Prefs::Save. The
// counters are those of Frame/HomeScene/update, which is the same frames
// without the writes; max_x_floor = the slowest frame / Floor/ClearPresent,
// write_max_us = the slowest of the writes alone (for the sound button: its
// whole handler, sound switching included).

enum class SettingsWriter { SoundButton, SetIntSave };

void BM_SettingsWrites(benchmark::State& state, SettingsWriter writer) {
    std::string error;
    {
        Launch launch("HomeScene");
        HomeScene* home = nullptr;
        if (launch.ok) {
            launch.Seconds(2);  // the scene's start-up writes are behind it
            if (GameObject* cam = GameObject::Find("MainCamera")) home = cam->GetComponent<HomeScene>();
        }
        if (!home || !Prefs::Store()) {
            error = "no home scene with a store: " + launch.error;
        } else {
            launch.WarmUp();
            RenderSystem* rs = launch.runtime.renderer();
            int written = 0;
            double worstNs = 0, worstWriteNs = 0;
            LoopTimer t;
            for (auto _ : state) {
                auto t0 = Clock::now();
                if (writer == SettingsWriter::SoundButton) {
                    home->btnSoundClicked();
                } else {
                    Prefs::SetInt("BenchFrame", ++written);
                    Prefs::Save();
                }
                const double writeNs = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
                worstWriteNs = std::max(worstWriteNs, writeNs);
                launch.Frame(false);
                worstNs = std::max(worstNs, std::chrono::duration<double, std::nano>(Clock::now() - t0).count());
            }
            SetCounters(state, t, rs->backend());
            state.counters["max_us"] = worstNs / 1000;
            state.counters["max_x_floor"] = worstNs / FloorNs(rs->backend());
            state.counters["write_max_us"] = worstWriteNs / 1000;
            if (SceneManager::ActiveSceneName() != "HomeScene")
                error = "HomeScene left for " + SceneManager::ActiveSceneName() + " while measured";
        }
    }
    if (!error.empty()) state.SkipWithError(error.c_str());
}

void RegisterSettingsWrites() {
    const std::pair<const char*, SettingsWriter> writers[] = {{"SoundButton", SettingsWriter::SoundButton},
                                                              {"SetIntSave", SettingsWriter::SetIntSave}};
    for (auto& [name, writer] : writers)
        benchmark::RegisterBenchmark(("Frame/HomeSettings" + std::string(name) + "/update").c_str(),
                                     BM_SettingsWrites, writer)
            ->Iterations(kMeasuredFrames)
            ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    RegisterSettingsWrites();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
