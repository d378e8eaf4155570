// Application services: quitting, opening links, identity and device switches.
//
// A static class; the runtime reads QuitRequested() after every frame. Links
// are checked the same way in every mode, so headless runs record exactly what
// a windowed run would open; only a windowed run starts the system opener.
#pragma once
#include <string>

namespace engine {

class Application {
public:
    // Asks the runtime to close the game after the current frame.
    static void Quit();
    static bool QuitRequested();

    // Opens a web or store link. Only http, https, market and itms-apps links
    // are accepted: an accepted one becomes LastOpenedUrl() and writes the
    // "Open URL: <url>" log line; in window mode it is handed to `xdg-open` as
    // one argument (no shell). Anything else is logged and refused. Returns
    // whether the link was accepted.
    static bool OpenURL(const std::string& url);
    static const std::string& LastOpenedUrl();
    // Waits for the openers started so far to exit (tests, shutdown).
    static void WaitForOpeners();

    // Clears the quit request and the last link (the start of a run, tests).
    static void Reset();

    // The app identifier and version text: the game's, from the runtime's
    // GameIdentity (empty until a runtime starts).
    static inline std::string identifier;
    static inline std::string version;
    static inline std::string persistentDataPath;               // the data folder (--data-dir)
    // The folder of the running executable, with a trailing '/'; empty when
    // the system does not say.
    static const std::string& ExecutableFolder();

    // Keeps the display from sleeping; applied at once when a video subsystem
    // is up, recorded either way.
    static void SetKeepScreenAwake(bool on);
    static bool keepScreenAwake();

    // The engine's multi-touch switch (Input::multiTouchEnabled).
    static void SetMultiTouchEnabled(bool on);
    static bool multiTouchEnabled();

    // What the run's backend allows (the runtime sets both from it): whether
    // an accepted link is handed to the system opener (else only recorded),
    // and whether frames keep real time (headless frames do not: code that
    // waits for a worker then waits within the frame, so every run plays the same).
    static void SetOpensLinks(bool on);
    static bool opensLinks();
    static void SetFramesKeepTime(bool on);
    static bool framesKeepTime();
};

}  // namespace engine
