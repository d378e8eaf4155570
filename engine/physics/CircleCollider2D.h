// A circle collider: `radius` in the object's units, scaled by the larger
// of its lossy scale's axes.
#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
    ENGINE_CLASS(CircleCollider2D, Collider2D)
public:
    float radius = 0.5f;

protected:
    b2Fixture* CreateFixture(b2Body& body, const Placement& p, b2FixtureDef& def) const override;
    Vec2 ShapeSize() const override { return {radius, radius}; }
};

}  // namespace engine
