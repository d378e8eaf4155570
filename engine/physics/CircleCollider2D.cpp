/*
 * Attaches a circle to the body PhysicsWorld passes in, sized by one scale factor because a Box2D
 * circle cannot be an ellipse.
 */
#include "engine/physics/CircleCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace engine {

ENGINE_REGISTER(CircleCollider2D)
void CircleCollider2D::Bind(ClassBuilder<CircleCollider2D>& b) { ENGINE_FIELD(b, radius); }

b2Fixture* CircleCollider2D::CreateFixture(b2Body& body, const Placement& p, b2FixtureDef& def) const {
    // Radius 0.5 at scale {2, 3} gives 1.5.
    float r = radius * std::max(p.scale.x, p.scale.y);
    if (r < MinExtent()) return nullptr;
    b2CircleShape shape;
    shape.m_radius = r;
    shape.m_p.Set(p.center.x, p.center.y);
    def.shape = &shape;
    return body.CreateFixture(&def);
}

}  // namespace engine
