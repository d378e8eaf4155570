// Makes the graphic on its object transparent to touches: the raycast filter
// answers false for every point, so pointer events reach whatever lies behind
// it (a tutorial hand over the button it points at, an overlay over the game).
// Children keep their own graphics' say.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/RaycastFilter.h"

class GraphicIgnoreRaycast : public engine::Behaviour, public engine::IRaycastFilter {
    ENGINE_CLASS(GraphicIgnoreRaycast, engine::Behaviour)
public:
    bool IsRaycastLocationValid(engine::Vec2 screenPoint, const engine::Camera* eventCamera) const override;
};
