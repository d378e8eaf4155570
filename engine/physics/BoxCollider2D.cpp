/*
 * Turns the box's full size into half extents in physics units and attaches the resulting polygon
 * to the body PhysicsWorld passes in.
 */
#include "engine/physics/BoxCollider2D.h"

#include <box2d/box2d.h>

#include <cmath>

namespace engine {

ENGINE_REGISTER(BoxCollider2D)
void BoxCollider2D::Bind(ClassBuilder<BoxCollider2D>& b) { ENGINE_FIELD(b, size); }

b2Fixture* BoxCollider2D::CreateFixture(b2Body& body, const Placement& p, b2FixtureDef& def) const {
    float hx = std::fabs(size.x) * p.scale.x * 0.5f;
    float hy = std::fabs(size.y) * p.scale.y * 0.5f;
    // One thin side is enough to refuse: size {1, 0} gives hy 0.
    if (hx < MinExtent() || hy < MinExtent()) return nullptr;
    b2PolygonShape shape;
    shape.SetAsBox(hx, hy, {p.center.x, p.center.y}, p.radians);
    def.shape = &shape;
    return body.CreateFixture(&def);
}

}  // namespace engine
