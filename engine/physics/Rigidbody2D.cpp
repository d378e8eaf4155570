/*
 * Forwards each call to the Box2D body while there is one, and otherwise works on values kept in
 * the component, so callers need not know whether the body is built yet. Values are multiplied by
 * m_body.unit going into the body and divided by it coming out.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_REGISTER(Rigidbody2D)
void Rigidbody2D::Bind(ClassBuilder<Rigidbody2D>& b) {
    ENGINE_FIELD(b, bodyType);
    ENGINE_FIELD(b, gravityScale);
    ENGINE_FIELD(b, linearDrag);
    ENGINE_FIELD(b, angularDrag);
    ENGINE_FIELD(b, fixedRotation);
    ENGINE_METHOD(b, Sleep);
    ENGINE_METHOD(b, WakeUp);

    // Read and written through the body, which holds the live values.
    b.Property("velocity", &Rigidbody2D::velocity, &Rigidbody2D::SetVelocity);
    b.Property("isSleeping", &Rigidbody2D::IsSleeping, nullptr, "isSleeping is read-only (call Sleep or WakeUp)");
}

void Rigidbody2D::OnEnable() { PhysicsWorld::Instance().Register(this); }
void Rigidbody2D::OnDisable() { PhysicsWorld::Instance().Unregister(this); }

Vec2 Rigidbody2D::velocity() const {
    if (!m_body.body) return m_velocity;
    const b2Vec2& v = m_body.body->GetLinearVelocity();
    // With a unit of 1/100, a velocity set as 300 is held by the body as 3 and read back here as
    // 300.
    return Vec2{v.x, v.y} / m_body.unit;
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    m_velocity = v;
    if (m_body.body)
        m_body.body->SetLinearVelocity({v.x * m_body.unit, v.y * m_body.unit});  // wakes it unless zero
    else if (v.x != 0 || v.y != 0)
        m_asleep = false;
}

Vec2 Rigidbody2D::position() const {
    if (!m_body.body) return transform()->position().XY();
    const b2Vec2& p = m_body.body->GetPosition();
    return Vec2{p.x, p.y} / m_body.unit;
}

// Only records the request, in object units; a second call before the step replaces the first
// target.
void Rigidbody2D::MovePosition(Vec2 worldPosition) {
    m_hasMove = true;
    m_moveTarget = worldPosition;
}

void Rigidbody2D::AddForce(Vec2 force) {
    if (m_body.body)
        m_body.body->ApplyForceToCenter({force.x * m_body.unit, force.y * m_body.unit}, true);
    else
        m_force += force;
}

void Rigidbody2D::Sleep() {
    m_asleep = true;
    // Cleared so that a body built later does not start with motion asked for before the sleep. A
    // pending MovePosition is left alone.
    m_velocity = {};
    m_force = {};
    if (m_body.body) m_body.body->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    m_asleep = false;
    if (m_body.body) m_body.body->SetAwake(true);
}

bool Rigidbody2D::IsSleeping() const { return m_body.body ? !m_body.body->IsAwake() : m_asleep; }

}  // namespace engine
