// The engine's hold on one b2Body: the body and the pose of its object when
// the two were last made to agree. Owned by a Rigidbody2D, or by a collider
// that has no rigidbody (a static body of its own); built and destroyed by
// PhysicsWorld only.
#pragma once
#include "engine/core/Math.h"

class b2Body;

namespace engine {

struct PhysicsBody {
    b2Body* body = nullptr;
    // Object units: world position of the object's pivot and its world rotation.
    Vec2 syncedPosition;
    float syncedDegrees = 0;
    // Physics units per object unit (1, or 1/100 under a canvas).
    float unit = 1;
};

}  // namespace engine
