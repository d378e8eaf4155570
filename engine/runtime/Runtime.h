// The running game: command-line options, start-up of every subsystem in
// order, the frame loop of each mode, and shutdown.
//
// Start-up order: log file and data folder → key-value store → backend
// (window or headless) → audio → render system, event system, animation and
// particle systems → scene loader → the first scene. What the first frame does
// not need comes after it: the late libraries (SDL_mixer, libcurl, libzip)
// open on a worker thread; in a window the sound device opens and the sounds
// decode after it (AudioSystem::InitLate), and the first frame warms only the
// pictures it draws, the boot scene's hidden ones following one a frame.
// Shutdown runs the quit notifications, unloads the scenes and closes
// everything in reverse.
//
// The Runtime is also the automation driver's host (DriverHost).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/automation/DriverHost.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"

namespace engine {

class Backend;
class RenderSystem;
class EventSystem;
class HouseAdNetwork;
class AdLayerPainter;
class WebRequests;
class RectTransform;

// Who the game is, given by the program that runs it (app/main.cpp): the
// engine itself names no game.
struct GameIdentity {
    std::string name;        // the window's title and the log's first line
    std::string version;     // Application::version
    std::string identifier;  // Application::identifier
    std::string bootScene;   // the scene holding the objects that live for the whole run; runs start there
    std::string content;     // the content folder unless --content gives another
    std::string dataFolder;  // the data folder's name under $XDG_DATA_HOME or ~/.local/share
};

struct RuntimeOptions {
    GameIdentity game;
    bool headless = false;
    std::string script;
    std::string dataDir;       // default: $XDG_DATA_HOME/<game.dataFolder> or ~/.local/share/<game.dataFolder>
    std::string clock;         // YYYY-MM-DDTHH:MM:SS
    int fps = 60;
    int width = 540;
    int height = 960;
    std::string scene;         // default: game.bootScene
    std::string content;       // default: game.content
    long frames = -1;          // headless without a script: stop after this many frames
    bool quiet = false;
    bool fpsCounter = false;  // the frame rate in the top-left corner of every scene
    bool help = false;
};

// False with a message for an unknown flag or a bad value.
bool ParseRuntimeOptions(int argc, const char* const* argv, RuntimeOptions& out, std::string& error);
std::string RuntimeHelpText(const GameIdentity& game);

class Runtime : public DriverHost {
public:
    Runtime();
    ~Runtime() override;

    // Sets everything up and loads the first scene. False with a message on failure.
    bool Start(const RuntimeOptions& options, std::string& error);
    // Runs the mode the options ask for until the game quits; returns the exit code.
    int Run();
    // Quit notifications, then everything closed. Safe to call twice.
    void Shutdown();

    Engine& engine() { return *m_engine; }
    SceneLoader& loader() { return *m_loader; }
    RenderSystem* renderer() { return m_render.get(); }
    HouseAdNetwork* ads() { return m_ads.get(); }
    const RuntimeOptions& options() const { return m_options; }

    // DriverHost
    void StepFrame() override;
    float FrameTime() const override { return 1.0f / static_cast<float>(m_options.fps); }
    bool QuitRequested() const override;
    bool Screenshot(const std::string& path, std::string& error) override;
    bool ScreenRectOf(GameObject* go, Rect& screenRect) const override;
    bool ScreenHalfSideOf(GameObject* go, float& halfSide) const override;
    GameObject* FindButtonFor(const std::string& method, const Value* arg) const override;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const override;
    Vec2 ScreenToCanvas(Vec2 screen) const override;
    GameObject* LastPressTarget() const override;
    void AppEvent(const std::string& what) override;
    std::string LastOpenedUrl() const override;
    bool PrefInt(const std::string& key, int& out) const override;
    bool PrefString(const std::string& key, std::string& out) const override;
    bool HasPref(const std::string& key) const override;
    bool AdCommand(const std::vector<std::string>& words, std::string& error) override;
    std::string AdOnScreen() const override;
    bool AdCloseButton(Rect& screenRect) const override;

private:
    int RunWindow();
    int RunHeadless();
    int RunScript();
    void Pause(bool paused);
    // One frame: a paused one while the app is in the background or a
    // full-screen ad is up (with the pause and focus notifications at the
    // changes), else a running one.
    void Frame(float dt);
    void SyncAdPause();
    // Once, at the end of the first frame that ran: starts what that frame did not need.
    void AfterFirstFrame();
    void NotifyPause();
    // --fps-counter: the overlay of content/templates/FPSCounter.json, kept across
    // scene loads; its text sits below the banner while one is drawn.
    bool CreateFpsCounter(std::string& error);
    void PlaceFpsCounter();

    RuntimeOptions m_options;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<SceneLoader> m_loader;
    std::unique_ptr<Backend> m_backend;
    std::unique_ptr<RenderSystem> m_render;
    std::unique_ptr<EventSystem> m_events;
    std::unique_ptr<EngineSystem> m_particles;
    std::unique_ptr<HouseAdNetwork> m_ads;
    std::unique_ptr<AdLayerPainter> m_adPainter;
    std::unique_ptr<WebRequests> m_net;
    Ref<RectTransform> m_fpsText;
    Vec2 m_fpsTextAt;  // its place without a banner
    bool m_started = false;
    bool m_firstFrameDone = false;
    bool m_shutDown = false;
    bool m_paused = false;        // the app is in the background
    bool m_minimised = false;     // why the window backend paused it
    bool m_focusPaused = false;
    bool m_adOnScreen = false;    // a full-screen ad covers the game
    bool m_notifiedPause = false; // what the components were last told
};

}  // namespace engine
