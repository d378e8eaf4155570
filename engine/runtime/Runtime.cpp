/*
 * Runs the game from parsed options to exit code. Start resolves defaults, opens the log and the
 * saved state, builds the engine, the backend and the systems, wires them together through
 * callbacks and loads the boot scene. Run then picks one of three loops (script, headless or
 * window), which all advance through Frame; Frame chooses between a normal engine frame and a
 * paused one. Window events, script commands and full-screen ads feed a few shared pause flags,
 * and NotifyPause turns these into single notices to the game. Shutdown takes everything down in
 * an order set by who uses whom.
 */
#include "engine/runtime/Runtime.h"

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "engine/ads/AdLayerPainter.h"
#include "engine/ads/AdObjects.h"
#include "engine/ads/HouseAdNetwork.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/automation/ScriptDriver.h"
#include "engine/core/LateLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSimulation.h"
#include "engine/net/WebRequest.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/WindowBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/SpriteRaycaster.h"

namespace engine {
namespace fs = std::filesystem;

// ---- options ----------------------------------------------------------------------------

std::string RuntimeHelpText(const GameIdentity& game) {
    // The boot scene, content folder and data folder come from the GameIdentity, so the text
    // follows the game. The numeric defaults are plain text, so a changed default has to be
    // changed here as well.
    return "usage: smoothie [options]\n"
           "\n"
           "  --headless            no window and no sound device; frames step a fixed time\n"
           "  --script FILE         run an automation script; exit 0 when every check held, 1 otherwise\n"
           "  --data-dir DIR        where the saved state and the log live (default ~/.local/share/" +
           game.dataFolder + ")\n"
           "  --clock T             set the calendar clock, T = YYYY-MM-DDTHH:MM:SS\n"
           "  --fps N               frame rate of headless and scripted runs (default 60)\n"
           "  --size WxH            window or headless surface size in pixels (default 540x960)\n"
           "  --scene NAME          start in this scene instead of " + game.bootScene + "\n"
           "  --content DIR         the content folder (default " + game.content + ")\n"
           "  --frames N            headless without a script: stop after N frames\n"
           "  --quiet               write log lines to the log file only\n"
           "  --fps-counter         show the frame rate in the top-left corner of every scene\n"
           "  --help                this text\n";
}

// Stops at the first bad argument with false and a message; options read before it stay set in o.
// A repeated option overwrites the earlier one. --help only sets a flag and parsing goes on, so an
// unknown option after it still fails.
bool ParseRuntimeOptions(int argc, const char* const* argv, RuntimeOptions& o, std::string& error) {
    // Takes the argument after the flag, whatever it looks like: "--script --quiet" reads
    // "--quiet" as the file name. i is a reference, so stepping it here keeps the main loop from
    // reading the value as an option.
    auto need = [&](int& i, const char* flag, std::string& out) {
        if (i + 1 >= argc) {
            error = std::string(flag) + " needs a value";
            return false;
        }
        out = argv[++i];
        return true;
    };
    auto number = [&](const std::string& text, const char* flag, long lo, long hi, long& out) {
        char* end = nullptr;
        long v = std::strtol(text.c_str(), &end, 10);
        // *end catches trailing characters, so "60x" is refused, and the empty text needs its own
        // test because strtol stops at its end without complaint. A number too large for long is
        // clamped by strtol and then fails the range test.
        if (text.empty() || *end || v < lo || v > hi) {
            error = std::string(flag) + ": '" + text + "' is not a number from " + std::to_string(lo) + " to " +
                    std::to_string(hi);
            return false;
        }
        out = v;
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i], v;
        long n = 0;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--fps-counter") {
            o.fpsCounter = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--script") {
            if (!need(i, "--script", o.script)) return false;
        } else if (a == "--data-dir") {
            if (!need(i, "--data-dir", o.dataDir)) return false;
        } else if (a == "--clock") {
            if (!need(i, "--clock", o.clock)) return false;
            // Parsed only to refuse a bad date early; the text is what is kept, and Start parses
            // it again to set the clock.
            std::time_t t;
            if (!CalendarClock::Parse(o.clock.c_str(), t)) {
                error = "--clock: '" + o.clock + "' is not a date YYYY-MM-DDTHH:MM:SS";
                return false;
            }
        } else if (a == "--fps") {
            if (!need(i, "--fps", v) || !number(v, "--fps", 1, 1000, n)) return false;
            o.fps = static_cast<int>(n);
        } else if (a == "--size") {
            if (!need(i, "--size", v)) return false;
            // "540x960" splits at index 3 into "540" and "960". Each side must lie between 16 and
            // 8192.
            size_t x = v.find('x');
            long w = 0, h = 0;
            if (x == std::string::npos || !number(v.substr(0, x), "--size", 16, 8192, w) ||
                !number(v.substr(x + 1), "--size", 16, 8192, h)) {
                // With an x present, the message from number() is kept because it names the side
                // at fault: "5x960" reports '5' and the allowed range. Only a text without an x
                // gets this general message.
                if (error.empty() || x == std::string::npos) error = "--size: '" + v + "' is not WIDTHxHEIGHT";
                return false;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--scene") {
            if (!need(i, "--scene", o.scene)) return false;
        } else if (a == "--content") {
            if (!need(i, "--content", o.content)) return false;
        } else if (a == "--frames") {
            // 0 is allowed and means no frames at all in RunHeadless; a negative count, which
            // means no limit there, cannot be given on the command line.
            if (!need(i, "--frames", v) || !number(v, "--frames", 0, 1L << 40, n)) return false;
            o.frames = n;
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return false;
        }
    }
    return true;
}

static constexpr const char* kFpsCounterTemplate = "FPSCounter";

// Ctrl-C and termination close the game as a player quitting would.
static volatile std::sig_atomic_t g_signalled = 0;
// Only sets a flag, since very little may be done inside a signal handler. QuitRequested reads it
// between frames, so the game leaves through its loop and Shutdown runs as usual.
static void OnSignal(int) { g_signalled = 1; }

// An environment variable that is set but empty counts as unset. With XDG_DATA_HOME=/data and the
// folder "game" the result is "/data/game"; with neither variable the folder is relative to the
// working directory.
static std::string DefaultDataDir(const std::string& folder) {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/" + folder;
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/" + folder;
    return folder + "-data";
}

// ---- start-up and shutdown --------------------------------------------------------------

Runtime::Runtime() = default;
Runtime::~Runtime() { Shutdown(); }

// On false, error says why and some members may already exist; Shutdown, which the destructor
// calls too, copes with such a half-built state because it tests or resets each pointer.
bool Runtime::Start(const RuntimeOptions& options, std::string& error) {
    m_options = options;
    const GameIdentity& game = m_options.game;
    if (game.bootScene.empty() || game.dataFolder.empty()) {
        error = "the game did not say its first scene and data folder";
        return false;
    }
    // Empty options take their defaults here, before anything reads them, so the rest of the start
    // and the run loops can use m_options without asking again.
    if (m_options.dataDir.empty()) m_options.dataDir = DefaultDataDir(game.dataFolder);
    if (m_options.content.empty()) m_options.content = game.content;
    if (m_options.scene.empty()) m_options.scene = game.bootScene;
    // A script run on a machine that names neither an X nor a Wayland display goes headless
    // instead of failing to open a window. This has to be settled before the backend, the ad
    // settings and the prewarm are chosen below, which all depend on it.
    if (m_options.script.size() && !m_options.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        m_options.headless = true;

    std::error_code ec;
    // The folder has to exist before the log file and the saved state are opened in it.
    fs::create_directories(m_options.dataDir, ec);
    LogSink::SetQuiet(m_options.quiet);
    LogSink::OpenFile(m_options.dataDir + "/smoothie.log");
    if (!game.version.empty()) Application::version = game.version;
    if (!game.identifier.empty()) Application::identifier = game.identifier;
    Log(game.name + " " + Application::version + (m_options.headless ? " (headless)" : ""));

    Application::Reset();
    g_signalled = 0;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    Application::persistentDataPath = m_options.dataDir;
    Prefs::Open(m_options.dataDir);  // a bad store is moved aside and reported; the game starts with defaults

    if (!m_options.clock.empty()) {
        std::time_t t = 0;
        CalendarClock::Parse(m_options.clock.c_str(), t);
        CalendarClock::Set(t);
    } else {
        // Without --clock the override is cleared, so a clock set earlier in the same process does
        // not carry over.
        CalendarClock::Clear();
    }

    // A content folder is recognised by its scenes subfolder; a folder without one is refused
    // before any window opens.
    if (!fs::is_directory(fs::path(m_options.content) / "scenes")) {
        error = "no content folder at " + m_options.content;
        return false;
    }
    // The roots are static and must be set before a scene loads, because content paths are
    // resolved against them.
    TextureCache::SetContentRoot(m_options.content);
    AudioSystem::SetContentRoot(m_options.content);
    AnimationLibrary::SetContentRoot(m_options.content);

    m_engine = std::make_unique<Engine>();
    if (m_options.headless)
        m_backend = std::make_unique<HeadlessBackend>();
    else
        m_backend = std::make_unique<WindowBackend>();
    BackendConfig cfg;
    cfg.title = game.name;
    cfg.width = m_options.width;
    cfg.height = m_options.height;
    if (!m_backend->Init(cfg, error)) return false;
    // Two flags record why the window paused the game: m_focusPaused for lost focus and
    // m_minimised for the background. Pausing needs one of them, resuming needs both clear. A
    // minimised window that regains focus first stays paused until Resumed arrives. The order of
    // notices is mirrored: focus goes before the pause, and comes back after the resume.
    m_backend->onAppEvent = [this](Backend::AppEvent e) {
        switch (e) {
            // A window that loses focus pauses the game (its sound and its clock), as a
            // phone's app in the background would; under a full-screen ad the ad has the focus.
            case Backend::AppEvent::FocusLost:
                if (m_adOnScreen) break;
                m_engine->NotifyApplication(Engine::AppNotice::Focus, false);
                m_focusPaused = true;
                Pause(true);
                break;
            case Backend::AppEvent::FocusGained:
                if (m_adOnScreen) break;
                m_focusPaused = false;
                if (!m_minimised) Pause(false);
                m_engine->NotifyApplication(Engine::AppNotice::Focus, true);
                break;
            case Backend::AppEvent::Paused:
                m_minimised = true;
                Pause(true);
                break;
            case Backend::AppEvent::Resumed:
                m_minimised = false;
                if (!m_focusPaused) Pause(false);
                break;
        }
    };
    Application::SetOpensLinks(m_backend->OpensLinks());
    Application::SetFramesKeepTime(m_backend->FramesKeepTime());
    // A sound device opens after the first frame; the dummy driver at once.
    if (m_backend->HasSoundDevice())
        AudioSystem::InitLate();
    else
        AudioSystem::Init(AudioSystem::SoundDevice::Dummy);

    // The ad network: a windowed game fills every ad; headless and scripted
    // runs fill nothing until told to, so they play the same on every run.
    bool fills = !m_options.headless && m_options.script.empty();
    m_ads = std::make_unique<HouseAdNetwork>(m_options.content, fills ? HouseAdSettings::Filling() : HouseAdSettings{});
    m_ads->openLink = [](const std::string& link) { Application::OpenURL(link); };
    MobileAds::SetNetwork(m_ads.get());

    m_events = std::make_unique<EventSystem>();
    SpriteRaycaster::Install(*m_events);  // world pictures with a SpriteHitArea take touches
    // This hook and the two overlay hooks below capture this and use m_ads without a check, so no
    // input or drawing may run once Shutdown has dropped m_ads.
    m_events->overlayTakes = [this](Vec2 p) { return m_ads->TakesPointerAt(p); };
    m_particles = std::make_unique<ParticleSimulation>();
    m_render = std::make_unique<RenderSystem>(*m_backend);
    // A window shows the first frame before the boot scene's hidden pictures are
    // warm, from the pixels an earlier launch kept of it where they are still good.
    if (!m_options.headless) m_render->DeferHiddenPrewarm(m_options.dataDir + "/first-frame");
    m_adPainter = std::make_unique<AdLayerPainter>(*m_render);
    m_render->overlay = [this] { m_ads->Paint(*m_adPainter); };
    m_render->overlayCovers = [this] { return m_ads->FullScreenAd().has_value(); };
    m_net = std::make_unique<WebRequests>();
    // The order of these calls matters: ad notices and web answers come first, then input events,
    // animation, physics and particles, and drawing last, so that a frame shows what the systems
    // before it did.
    m_engine->AddSystem(m_ads.get());  // the delivery point of ad notices: right after input
    m_engine->AddSystem(m_net.get());  // web requests move on once a frame, without waiting
    m_engine->AddSystem(m_events.get());
    AnimationSystem::Install(*m_engine);
    PhysicsWorld::Install(*m_engine);
    m_engine->AddSystem(m_particles.get());
    m_engine->AddSystem(m_render.get());
    // The backend's answer is the standing value. RunScript raises it for windowed scripts, and
    // Frame lowers it for a single paused frame and puts it back.
    m_engine->drawThisFrame = m_backend->DrawsEveryFrame();

    m_loader = std::make_unique<SceneLoader>(m_options.content);
    m_loader->Install(*m_engine);
    // From here on Shutdown sends the Quit notice, also when one of the scene checks below fails.
    // Before this point the engine lacks some of its systems and gets no notice.
    m_started = true;
    // Checked before the boot scene loads, so a mistyped --scene fails at once instead of after a
    // whole boot.
    if (!m_loader->Exists(m_options.scene)) {
        error = "cannot start in scene '" + m_options.scene + "': there is no such scene";
        return false;
    }
    // The boot scene holds the objects that live for the whole run; starting
    // elsewhere boots through it for one frame, as a launch would.
    if (!m_engine->LoadSceneNow(game.bootScene, &error)) {
        error = "cannot load the first scene '" + game.bootScene + "': " + error;
        return false;
    }
    if (m_options.fpsCounter && !CreateFpsCounter(error)) return false;
    if (m_options.scene != game.bootScene) {
        // One frame runs in the boot scene before the change is asked for and one after it. Both
        // come before Run, so RunHeadless does not count them: --frames 10 with another start
        // scene steps 12 frames in all.
        StepFrame();
        if (!SceneManager::LoadScene(m_options.scene)) {
            error = "cannot start in scene '" + m_options.scene + "'";
            return false;
        }
        StepFrame();
    }
    return true;
}

// The counter is made after the boot scene has loaded and marked to outlive scene changes, so one
// instance serves the whole run.
bool Runtime::CreateFpsCounter(std::string& error) {
    GameObject* overlay = m_loader->InstantiateTemplate(kFpsCounterTemplate, nullptr, error);
    if (!overlay) {
        error = "--fps-counter: " + error;
        return false;
    }
    DontDestroyOnLoad(overlay);
    // The text has to be the template's first child. Without one m_fpsText stays empty and
    // PlaceFpsCounter does nothing. The starting position is remembered as the base for every
    // later placement.
    if (overlay->childCount() > 0) m_fpsText = dynamic_cast<RectTransform*>(overlay->transform()->GetChild(0));
    if (RectTransform* rt = m_fpsText.Get()) m_fpsTextAt = rt->anchoredPosition;
    return true;
}

// Moves the counter below a banner ad. The banner is in screen pixels, so its lower edge is
// divided by the canvas scale: a 90 pixel banner at the top with a scale of 0.75 pushes the text
// down 120 units. The offset is taken from m_fpsTextAt each frame, so it never adds up, and
// without a banner the text returns to its place. Returns early when there is no counter or the
// canvas has no usable scale.
void Runtime::PlaceFpsCounter() {
    RectTransform* rt = m_fpsText.Get();
    Canvas* canvas = rt ? Canvas::RootCanvasOf(rt->gameObject()) : nullptr;
    if (!canvas || canvas->scaleFactor() <= 0) return;
    Rect banner;
    float below = m_ads && m_ads->BannerRect(banner) ? (banner.y + banner.h) / canvas->scaleFactor() : 0;
    rt->anchoredPosition = m_fpsTextAt - Vec2{0, below};
}

void Runtime::Shutdown() {
    // Runs once; the destructor calls it again after an explicit Shutdown, and that call does
    // nothing.
    if (m_shutDown) return;
    m_shutDown = true;
    if (m_engine && m_started) m_engine->NotifyApplication(Engine::AppNotice::Quit, true);
    m_engine.reset();  // scenes unload before the systems they use go away
    // The global pointer is cleared before m_ads goes, so that nothing can reach a destroyed
    // network through MobileAds.
    MobileAds::SetNetwork(nullptr);
    // The painter holds a reference to the RenderSystem and goes before it; the RenderSystem in
    // turn holds one to the backend, which therefore goes after it.
    m_adPainter.reset();
    m_ads.reset();
    m_net.reset();
    m_render.reset();
    m_events.reset();
    m_particles.reset();
    AudioSystem::Shutdown();
    if (m_backend) m_backend->Shutdown();
    m_backend.reset();
    Application::WaitForOpeners();
    LateLibrary::JoinBackground();
    Prefs::Close();
    // Logging closes last, so that lines from the steps above still reach the file.
    Log("Bye");
    LogSink::CloseFile();
}

// Changes only the window's or script's own reason to pause. A repeated call with the same value
// is dropped, and NotifyPause decides whether the game hears of it.
void Runtime::Pause(bool paused) {
    if (m_paused == paused) return;
    m_paused = paused;
    NotifyPause();
}

// The game is paused while either reason holds, and is told only when the combined state changes.
// If the window is minimised while an ad is up, no second pause is sent, and when the ad goes the
// game stays paused until the window is back.
void Runtime::NotifyPause() {
    bool paused = m_paused || m_adOnScreen;
    if (paused == m_notifiedPause) return;
    m_notifiedPause = paused;
    m_engine->NotifyApplication(Engine::AppNotice::Pause, paused);
}

// A full-screen ad takes the screen as another app would: the game loses
// focus and is paused; when it goes, the game is resumed and regains focus.
void Runtime::SyncAdPause() {
    bool up = m_ads && m_ads->FullScreenAd().has_value();
    if (up == m_adOnScreen) return;
    if (up) {
        m_engine->NotifyApplication(Engine::AppNotice::Focus, false);
        // Set before NotifyPause, which reads it; the other way round the change would go
        // unnoticed until some later call.
        m_adOnScreen = true;
        NotifyPause();
    } else {
        m_adOnScreen = false;
        NotifyPause();
        m_engine->NotifyApplication(Engine::AppNotice::Focus, true);
    }
}

void Runtime::Frame(float dt) {
    Prefs::Poll();  // what the store's writer has to tell (a lock, a full disk, write access back)
    // Comes before the pause test, so an ad that opened during the last frame already stops the
    // game in this one, and an ad that closed lets it run again.
    SyncAdPause();
    if (!m_paused && !m_adOnScreen) {
        m_engine->Frame(dt);
        PlaceFpsCounter();
        if (!m_firstFrameDone) AfterFirstFrame();
        return;
    }
    // In the background nothing is drawn; under an ad the ad is.
    bool draw = m_engine->drawThisFrame;
    // Only the background case turns drawing off. Under an ad the flag keeps its value, as the ad
    // still has to be painted and animated. The saved value is restored after the frame, or the
    // game would stay blank once resumed.
    if (!m_adOnScreen) m_engine->drawThisFrame = false;
    m_engine->PausedFrame(dt);
    m_engine->drawThisFrame = draw;
}

// What the first frame does not need starts once it is on screen.
void Runtime::AfterFirstFrame() {
    m_firstFrameDone = true;
    LateLibrary::OpenAllInBackground();
}

// ---- frame loops ------------------------------------------------------------------------

void Runtime::StepFrame() {
    if (QuitRequested()) return;
    m_backend->NewFrame();
    Frame(FrameTime());
}

bool Runtime::QuitRequested() const {
    return g_signalled || Application::QuitRequested() || (m_backend && m_backend->QuitRequested());
}

int Runtime::Run() {
    // A script outranks the other modes, so --frames has no effect on it.
    if (!m_options.script.empty()) return RunScript();
    return m_options.headless ? RunHeadless() : RunWindow();
}

int Runtime::RunWindow() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!QuitRequested()) {
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // After a stall of two seconds the game moves on by 0.1 seconds only.
        dt = std::min(dt, 0.1f);  // a stall (window drag, breakpoint) is not a jump in game time
        m_backend->NewFrame();
        Frame(dt);
        if (m_paused && !m_adOnScreen) {
            // With a null event SDL leaves what arrived in the queue, so the next NewFrame still
            // gets it. The 250 ms limit keeps the loop turning about four times a second, so a
            // signal or a quit request is noticed too. Under an ad this is skipped, because the ad
            // needs its full frame rate.
            SDL_WaitEventTimeout(nullptr, 250);  // in the background: sleep until something happens
            continue;
        }
        // Never faster than the display: without vsync, wait out the rest of its refresh period.
        double period = m_backend->MinFrameSeconds();
        // Measured from the start of the frame, so its own work counts: with a period of 16 ms and
        // 5 ms of work it sleeps about 11 ms. A frame that took longer than the period does not
        // wait.
        if (period > 0) std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(
                                                               std::chrono::duration<double>(period)));
    }
    return 0;
}

int Runtime::RunHeadless() {
    if (m_options.frames >= 0) {
        for (long i = 0; i < m_options.frames && !QuitRequested(); ++i) StepFrame();
        return 0;
    }
    // No frame count: keep the game's pace until it quits (or a signal asks it to).
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(FrameTime()));
    while (!QuitRequested()) {
        StepFrame();
        // The deadline advances by whole steps rather than from the current time, so small delays
        // do not add up, and after a slow frame the next ones run without waiting until the pace
        // is caught up.
        next += step;
        std::this_thread::sleep_until(next);
    }
    return 0;
}

int Runtime::RunScript() {
    ScriptDriver driver;
    std::string error;
    // A script that cannot be loaded returns 1, the same exit code as a failed check.
    if (!driver.LoadFile(m_options.script, error)) {
        std::cout << m_options.script << ": " << error << "\n";
        return 1;
    }
    // In a window a script draws each frame whatever the backend prefers; a headless run keeps the
    // backend's choice.
    if (!m_options.headless) m_engine->drawThisFrame = true;
    int code = driver.Run(*this, std::cout);
    std::cout << (code == 0 ? "OK " : "FAILED ") << m_options.script << "\n";
    return code;
}

// ---- DriverHost -------------------------------------------------------------------------

bool Runtime::Screenshot(const std::string& path, std::string& error) { return m_render->Screenshot(path, error); }

// When a CanvasRenderer pass exists its answer is final, even if it is false; the RenderSystem is
// asked only when there is no such pass.
bool Runtime::ScreenRectOf(GameObject* go, Rect& screenRect) const {
    if (CanvasRenderer* canvases = m_render->Pass<CanvasRenderer>()) return canvases->ScreenRectOf(go, screenRect);
    return m_render->ScreenRectOf(go, screenRect);
}

bool Runtime::ScreenHalfSideOf(GameObject* go, float& halfSide) const {
    auto* rt = go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
    Canvas* canvas = rt ? Canvas::RootCanvasOf(go) : nullptr;
    if (!canvas) return DriverHost::ScreenHalfSideOf(go, halfSide);
    Vec2 scale = (canvas->ScreenFromCanvas() * rt->WorldMatrix()).Scale();
    Rect r = rt->rect();
    // Half of the longer side as it appears on screen: a 100 x 40 rectangle at scale 0.75 measures
    // 75 x 30 and gives 37.5. The absolute values keep a mirrored object, with its negative scale,
    // from giving a negative size.
    halfSide = std::max(r.w * std::fabs(scale.x), r.h * std::fabs(scale.y)) * 0.5f;
    return true;
}

GameObject* Runtime::FindButtonFor(const std::string& method, const Value* arg) const {
    Button* b = Button::FindByCall(method, arg);
    return b ? b->gameObject() : nullptr;
}

Vec2 Runtime::CanvasToScreen(Vec2 canvasPoint) const {
    // Driver canvas points: reference units (720 x 1280), origin top-left, y down.
    return m_render->CanvasToScreen({canvasPoint.x - 360.0f, 640.0f - canvasPoint.y});
}

// Undoes CanvasToScreen: the renderer's canvas has its origin in the centre with y up, so its (0,
// 0) becomes the driver's (360, 640) and its (-360, 640) becomes (0, 0).
Vec2 Runtime::ScreenToCanvas(Vec2 screen) const {
    Vec2 c = m_render->ScreenToCanvas(screen);
    return {c.x + 360.0f, 640.0f - c.y};
}

GameObject* Runtime::LastPressTarget() const { return m_events ? m_events->LastPressTarget() : nullptr; }

// Pause and resume go through Pause, so repeats are dropped. The focus words go straight to the
// engine and leave the pause flags alone, so unlike a real loss of focus they do not pause the
// game. Any other word is ignored.
void Runtime::AppEvent(const std::string& what) {
    if (what == "pause") Pause(true);
    else if (what == "resume") Pause(false);
    else if (what == "focus off") m_engine->NotifyApplication(Engine::AppNotice::Focus, false);
    else if (what == "focus on") m_engine->NotifyApplication(Engine::AppNotice::Focus, true);
    else if (what == "quit") Application::Quit();
}

std::string Runtime::LastOpenedUrl() const { return Application::LastOpenedUrl(); }

// The stored type is tested first, so a missing key or a value of another type gives false and
// leaves out untouched, instead of passing a default off as a saved value.
bool Runtime::PrefInt(const std::string& key, int& out) const {
    if (Prefs::TypeOf(key) != KeyValueStore::Type::Int) return false;
    out = Prefs::GetInt(key, 0);
    return true;
}

bool Runtime::PrefString(const std::string& key, std::string& out) const {
    if (Prefs::TypeOf(key) != KeyValueStore::Type::String) return false;
    out = Prefs::GetString(key, "");
    return true;
}

bool Runtime::HasPref(const std::string& key) const { return Prefs::HasKey(key); }

// Sets how the ad layer answers later requests or ends the next ad. "banner ready 90" sets the
// height to 90 pixels and then the answer; any other ready or none takes no third word. "fail"
// takes an optional message, "No fill" by default. Words that match no form fall through to the
// usage text at the end.
bool Runtime::AdCommand(const std::vector<std::string>& w, std::string& error) {
    if (!m_ads) {
        error = "the ad layer is not running";
        return false;
    }
    auto format = [](const std::string& f, AdFormat& out) {
        if (f == "interstitial") out = AdFormat::Interstitial;
        else if (f == "rewarded") out = AdFormat::Rewarded;
        else if (f == "banner") out = AdFormat::Banner;
        else return false;
        return true;
    };
    AdFormat f;
    if (w.size() >= 2 && format(w[0], f)) {
        const std::string& what = w[1];
        if (what == "ready" || what == "none") {
            if (f == AdFormat::Banner && what == "ready" && w.size() == 3) {
                char* end = nullptr;
                float px = std::strtof(w[2].c_str(), &end);
                // Written as a negated range so that "nan", which strtof accepts, is refused too:
                // each comparison with it is false.
                if (w[2].empty() || *end || !(px > 0 && px <= 4096)) {
                    error = "banner height '" + w[2] + "' is not a number of pixels from 1 to 4096";
                    return false;
                }
                m_ads->SetBannerPixels(px);
            } else if (w.size() != 2) {
                error = "too many words";
                return false;
            }
            m_ads->SetAnswer(f, what == "ready" ? AdAnswer::Ready : AdAnswer::None);
            return true;
        }
        if (what == "fail" && w.size() <= 3) {
            m_ads->SetAnswer(f, AdAnswer::Fail, w.size() == 3 ? w[2] : "No fill");
            return true;
        }
    } else if (w.size() == 2 && w[0] == "next") {
        static const std::pair<const char*, AdEnding> endings[] = {
            {"complete", AdEnding::Complete}, {"close-early", AdEnding::CloseEarly},
            {"reward-after-close", AdEnding::RewardAfterClose}, {"duplicate-reward", AdEnding::DuplicateReward},
            {"player", AdEnding::Player}};
        for (auto& [name, e] : endings)
            if (w[1] == name) {
                m_ads->SetNextEnding(e);
                return true;
            }
    }
    error = "expected ads rewarded|interstitial ready|none|fail [MESSAGE], ads banner ready [HEIGHT]|none|fail "
            "[MESSAGE], ads next complete|close-early|reward-after-close|duplicate-reward|player, or ads close";
    return false;
}

std::string Runtime::AdOnScreen() const {
    auto f = m_ads ? m_ads->FullScreenAd() : std::nullopt;
    return f ? AdFormatName(*f) : "none";
}

bool Runtime::AdCloseButton(Rect& screenRect) const { return m_ads && m_ads->CloseButtonRect(screenRect); }

}  // namespace engine
