// The shared part of the 2D colliders: placement, trigger flag and layer.
//
// A collider becomes a fixture on the body of the nearest enabled Rigidbody2D
// on its object or a parent; without one it gets a static body of its own
// that follows the object when code moves it. Sizes are in the object's
// units and scale with its lossy scale; the fixture is rebuilt when the scale
// (or a shape field, the offset, isTrigger or the layer) changes. A collider
// whose scaled size is near zero (a picture popping in from scale 0) has no
// fixture until it grows. A child collider's place on its parent's body is
// taken when the fixture is built.
//
// Triggers and solid colliders both answer the overlap queries (Physics2D);
// trigger and collision callbacks are not sent.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsBody.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace engine {

class Rigidbody2D;

class Collider2D : public Behaviour {
    ENGINE_CLASS(Collider2D, Behaviour)
public:
    Vec2 offset;
    bool isTrigger = false;
    std::string layer = "Default";  // a PhysicsLayers name

    // The rigidbody whose body holds this collider; nullptr for a static collider or before it is built.
    Rigidbody2D* attachedRigidbody() const { return m_attached; }
    // Whether the collider is in the world now (enabled, built, not too small).
    bool HasFixture() const { return m_fixture != nullptr; }
    int layerMask() const { return m_layerMask; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Where the shape goes, in the body's frame and physics units.
    struct Placement {
        Vec2 center;
        float radians = 0;
        Vec2 scale;  // |lossy scale| × physics units per object unit
    };
    // Makes the shape and the fixture on the body; nullptr when the scaled shape is too small.
    virtual b2Fixture* CreateFixture(b2Body& body, const Placement& p, b2FixtureDef& def) const = 0;
    // The shape fields (radius, size), to see them change.
    virtual Vec2 ShapeSize() const = 0;
    // The smallest extent Box2D is given (physics units).
    static float MinExtent();

private:
    friend class PhysicsWorld;
    b2Fixture* m_fixture = nullptr;
    Rigidbody2D* m_attached = nullptr;
    PhysicsBody m_ownBody;  // the static body when there is no rigidbody
    bool m_dirty = true;
    int m_layerMask = 1;
    // What the fixture was built from.
    struct Built {
        Vec2 size, offset, scale;
        bool isTrigger = false;
        std::string layer;
    } m_built;
};

}  // namespace engine
