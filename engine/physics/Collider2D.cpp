/*
 * Exposes the shared collider fields and joins or leaves PhysicsWorld as the component is enabled
 * or disabled; fixtures are built later, when the world flushes.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_REGISTER(Collider2D)
void Collider2D::Bind(ClassBuilder<Collider2D>& b) {
    ENGINE_FIELD(b, offset);
    ENGINE_FIELD(b, isTrigger);
    ENGINE_FIELD(b, layer);
}

void Collider2D::OnEnable() { PhysicsWorld::Instance().Register(this); }
void Collider2D::OnDisable() { PhysicsWorld::Instance().Unregister(this); }

float Collider2D::MinExtent() { return 0.5f * b2_linearSlop; }

}  // namespace engine
