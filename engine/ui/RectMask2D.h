// Clips the drawing and the touches of everything below it to its rect's
// screen bounds (a scroll view's viewport). Masks nest by intersection.
#pragma once
#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Behaviour {
    ENGINE_CLASS(RectMask2D, Behaviour)
};

// The same clipping; showMaskGraphic false hides the graphic on the mask's own object.
class Mask : public RectMask2D {
    ENGINE_CLASS(Mask, RectMask2D)
public:
    bool showMaskGraphic = true;
};

}  // namespace engine
