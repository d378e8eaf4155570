/*
 * Keeps the process-wide application state in one struct that the static methods read and write.
 * The longest path is OpenURL: the link is checked for control characters and an accepted scheme,
 * recorded and logged, and then handed to a child process if links may be opened. The child's pid
 * stays in the state until a later spawn finds it finished or WaitForOpeners collects it.
 */
#include "engine/platform/Application.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {
struct AppState {
    bool quit = false;
    bool opensLinks = true;
    bool framesKeepTime = true;
    bool keepAwake = false;
    std::string lastUrl;
    std::vector<pid_t> openers;  // started and not reaped yet
};
AppState& State() {
    static AppState s;
    return s;
}

// The scheme of a link, lower-cased; empty when the text has none.
std::string SchemeOf(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme = url.substr(0, colon);
    for (char& ch : scheme) {
        // The character functions are undefined for negative values, which a plain char can hold
        // for non-ASCII bytes.
        auto u = static_cast<unsigned char>(ch);
        if (!std::isalnum(u) && ch != '+' && ch != '-' && ch != '.') return {};
        ch = static_cast<char>(std::tolower(u));
    }
    return scheme;
}

bool IsAllowedScheme(const std::string& scheme) {
    return scheme == "http" || scheme == "https" || scheme == "market" || scheme == "itms-apps";
}

// Collects openers that have exited, so none stays a zombie.
void ReapFinished() {
    auto& list = State().openers;
    std::erase_if(list, [](pid_t pid) {
        int status = 0;
        // With WNOHANG the result is 0 while the child still runs, so its pid is kept. A collected
        // child gives its pid and an error gives -1; both drop the entry.
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

void SpawnOpener(const std::string& url) {
    ReapFinished();
    std::string program = "xdg-open";
    std::string arg = url;
    // argv needs writable, null-terminated strings, so it points into the two local copies, which
    // outlive the spawn call.
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself, so the message is made from rc and not from
    // errno.
    if (rc != 0) {
        LogError("Open URL: could not start xdg-open (" + std::string(std::strerror(rc)) + ")");
        return;
    }
    State().openers.push_back(pid);
}
}  // namespace

void Application::Quit() { State().quit = true; }
bool Application::QuitRequested() { return State().quit; }

const std::string& Application::ExecutableFolder() {
    static const std::string folder = [] {
        char* base = SDL_GetBasePath();
        std::string path = base ? base : "";
        // SDL allocated the path, so SDL frees it once it has been copied; freeing null is
        // harmless.
        SDL_free(base);
        return path;
    }();
    return folder;
}

bool Application::OpenURL(const std::string& url) {
    // Control characters never belong in a link and would only confuse the opener.
    bool clean = std::none_of(url.begin(), url.end(), [](char ch) { return std::iscntrl(static_cast<unsigned char>(ch)); });
    if (!clean || !IsAllowedScheme(SchemeOf(url))) {
        LogWarning("Open URL refused (only http, https, market and itms-apps links are opened): " + url);
        return false;
    }
    AppState& s = State();
    // Recorded before the opener starts, so a failed start still leaves the link here and OpenURL
    // still returns true. A refused link does not reach this line and the previous one stays.
    s.lastUrl = url;
    Log("Open URL: " + url);
    if (s.opensLinks) SpawnOpener(url);
    return true;
}

const std::string& Application::LastOpenedUrl() { return State().lastUrl; }

void Application::WaitForOpeners() {
    for (pid_t pid : State().openers) {
        int status = 0;
        // Blocks until the child exits and retries only when a signal interrupts the wait; any
        // other error ends the loop, so a pid that can no longer be waited for does not hang it.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    State().openers.clear();
}

// The switches, the keep-awake flag and the list of running openers survive a reset.
void Application::Reset() {
    State().quit = false;
    State().lastUrl.clear();
}

void Application::SetKeepScreenAwake(bool on) {
    State().keepAwake = on;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}
bool Application::keepScreenAwake() { return State().keepAwake; }

void Application::SetMultiTouchEnabled(bool on) { Input::multiTouchEnabled = on; }
bool Application::multiTouchEnabled() { return Input::multiTouchEnabled; }

void Application::SetOpensLinks(bool on) { State().opensLinks = on; }
bool Application::opensLinks() { return State().opensLinks; }
void Application::SetFramesKeepTime(bool on) { State().framesKeepTime = on; }
bool Application::framesKeepTime() { return State().framesKeepTime; }

}  // namespace engine
