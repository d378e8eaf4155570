// The reference resolution the canvases and the world camera are laid out
// for, and how far a screen scales it: min(screenW / refW, screenH / refH)
// pixels per reference unit, so the whole reference fits on any screen and a
// wider screen shows more around it.
#pragma once
#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

inline constexpr Vec2 kReferenceResolution{720, 1280};

inline float ReferenceScaleFor(Vec2 screen, Vec2 reference = kReferenceResolution) {
    if (reference.x <= 0 || reference.y <= 0) return 1;
    float s = std::min(screen.x / reference.x, screen.y / reference.y);
    return s > 0 ? s : 1;
}

// A canvas point (origin at the screen's centre, y up) at `scale` pixels per
// unit → screen pixels (origin top-left, y down), and back.
inline Vec2 CanvasPointToScreen(Vec2 p, float scale, Vec2 screen) {
    return {screen.x * 0.5f + p.x * scale, screen.y * 0.5f - p.y * scale};
}
inline Vec2 ScreenToCanvasPoint(Vec2 p, float scale, Vec2 screen) {
    return {(p.x - screen.x * 0.5f) / scale, (screen.y * 0.5f - p.y) / scale};
}

}  // namespace engine
