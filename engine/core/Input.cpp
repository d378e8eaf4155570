/*
 * Turns queued raw events into the pointer state of one frame. Queue only appends; BeginFrame
 * clears the previous frame's flags and delta, then applies events in order until a second press
 * or release would follow. The held flag and position carry over between frames, and nothing here
 * locks the shared state.
 */
#include "engine/core/Input.h"

namespace engine {

void Input::Queue(EventType type, Vec2 pos) { s.queue.push_back({type, pos}); }

void Input::Reset() { s = State{}; }

void Input::BeginFrame() {
    s.downThisFrame = s.upThisFrame = s.movedThisFrame = s.backThisFrame = false;
    s.delta = {};
    bool transition = false;
    while (!s.queue.empty()) {
        const Event& e = s.queue.front();
        // Leaves the event queued: down, move, up gives down and move this frame, up in the next.
        if ((e.type == EventType::PointerDown || e.type == EventType::PointerUp) && transition) break;
        switch (e.type) {
            case EventType::PointerDown:
                // Leaves only the switch, so a repeated press is still popped and does not count
                // as a transition.
                if (s.held) break;
                s.delta += e.position - s.position;
                s.movedThisFrame = s.movedThisFrame || e.position != s.position;
                s.position = e.position;
                s.held = true;
                s.downThisFrame = true;
                transition = true;
                break;
            case EventType::PointerUp:
                if (!s.held) break;
                s.delta += e.position - s.position;
                s.movedThisFrame = s.movedThisFrame || e.position != s.position;
                s.position = e.position;
                s.held = false;
                s.upThisFrame = true;
                transition = true;
                break;
            case EventType::PointerMove:
                if (e.position != s.position) {
                    s.delta += e.position - s.position;
                    s.position = e.position;
                    s.movedThisFrame = true;
                }
                break;
            case EventType::Back: s.backThisFrame = true; break;
        }
        // Popped last because e refers to the front element.
        s.queue.pop_front();
    }
}

}  // namespace engine
