// Pointer and key input, read once at the start of each frame.
//
// Backends and the automation driver queue raw events; BeginFrame applies at
// most one press or release per frame (a press and a release never collapse
// into the same frame), so every down and up is seen by the frame loop.
// Positions are in screen pixels, y down.
#pragma once
#include <deque>

#include "engine/core/Math.h"

namespace engine {

struct InputState {
    bool downThisFrame = false, upThisFrame = false, held = false, movedThisFrame = false;
    bool backThisFrame = false;
    Vec2 position, delta;
};

struct Input {
    enum class EventType { PointerDown, PointerMove, PointerUp, Back };
    struct Event {
        EventType type;
        Vec2 position;
    };

    static void Queue(EventType type, Vec2 screenPos = {});
    static void BeginFrame();
    static void Reset();

    static bool GetPointerDown() { return s.downThisFrame; }
    static bool GetPointer() { return s.held; }
    static bool GetPointerUp() { return s.upThisFrame; }
    static bool PointerMoved() { return s.movedThisFrame; }
    static Vec2 pointerPosition() { return s.position; }
    static Vec2 pointerDelta() { return s.delta; }
    static bool GetBackKeyDown() { return s.backThisFrame; }

    static inline bool multiTouchEnabled = true;
    static inline float dragThreshold = 10;  // pixels
    static inline Vec2 screenSize{540, 960};

    struct State : InputState {
        std::deque<Event> queue;
    };
    static inline State s;
};

}  // namespace engine
