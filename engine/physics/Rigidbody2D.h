// A Box2D body that moves its object.
//
// Units are those of the object's transform: world units for plain objects,
// canvas units for objects under a canvas (PhysicsWorld.h explains the
// conversion). Velocity is in units per second, forces in units of mass ×
// units per second².
//
// The body is built by PhysicsWorld at the first physics step (or query)
// after OnEnable and destroyed on OnDisable. Until then velocity, forces and
// Sleep() are kept and handed to the body when it is built; field changes
// (bodyType, drags, gravityScale, fixedRotation) reach the body at the next
// step. Colliders on this object and its children become its fixtures.
//
// Each step the world writes a dynamic or kinematic body's pose back to the
// transform; a transform moved by code since the last step teleports the body.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

class Rigidbody2D : public Behaviour {
    ENGINE_CLASS(Rigidbody2D, Behaviour)
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float gravityScale = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    bool fixedRotation = false;

    // Registered as the field `velocity` too.
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    // Where the body is (the object's world position once the step has written it back).
    Vec2 position() const;
    // Arrives at a world position by the end of the next step: a kinematic body
    // travels there (and pushes what it meets), other bodies are placed there.
    void MovePosition(Vec2 worldPosition);
    // Added for the next step only.
    void AddForce(Vec2 force);
    // A sleeping body stops (velocity zero) until woken by WakeUp, a velocity,
    // a force or a contact. Bodies also fall asleep by themselves after resting
    // about half a second. Registered read-only as `isSleeping`.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsBody m_body;
    // Kept while there is no body (object units).
    Vec2 m_velocity;
    Vec2 m_force;
    bool m_asleep = false;
    bool m_hasMove = false;
    Vec2 m_moveTarget;
    Vec2 m_velocityBeforeMove;  // physics units; restored after a kinematic move
    // The settings the body has, to see field changes.
    struct Applied {
        RigidbodyType2D bodyType;
        float gravityScale, linearDrag, angularDrag;
        bool fixedRotation;
    } m_applied{};
};

}  // namespace engine
