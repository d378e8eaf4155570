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
//   Startup/<Scene>              Runtime::Start + the first StepFrame + Render
//
// Counters: x_floor = time per frame / Floor/ClearPresent; allocs = C++ heap
// allocations per frame (operator new, counted below); draws = draw calls of
// the last frame; rasters = pictures decoded or rasterised while measured
// (for Startup: in all, up to the first frame).
//
// Scene frames run a fixed number of iterations after a warm-up, so every
// run measures the same frames: Intro and Splash move on by themselves after
// 3 and 4.2 s of game time, and warm-up + measured frames stay inside that.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleSimulation.h"
#include "engine/platform/Camera.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/RenderSystem.h"
#include "engine/platform/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ads/HouseAdNetwork.h"
#include "game/ads/AdsManager.h"
#include "game/decoration/Stickers.h"
#include "game/smoothie/MixSmoothie.h"
#include "game/state/ProcessState.h"

// ---- allocation counter -----------------------------------------------------------------

namespace {
std::atomic<long long> g_allocs{0};
}

void* operator new(std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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

// The flushes keep the pixel work inside the frame that asked for it, should
// the renderer batch its commands.
void ClearAndPresent(SDL_Renderer* r, Backend& backend) {
    SDL_SetRenderDrawColor(r, 252, 242, 224, 255);
    SDL_RenderClear(r);
    SDL_RenderFlush(r);
    backend.Present();
}

// The floor, on the renderer at hand, when Floor/ClearPresent was filtered out.
double FloorNs(SDL_Renderer* r, Backend& backend) {
    if (g_floorNs > 0) return g_floorNs;
    constexpr int n = 200;
    auto t0 = Clock::now();
    for (int i = 0; i < n; ++i) ClearAndPresent(r, backend);
    g_floorNs = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / n;
    return g_floorNs;
}

void SetCounters(benchmark::State& state, const LoopTimer& t, SDL_Renderer* r, Backend& backend) {
    double ns = t.NsPerIteration(state);
    double allocs = t.AllocsPerIteration(state);
    state.counters["x_floor"] = ns / FloorNs(r, backend);
    state.counters["allocs"] = allocs;
}

std::filesystem::path FreshDataDir(const std::string& tag) {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("smoothie_bench_" + std::to_string(::getpid()) + "_" + tag + "_" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    return dir;
}

// Process-wide game state that a new launch starts from (as the game tests reset it).

// One launch of the game, headless, on a fresh data folder; at most one at a
// time, since the runtime keeps process-wide state.
class Launch {
public:
    explicit Launch(const std::string& scene) : m_dir(FreshDataDir(scene)) {
        ProcessState::Reset();
        LogSink::ClearHistory();
        RuntimeOptions o;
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
    void Measure(benchmark::State& state, bool draw);

    Runtime runtime;
    bool ok = false;
    std::string error;

private:
    std::filesystem::path m_dir;
};

void Launch::Measure(benchmark::State& state, bool draw) {
    for (int i = 0; i < kWarmupFrames; ++i) Frame(true);
    RenderSystem* rs = runtime.renderer();
    int rasters0 = rs->Textures().RasterCount();
    LoopTimer t;
    for (auto _ : state) Frame(draw);
    SetCounters(state, t, rs->Renderer(), rs->backend());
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
    SDL_Renderer* r = backend.Renderer();
    for (int i = 0; i < 10; ++i) ClearAndPresent(r, backend);
    LoopTimer t;
    for (auto _ : state) ClearAndPresent(r, backend);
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
        SetCounters(state, t, backend.Renderer(), backend);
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
    for (const char* s : {"Intro", "MixSmoothie"}) {
        std::string name = s;
        benchmark::RegisterBenchmark(("Startup/" + name).c_str(), BM_Startup, name)
            ->Iterations(3)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
