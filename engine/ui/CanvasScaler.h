// The reference resolution a canvas is scaled to fit (read by the Canvas on
// the same object).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/ReferenceScale.h"

namespace engine {

class CanvasScaler : public Behaviour {
    ENGINE_CLASS(CanvasScaler, Behaviour)
public:
    static constexpr Vec2 kDefaultReference = kReferenceResolution;
    Vec2 referenceResolution = kDefaultReference;
};

}  // namespace engine
