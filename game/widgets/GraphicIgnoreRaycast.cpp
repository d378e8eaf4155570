/*
 * Refuses every raycast point without looking at the point or the camera, and keeps no state.
 */
#include "game/widgets/GraphicIgnoreRaycast.h"

ENGINE_REGISTER(GraphicIgnoreRaycast)
void GraphicIgnoreRaycast::Bind(engine::ClassBuilder<GraphicIgnoreRaycast>&) {}

bool GraphicIgnoreRaycast::IsRaycastLocationValid(engine::Vec2, const engine::Camera*) const { return false; }
