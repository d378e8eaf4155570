// Play as a player meets it, at 540 × 960 and 1080 × 1920: every frame
// stepped and drawn (PlayRuntime), input through the automation driver, the
// frame times against the floor of the same size in the same run.
//
//   Floor/ClearPresent/<size>      clear + present of an empty headless surface of that size: F
//   Frame/CupDrinking/<size>       the cup at the drinking stage on a chosen background, the drink
//                                  button held: 300 frames (5 s) while the drink goes down
//   Frame/PopUp<Name>/<size>       a pop-up opening, from the frame it opens: the daily reward
//                                  (first launch, home scene), rate (home scene, the rate button),
//                                  Juice (kitchen), Stickers (cup)
//   Game/Kitchen/<size>            the whole scripted game (bench/kitchen_game.script), in a process
//                                  of its own (whole_game); one iteration is the whole run
//   Startup/FirstFrame             spawn to the first presented frame: the game against sdl_minimal;
//                                  an iteration is one launch of the game, after one of sdl_minimal
//
// Frame benchmarks record their frames first and hand the library each
// frame's own time (manual time), so an iteration is one recorded frame.
// Counters: x_floor = mean frame / F; median_F, p99_F (nearest rank), max_F
// over the frames; floor_us = F; rasters, texts = pictures rasterised and
// texts rendered to a texture in the measured frames.
// Game/Kitchen: per visit of a scene (vN_<Scene>_…, whole_game's visits) the
// rasters and texts of its play frames (those after its load frame) and their
// median_F and p99_F; in all, frames, load_ and play_ rasters and texts, the
// play frames that rasterised (raster_frames) and the slowest of them
// (slowest_raster_frame_ms), and the process's peak resident memory (peak_MB).
// Startup/FirstFrame: medians over the launches of game_ms, minimal_ms (spawn
// to the frame presented), game_exit_ms, minimal_exit_ms (spawn to exit), and
// of the launch-by-launch ratios x_minimal, x_minimal_exit.
//
// Sections: frames · pop-ups · processes · whole game · registration.
#include "bench/PlayBench.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/PlayRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/render/RenderSystem.h"
#include "game/ads/DailyRewards.h"
#include "game/decoration/CupDecorationScene.h"
#include "game/shell/MenuManager.h"

extern char** environ;

namespace {

using namespace playbench;
using engine::GameObject;
using engine::Input;

struct Size {
    int w, h;
    const char* name;
};
constexpr Size kSizes[] = {{540, 960, "540x960"}, {1080, 1920, "1080x1920"}};

constexpr int kDrinkingFrames = 300;   // 5 s of the 6.4 s a full cup takes to drink
constexpr int kPopUpFrames = 24;       // 0.4 s: the pop-ups' 0.35 s open clip
constexpr int kDailyRewardFrames = 40;  // 0.67 s: the panel's 0.6 s drop
constexpr int kStartupPairs = 10;

// Hands the recorded frames to the library, one an iteration, with the counters.
void Report(benchmark::State& state, const std::vector<FrameRecord>& frames, const Size& size) {
    std::vector<double> ns;
    int rasters = 0, texts = 0;
    double sum = 0;
    for (const FrameRecord& f : frames) {
        ns.push_back(f.ns);
        sum += f.ns;
        rasters += f.rasters;
        texts += f.texts;
    }
    size_t i = 0;
    for (auto _ : state) state.SetIterationTime(ns[i++ % ns.size()] / 1e9);
    const double floor = FloorNs(size.w, size.h);
    state.counters["x_floor"] = sum / static_cast<double>(ns.size()) / floor;
    state.counters["median_F"] = Percentile(ns, 50) / floor;
    state.counters["p99_F"] = Percentile(ns, 99) / floor;
    state.counters["max_F"] = Percentile(ns, 100) / floor;
    state.counters["floor_us"] = floor / 1000;
    state.counters["rasters"] = rasters;
    state.counters["texts"] = texts;
}

// ---- frames -----------------------------------------------------------------------------

void BM_Floor(benchmark::State& state, Size size) {
    engine::HeadlessBackend backend;
    engine::BackendConfig cfg;
    cfg.width = size.w;
    cfg.height = size.h;
    std::string error;
    if (!backend.Init(cfg, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 10; ++i) ClearAndPresent(backend);
    double t0 = NowNs();
    for (auto _ : state) ClearAndPresent(backend);
    SetFloorNs(size.w, size.h, (NowNs() - t0) / static_cast<double>(state.iterations()));
    state.counters["x_floor"] = 1;
    backend.Shutdown();
}

// The cup scene on its own (started there, as Frame/CupDecoration is): background 2
// chosen, the menu paged on to the drinking stage, then a finger down on the drink button.
constexpr const char* kToDrinkingStage = R"(
wait 2.5
tap @ButtonShowPopUpBGClicked
wait 0.6
tap @ButtonSelectBGClicked(2)
wait 0.6
tap @ButtonNextMenu
wait 1.5
tap @ButtonNextMenu
wait 1.5
expect field MainCamera CupDecorationScene.bottomMenu 2
expect active Canvas/DrinkButton
press Canvas/DrinkButton
expect field MainCamera CupDecorationScene.bDrink true
)";

void BM_CupDrinking(benchmark::State& state, Size size) {
    std::string error;
    {
        PlayLaunch launch("CupDecoration", size.w, size.h);
        CupDecorationScene* cup = nullptr;
        if (!launch.ok) {
            error = "start: " + launch.error;
        } else if (!launch.Play(kToDrinkingStage, error)) {
            error = "to the drinking stage: " + error;
        } else if (GameObject* cam = GameObject::Find("MainCamera"); !cam || !(cup = cam->GetComponent<CupDecorationScene>())) {
            error = "no cup scene";
        } else if (cup->BackgroundSprites.size() < 3 || !cup->ImgBackground ||
                   cup->ImgBackground->sprite != cup->BackgroundSprites[2]) {
            error = "the chosen background is not on the cup";
        } else {
            float level0 = cup->drinkPosition;
            launch.runtime.Record();
            launch.Frames(kDrinkingFrames);
            launch.runtime.recording = false;
            if (!cup->bDrink || !(cup->drinkPosition < level0))
                error = "the drink did not go down all through the measured frames";
            else
                Report(state, launch.runtime.frames, size);
        }
    }
    if (!error.empty()) state.SkipWithError(error.c_str());
}

// ---- pop-ups ----------------------------------------------------------------------------

// Records frames until MenuManager reports `menu` open (for at most 3 s), and
// `count` frames from the one in which it opened. A finger pressed on its
// button beforehand lifts in the first frame: the click opens it.
bool RecordOpening(PlayLaunch& launch, const std::string& menu, bool lift, int count,
                   std::vector<FrameRecord>& out, std::string& error) {
    if (MenuManager::activeMenu == menu) {
        error = menu + " is open already";
        return false;
    }
    launch.runtime.Record();
    if (lift) Input::Queue(Input::EventType::PointerUp, Input::pointerPosition());
    int opened = -1;
    for (int i = 0; opened < 0 ? i < 180 : i < opened + count; ++i) {
        launch.runtime.StepFrame();
        if (opened < 0 && MenuManager::activeMenu == menu) opened = i;
    }
    launch.runtime.recording = false;
    if (opened < 0) {
        error = menu + " did not open (open: '" + MenuManager::activeMenu + "')";
        return false;
    }
    if (lift && opened != 0) {
        error = menu + " opened " + std::to_string(opened) + " frames after the click";
        return false;
    }
    const auto& frames = launch.runtime.frames;
    out.assign(frames.begin() + opened, frames.begin() + opened + count);
    return true;
}

enum class PopUp { DailyReward, Rate, Juice, Stickers };

void BM_PopUpOpen(benchmark::State& state, PopUp which, Size size) {
    static const std::map<PopUp, std::pair<const char*, const char*>> kSetups = {
        // scene, then the script that puts a finger on the pop-up's button (none: it opens by itself)
        {PopUp::DailyReward, {"HomeScene", ""}},
        {PopUp::Rate, {"HomeScene", "wait 2\ntap @Collect\nwait 2\npress @ButtonRateUsClicked\n"}},
        {PopUp::Juice, {"MixSmoothie", "wait 3.5\npress @ButtonShowPopClicked(1)\n"}},
        {PopUp::Stickers, {"CupDecoration", "wait 3\npress @ButtonShowPopUpStickerClicked\n"}},
    };
    const auto& [scene, script] = kSetups.at(which);
    std::string error;
    {
        PlayLaunch launch(scene, size.w, size.h);
        std::vector<FrameRecord> frames;
        std::string menu = which == PopUp::Rate ? "PopUpRate" : which == PopUp::Juice ? "PopUpJuice" : "PopUpStickers";
        if (which == PopUp::DailyReward)
            if (auto* daily = engine::FindObjectOfType<DailyRewards>()) menu = daily->gameObject()->name();
        const bool lift = *script != '\0';
        int count = which == PopUp::DailyReward ? kDailyRewardFrames : kPopUpFrames;
        if (!launch.ok)
            error = "start: " + launch.error;
        else if (lift && !launch.Play(script, error))
            error = "to the button: " + error;
        else if (RecordOpening(launch, menu, lift, count, frames, error))
            Report(state, frames, size);
    }
    if (!error.empty()) state.SkipWithError(error.c_str());
}

// ---- processes --------------------------------------------------------------------------

struct ProcessRun {
    double markerMs = -1;  // spawn to the first output line holding the marker
    double exitMs = 0;     // spawn to exit
    int status = -1;
    std::string out;
};

// Starts a program with SDL's dummy video and audio drivers, its stdout a
// pseudo-terminal (so that a line is readable as soon as it is written, as on
// a console) and its stderr /dev/null, and reads what it prints until it exits.
bool RunProcess(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& marker,
                ProcessRun& run, std::string& error) {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        error = "no pseudo-terminal";
        if (master >= 0) close(master);
        return false;
    }
    std::string slave = ptsname(master);
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        bool replaced = false;
        for (const std::string& mine : env) replaced |= kv.compare(0, mine.find('=') + 1, mine, 0, mine.find('=') + 1) == 0;
        if (!replaced) envText.push_back(kv);
    }
    envText.insert(envText.end(), env.begin(), env.end());
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& e : envText) envp.push_back(const_cast<char*>(e.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, slave.c_str(), O_RDWR | O_NOCTTY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, master);
    pid_t pid = 0;
    const double t0 = NowNs();
    int rc = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        close(master);
        error = "cannot start " + args[0];
        return false;
    }
    run = {};
    char buf[4096];
    for (;;) {
        ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break;  // EIO once the program has exited and the terminal is closed
        run.out.append(buf, static_cast<size_t>(n));
        if (run.markerMs < 0 && run.out.find(marker) != std::string::npos) run.markerMs = (NowNs() - t0) / 1e6;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitMs = (NowNs() - t0) / 1e6;
    close(master);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

const std::vector<std::string> kDummyDrivers = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};

// The game in its window mode (SDL's dummy driver gives it a window and a
// software renderer, as it gives sdl_minimal), playing bench/first_frame.script:
// one frame, drawn and presented, then the driver's "OK" line. DISPLAY only keeps
// the runtime from running a script headless when there is no display; the dummy
// driver never opens it. Both programs get the same environment: SDL's video
// start-up looks for a session bus when DISPLAY is set (without a bus address it
// tries to start one), so a DISPLAY given to one only would time different work.
void BM_FirstFrame(benchmark::State& state) {
    std::string error;
    auto dir = FreshDataDir("first_frame");
    std::vector<std::string> game = {SMOOTHIE_BIN, "--quiet", "--data-dir", dir.string(), "--script",
                                     SMOOTHIE_SOURCE_DIR "/bench/first_frame.script"};
    std::vector<std::string> env = kDummyDrivers;
    const char* display = std::getenv("DISPLAY");
    env.push_back(std::string("DISPLAY=") + (display && *display ? display : ":0"));
    std::vector<std::string> minimal = {SDL_MINIMAL_BIN, "540x960"};
    std::vector<double> gameMs, minimalMs, ratio, gameExitMs, minimalExitMs, exitRatio;
    auto pair = [&](bool keep) {
        ProcessRun m, g;
        if (!RunProcess(minimal, env, "presented", m, error) || !RunProcess(game, env, "OK ", g, error))
            return false;
        if (m.status != 0 || m.markerMs < 0) error = "sdl_minimal did not present: " + m.out;
        if (g.status != 0 || g.markerMs < 0) error = "the game did not present its first frame: " + g.out;
        if (!error.empty()) return false;
        if (keep) {
            minimalMs.push_back(m.markerMs);
            gameMs.push_back(g.markerMs);
            ratio.push_back(g.markerMs / m.markerMs);
            minimalExitMs.push_back(m.exitMs);
            gameExitMs.push_back(g.exitMs);
            exitRatio.push_back(g.exitMs / m.exitMs);
        }
        return true;
    };
    bool ok = pair(false);  // the warm-up also makes the data folder: the pairs measured are later launches
    for (auto _ : state) {
        if (ok) ok = pair(true);
        state.SetIterationTime(ok ? gameMs.back() / 1000 : 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (!ok) {
        state.SkipWithError(error.c_str());
        return;
    }
    state.counters["game_ms"] = Percentile(gameMs, 50);
    state.counters["minimal_ms"] = Percentile(minimalMs, 50);
    state.counters["x_minimal"] = Percentile(ratio, 50);
    state.counters["game_exit_ms"] = Percentile(gameExitMs, 50);
    state.counters["minimal_exit_ms"] = Percentile(minimalExitMs, 50);
    state.counters["x_minimal_exit"] = Percentile(exitRatio, 50);
}

// ---- whole game -------------------------------------------------------------------------

// key=value words of one line
std::map<std::string, std::string> Words(const std::string& line) {
    std::map<std::string, std::string> w;
    std::istringstream in(line);
    std::string word;
    while (in >> word)
        if (size_t eq = word.find('='); eq != std::string::npos) w[word.substr(0, eq)] = word.substr(eq + 1);
    return w;
}

void BM_WholeGame(benchmark::State& state, Size size) {
    std::string error;
    ProcessRun run;
    for (auto _ : state) {
        if (!RunProcess({WHOLE_GAME_BIN, "--size", size.name}, kDummyDrivers, "result=", run, error)) break;
        state.SetIterationTime(run.exitMs / 1000);
    }
    if (error.empty() && (run.status != 0 || run.out.find("result=OK") == std::string::npos))
        error = "whole_game: " + run.out.substr(run.out.find("result=") == std::string::npos ? 0 : run.out.find("result="));
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
        auto w = Words(line);
        if (w.count("visit")) {
            std::string v = "v" + w["visit"] + "_" + w["scene"];
            state.counters[v + "_rasters"] = std::stod(w["play_rasters"]);
            state.counters[v + "_texts"] = std::stod(w["play_texts"]);
            if (std::stoi(w["frames"]) > 1) {  // a visit of one frame has no play frames
                state.counters[v + "_median_F"] = std::stod(w["median_F"]);
                state.counters[v + "_p99_F"] = std::stod(w["p99_F"]);
            }
        } else if (line.rfind("total", 0) == 0) {
            for (const char* k : {"frames", "load_rasters", "load_texts", "play_rasters", "play_texts", "raster_frames",
                                  "slowest_raster_frame_ms"})
                state.counters[k] = std::stod(w[k]);
            state.counters["peak_MB"] = std::stod(w["peak_kB"]) / 1024;
        }
    }
}

}  // namespace

// ---- registration -----------------------------------------------------------------------

void RegisterPlayBenchmarks() {
    for (const Size& s : kSizes)
        benchmark::RegisterBenchmark(("Floor/ClearPresent/" + std::string(s.name)).c_str(), BM_Floor, s)
            ->Iterations(300)
            ->Unit(benchmark::kMicrosecond);
    for (const Size& s : kSizes)
        benchmark::RegisterBenchmark(("Frame/CupDrinking/" + std::string(s.name)).c_str(), BM_CupDrinking, s)
            ->Iterations(kDrinkingFrames)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    const std::pair<const char*, PopUp> popUps[] = {{"PopUpDailyReward", PopUp::DailyReward},
                                                    {"PopUpRate", PopUp::Rate},
                                                    {"PopUpJuice", PopUp::Juice},
                                                    {"PopUpStickers", PopUp::Stickers}};
    for (auto& [name, which] : popUps)
        for (const Size& s : kSizes)
            benchmark::RegisterBenchmark(("Frame/" + std::string(name) + "/" + s.name).c_str(), BM_PopUpOpen, which, s)
                ->Iterations(which == PopUp::DailyReward ? kDailyRewardFrames : kPopUpFrames)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
    for (const Size& s : kSizes)
        benchmark::RegisterBenchmark(("Game/Kitchen/" + std::string(s.name)).c_str(), BM_WholeGame, s)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Startup/FirstFrame", BM_FirstFrame)
        ->Iterations(kStartupPairs)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}
