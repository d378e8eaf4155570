// A box collider: `size` (full width and height) in the object's units,
// scaled by its lossy scale and turned with the object.
#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
    ENGINE_CLASS(BoxCollider2D, Collider2D)
public:
    Vec2 size{1, 1};

protected:
    b2Fixture* CreateFixture(b2Body& body, const Placement& p, b2FixtureDef& def) const override;
    Vec2 ShapeSize() const override { return size; }
};

}  // namespace engine
