// The raycast-filter hook: a component that narrows which touches the graphic
// on its own object takes. The EventSystem asks every enabled component on a
// graphic's object that implements IRaycastFilter, after the rect, the masks
// and the graphic's own AcceptsHit agreed; one that answers false makes the
// point miss that graphic, so the touch goes on to whatever lies behind it.
// Filters on parents do not apply to their children.
#pragma once
#include "engine/core/Math.h"

namespace engine {

class Camera;

class IRaycastFilter {
public:
    virtual ~IRaycastFilter() = default;
    // screenPoint in pixels (origin top-left, y down). eventCamera is the
    // camera the canvas is seen through; nullptr for a screen-space canvas,
    // which every canvas here is.
    virtual bool IsRaycastLocationValid(Vec2 screenPoint, const Camera* eventCamera) const = 0;
};

}  // namespace engine
