// What the automation driver needs from the running game. The runtime
// implements it; tests can implement it over a bare Engine.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace engine {

class DriverHost {
public:
    virtual ~DriverHost() = default;
    // Advances the game by one frame of the fixed frame time (no-op after quit).
    virtual void StepFrame() = 0;
    virtual float FrameTime() const = 0;  // seconds per stepped frame (1/fps)
    virtual bool QuitRequested() const = 0;
    // Draws the current frame and writes it as PNG.
    virtual bool Screenshot(const std::string& path, std::string& error) = 0;
    // The object's bounds in screen pixels (x, y top-left, y down): UI objects
    // from their rectangle, world objects from their sprite through the main camera.
    // False when the object has neither.
    virtual bool ScreenRectOf(GameObject* go, Rect& screenRect) const = 0;
    // Half the larger side of the object itself in screen pixels, whatever its
    // rotation (a turned object's bounds are larger than the object); by
    // default taken from ScreenRectOf.
    virtual bool ScreenHalfSideOf(GameObject* go, float& halfSide) const {
        Rect r;
        if (!ScreenRectOf(go, r)) return false;
        halfSide = std::max(r.w, r.h) * 0.5f;
        return true;
    }
    // The active, interactable button whose scene click listener calls the named
    // operation (with that argument when arg is given), or nullptr.
    virtual GameObject* FindButtonFor(const std::string& method, const Value* arg) const = 0;
    // Canvas point (reference units, origin top-left, y down) to screen pixels.
    virtual Vec2 CanvasToScreen(Vec2 canvasPoint) const = 0;
    // Screen pixels back to canvas points (for printing).
    virtual Vec2 ScreenToCanvas(Vec2 screen) const = 0;
    // The object the last pointer press reached (nullptr: nothing took it).
    virtual GameObject* LastPressTarget() const = 0;
    // Application notifications: "pause", "resume", "focus off", "focus on", "quit".
    virtual void AppEvent(const std::string& what) = 0;
    virtual std::string LastOpenedUrl() const = 0;
    // Key-value store reads: false when the key is absent or stored with another type.
    virtual bool PrefInt(const std::string& key, int& out) const = 0;
    virtual bool PrefString(const std::string& key, std::string& out) const = 0;
    virtual bool HasPref(const std::string& key) const = 0;
    // The ad layer. AdCommand takes the words after "ads" (ScriptDriver.h);
    // false with the reason when it cannot be done. AdOnScreen names the
    // full-screen ad on screen ("interstitial", "rewarded") or "none".
    // AdCloseButton gives the close button's screen rect while it shows.
    virtual bool AdCommand(const std::vector<std::string>& /*words*/, std::string& error) {
        error = "this game has no ad layer";
        return false;
    }
    virtual std::string AdOnScreen() const { return "none"; }
    virtual bool AdCloseButton(Rect& /*screenRect*/) const { return false; }
};

}  // namespace engine
