/*
 * Keeps a Box2D world in agreement with the scene's transforms, in both directions. Components
 * only register themselves; Flush later builds their bodies and fixtures, at the next step or
 * query. A step runs in a fixed order: flush, push moved objects onto bodies, carry out requested
 * moves, simulate, apply postponed removals, pull body poses back into transforms. Queries flush
 * and push first, then gather broad-phase candidates and test their shapes. Lengths are converted
 * per body by its unit, and raw pointers link components and Box2D objects, so removal has to
 * clear both sides.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Has to stay the inverse of Physics2D::kCanvasUnitsPerWorldUnit (100), which scales the query
// arguments separately.
constexpr float kUnitsPerCanvasUnit = 0.01f;

struct Pose {
    Vec2 position;
    float degrees = 0;
};

Pose PoseOf(const Transform& t) {
    Affine m = t.WorldMatrix();
    return {m.Apply({0, 0}), m.RotationDegrees()};
}

b2Vec2 ToB2(Vec2 v, float unit) { return {v.x * unit, v.y * unit}; }
Vec2 FromB2(const b2Vec2& v, float unit) { return {v.x / unit, v.y / unit}; }
Vec2 Abs(Vec2 v) { return {std::fabs(v.x), std::fabs(v.y)}; }

// A relative change of more than 0.1 %.
bool Differs(float a, float b) { return std::fabs(a - b) > 1e-3f * std::max(std::fabs(a), std::fabs(b)); }
// One axis is enough. The tolerance is relative, so growth from 0 counts at once (0.001 >
// 0.000001) while 0 against 0 does not.
bool Differs(Vec2 a, Vec2 b) { return Differs(a.x, b.x) || Differs(a.y, b.y); }

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

bool IsInside(const GameObject* go, const GameObject* ancestor) {
    for (; go; go = go->parent())
        if (go == ancestor) return true;
    return false;
}

bool DestroyRequested(const GameObject* go) {
    for (; go; go = go->parent())
        if (go->IsDestroyRequested()) return true;
    return false;
}

Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// A fixture waiting for removal can outlive its collider; the zero pointer makes Accepts pass it
// over.
void ForgetFixtures(b2Body* body) {
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->GetUserData().pointer = 0;
}

struct Collect : b2QueryCallback {
    std::vector<b2Fixture*>* out = nullptr;
    bool ReportFixture(b2Fixture* f) override {
        out->push_back(f);
        return true;
    }
};

}  // namespace

// ---- the system -------------------------------------------------------------------------

PhysicsWorld& PhysicsWorld::Instance() {
    static PhysicsWorld s;
    return s;
}

PhysicsWorld& PhysicsWorld::Install(Engine& engine) {
    PhysicsWorld& s = Instance();
    engine.RemoveSystem(&s);
    engine.AddSystem(&s);
    return s;
}

PhysicsWorld::PhysicsWorld() : m_world(std::make_unique<b2World>(b2Vec2(0, 0))) { m_candidates.reserve(32); }

PhysicsWorld::~PhysicsWorld() {
    // Components still registered (only at process exit) must not reach the world.
    for (Rigidbody2D* rb : m_rigidbodies) rb->m_body = {};
    for (Collider2D* c : m_colliders) {
        c->m_fixture = nullptr;
        c->m_attached = nullptr;
        c->m_ownBody = {};
    }
}

void PhysicsWorld::SetGravity(Vec2 g) {
    m_gravity = g;
    m_world->SetGravity(ToB2(g, 1));
}

int PhysicsWorld::BodyCount() const { return m_world->GetBodyCount(); }

float PhysicsWorld::UnitScaleOf(const GameObject* go) {
    for (; go; go = go->parent())
        if (dynamic_cast<const RectTransform*>(go->transform())) return kUnitsPerCanvasUnit;
    return 1;
}

void PhysicsWorld::OnSceneUnloading() {
    // A fresh world for the next scene. Survivors keep their velocity and
    // sleep state and are built again at the next step.
    for (Rigidbody2D* rb : m_rigidbodies) {
        if (b2Body* b = rb->m_body.body) {
            rb->m_velocity = FromB2(b->GetLinearVelocity(), rb->m_body.unit);
            rb->m_asleep = !b->IsAwake();
        }
        rb->m_body = {};
    }
    for (Collider2D* c : m_colliders) {
        c->m_fixture = nullptr;
        c->m_attached = nullptr;
        c->m_ownBody = {};
        c->m_dirty = true;
    }
    // These point into the old world, which frees its bodies and fixtures itself when replaced
    // below.
    m_deadBodies.clear();
    m_deadFixtures.clear();
    m_world = std::make_unique<b2World>(ToB2(m_gravity, 1));
}

// ---- registration -----------------------------------------------------------------------

void PhysicsWorld::Register(Rigidbody2D* rb) {
    if (std::find(m_rigidbodies.begin(), m_rigidbodies.end(), rb) == m_rigidbodies.end()) m_rigidbodies.push_back(rb);
}

void PhysicsWorld::Unregister(Rigidbody2D* rb) {
    auto it = std::find(m_rigidbodies.begin(), m_rigidbodies.end(), rb);
    if (it == m_rigidbodies.end()) return;
    m_rigidbodies.erase(it);
    b2Body* b = rb->m_body.body;
    if (!b) return;
    rb->m_velocity = FromB2(b->GetLinearVelocity(), rb->m_body.unit);
    rb->m_asleep = !b->IsAwake();
    // Its colliders go with the body and find another one at the next step.
    for (Collider2D* c : m_colliders) {
        if (c->m_attached != rb) continue;
        c->m_fixture = nullptr;
        c->m_attached = nullptr;
        c->m_dirty = true;
    }
    // Comes after the loop above, because destroying the body frees the fixtures those colliders
    // pointed to.
    DestroyBody(rb->m_body);
}

void PhysicsWorld::Register(Collider2D* c) {
    if (std::find(m_colliders.begin(), m_colliders.end(), c) == m_colliders.end()) m_colliders.push_back(c);
    c->m_dirty = true;
}

void PhysicsWorld::Unregister(Collider2D* c) {
    auto it = std::find(m_colliders.begin(), m_colliders.end(), c);
    if (it == m_colliders.end()) return;
    m_colliders.erase(it);
    DetachCollider(*c);
}

// ---- building ---------------------------------------------------------------------------

void PhysicsWorld::Flush() {
    // Bodies come before colliders: BuildCollider looks for live bodies, and BuildBody marks
    // colliders dirty for the second loop.
    for (Rigidbody2D* rb : m_rigidbodies) {
        if (!rb->m_body.body) BuildBody(*rb);
        ApplySettings(*rb);
    }
    for (Collider2D* c : m_colliders)
        if (NeedsRebuild(*c)) BuildCollider(*c);
}

void PhysicsWorld::BuildBody(Rigidbody2D& rb) {
    GameObject* go = rb.gameObject();
    float unit = UnitScaleOf(go);
    Pose pose = PoseOf(*rb.transform());
    b2BodyDef def;
    def.type = ToB2(rb.bodyType);
    def.position = ToB2(pose.position, unit);
    def.angle = pose.degrees * kDeg2Rad;
    // Box2D zeroes velocity when a body falls asleep, so one created asleep starts without any.
    def.linearVelocity = rb.m_asleep ? b2Vec2(0, 0) : ToB2(rb.m_velocity, unit);
    def.linearDamping = rb.linearDrag;
    def.angularDamping = rb.angularDrag;
    def.gravityScale = rb.gravityScale;
    def.fixedRotation = rb.fixedRotation;
    def.awake = !rb.m_asleep;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    b2Body* body = m_world->CreateBody(&def);
    // The pose is kept as read, before unit conversion, so the next PushTransforms compares equal
    // and leaves the body alone.
    rb.m_body = {body, pose.position, pose.degrees, unit};
    rb.m_applied = {rb.bodyType, rb.gravityScale, rb.linearDrag, rb.angularDrag, rb.fixedRotation};
    // Applied once and cleared, so a rebuild does not repeat it; a non-zero force also wakes the
    // body.
    if (rb.m_force.x != 0 || rb.m_force.y != 0) body->ApplyForceToCenter(ToB2(rb.m_force, unit), true);
    rb.m_force = {};
    // Colliders on this object or below move onto the new body.
    for (Collider2D* c : m_colliders)
        if (c->m_attached != &rb && IsInside(c->gameObject(), go)) c->m_dirty = true;
}

// Compares the public fields with the values last handed to Box2D, so game code can assign them
// directly and the change arrives at the next flush. The body has to exist, which Flush sees to.
void PhysicsWorld::ApplySettings(Rigidbody2D& rb) {
    b2Body* b = rb.m_body.body;
    auto& a = rb.m_applied;
    if (a.bodyType != rb.bodyType) b->SetType(ToB2(rb.bodyType));
    if (a.gravityScale != rb.gravityScale) b->SetGravityScale(rb.gravityScale);
    if (a.linearDrag != rb.linearDrag) b->SetLinearDamping(rb.linearDrag);
    if (a.angularDrag != rb.angularDrag) b->SetAngularDamping(rb.angularDrag);
    if (a.fixedRotation != rb.fixedRotation) b->SetFixedRotation(rb.fixedRotation);
    a = {rb.bodyType, rb.gravityScale, rb.linearDrag, rb.angularDrag, rb.fixedRotation};
}

// Shape fields are compared exactly, but scale comes out of a matrix and gets a tolerance, so that
// rounding on a turning object does not rebuild its fixture.
bool PhysicsWorld::NeedsRebuild(const Collider2D& c) const {
    if (c.m_dirty) return true;
    const auto& b = c.m_built;
    if (c.ShapeSize() != b.size || c.offset != b.offset || c.isTrigger != b.isTrigger || c.layer != b.layer) return true;
    return Differs(Abs(c.transform()->WorldMatrix().Scale()), b.scale);
}

void PhysicsWorld::BuildCollider(Collider2D& c) {
    DetachCollider(c);
    // Cleared even if no fixture results: a shape that is too small waits for a changed field or
    // scale instead of being tried at each flush.
    c.m_dirty = false;
    GameObject* go = c.gameObject();
    Rigidbody2D* rb = nullptr;
    // Climbs from the object itself to the nearest rigidbody that has a body; one without is
    // passed over.
    for (GameObject* g = go; g && !rb; g = g->parent())
        if (auto* r = g->GetComponent<Rigidbody2D>(); r && r->m_body.body) rb = r;

    Affine m = c.transform()->WorldMatrix();
    Vec2 scale = Abs(m.Scale());
    float unit = UnitScaleOf(go);
    Pose frame;
    b2Body* body = nullptr;
    if (rb) {
        frame = PoseOf(*rb->transform());
        body = rb->m_body.body;
    } else {
        frame = PoseOf(*c.transform());
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(frame.position, unit);
        def.angle = frame.degrees * kDeg2Rad;
        body = m_world->CreateBody(&def);
        c.m_ownBody = {body, frame.position, frame.degrees, unit};
    }
    // The shape's centre and turn in the body's frame.
    Vec2 d = m.Apply(c.offset) - frame.position;
    float rad = frame.degrees * kDeg2Rad, cs = std::cos(rad), sn = std::sin(rad);
    Collider2D::Placement p;
    // Turns the offset back by the body's angle. With the body at 90 degrees, cs is 0 and sn is 1,
    // so d = {0, 2} becomes {2, 0}; under a canvas the unit then makes it {0.02, 0}.
    p.center = Vec2{cs * d.x + sn * d.y, -sn * d.x + cs * d.y} * unit;
    p.radians = (m.RotationDegrees() - frame.degrees) * kDeg2Rad;
    p.scale = scale * unit;

    int layer = PhysicsLayers::NameToLayer(c.layer);
    // With no layer left the collider falls back to bit 0, Default, whereas MaskOf gives such a
    // name no bit.
    c.m_layerMask = static_cast<int>(1u << (layer < 0 ? 0 : layer));
    b2FixtureDef def;
    def.density = 1;
    def.friction = 0.4f;
    def.isSensor = c.isTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.m_fixture = c.CreateFixture(*body, p, def);
    c.m_attached = rb;
    c.m_built = {c.ShapeSize(), c.offset, scale, c.isTrigger, c.layer};
}

void PhysicsWorld::DetachCollider(Collider2D& c) {
    if (c.m_ownBody.body)
        DestroyBody(c.m_ownBody);  // takes the fixture with it
    else if (c.m_fixture && c.m_attached && c.m_attached->m_body.body)
        DestroyFixture(c.m_attached->m_body.body, c.m_fixture);
    c.m_fixture = nullptr;
    c.m_attached = nullptr;
}

void PhysicsWorld::DestroyBody(PhysicsBody& pb) {
    if (!pb.body) return;
    // Box2D does not allow removal while it steps, so the body is parked until
    // ApplyDeferredRemovals.
    if (m_world->IsLocked()) {
        ForgetFixtures(pb.body);
        m_deadBodies.push_back(pb.body);
    } else {
        m_world->DestroyBody(pb.body);
    }
    // Cleared in both cases, so the owner counts as having no body and can be built again while
    // the old one waits.
    pb.body = nullptr;
}

void PhysicsWorld::DestroyFixture(b2Body* body, b2Fixture* f) {
    if (m_world->IsLocked()) {
        f->GetUserData().pointer = 0;
        // The body is kept alongside because it performs the removal and may itself be waiting in
        // m_deadBodies.
        m_deadFixtures.emplace_back(body, f);
    } else {
        body->DestroyFixture(f);
    }
}

// Fixtures go first, while their bodies are alive. One whose body is also waiting is skipped,
// because destroying the body frees it.
void PhysicsWorld::ApplyDeferredRemovals() {
    for (auto& [body, f] : m_deadFixtures)
        if (std::find(m_deadBodies.begin(), m_deadBodies.end(), body) == m_deadBodies.end()) body->DestroyFixture(f);
    for (b2Body* b : m_deadBodies) m_world->DestroyBody(b);
    m_deadFixtures.clear();
    m_deadBodies.clear();
}

// ---- the step ---------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    // During a step nothing can be built or moved, so a query then works on the bodies as they
    // stand.
    if (m_world->IsLocked()) return;
    Flush();
    PushTransforms();
}

void PhysicsWorld::PushTransforms() {
    auto push = [](PhysicsBody& pb, const Transform& t) {
        Pose p = PoseOf(t);
        // Exact equality works because the synced pose was itself read with PoseOf; a difference
        // means the object has moved since.
        if (p.position == pb.syncedPosition && p.degrees == pb.syncedDegrees) return;
        pb.body->SetTransform(ToB2(p.position, pb.unit), p.degrees * kDeg2Rad);
        pb.syncedPosition = p.position;
        pb.syncedDegrees = p.degrees;
    };
    for (Rigidbody2D* rb : m_rigidbodies)
        if (rb->m_body.body) push(rb->m_body, *rb->transform());
    for (Collider2D* c : m_colliders)
        if (c->m_ownBody.body) push(c->m_ownBody, *c->transform());
}

void PhysicsWorld::PullTransforms() {
    for (Rigidbody2D* rb : m_rigidbodies) {
        PhysicsBody& pb = rb->m_body;
        b2Body* b = pb.body;
        if (!b || b->GetType() == b2_staticBody || !b->IsAwake()) continue;
        Transform& t = *rb->transform();
        Vec2 pos = FromB2(b->GetPosition(), pb.unit);
        float degrees = b->GetAngle() * kRad2Deg;
        if (pos != pb.syncedPosition) t.SetPosition({pos.x, pos.y, t.localPosition.z});
        // Box2D's angle keeps counting past a full turn: 370 against a synced 10 leaves a
        // remainder of 0, so nothing is written.
        if (std::fabs(std::remainder(degrees - pb.syncedDegrees, 360.0f)) > 1e-4f) t.SetRotationZ(degrees);
        // Read back rather than reusing pos: passing through parent matrices can change the last
        // digits, and PushTransforms would take that for a move by code.
        Pose now = PoseOf(t);
        pb.syncedPosition = now.position;
        pb.syncedDegrees = now.degrees;
    }
}

void PhysicsWorld::PhysicsStep(float dt) {
    if (dt <= 0 || m_world->IsLocked()) return;
    Flush();
    PushTransforms();
    for (Rigidbody2D* rb : m_rigidbodies) {
        b2Body* b = rb->m_body.body;
        if (!rb->m_hasMove || !b) continue;
        b2Vec2 target = ToB2(rb->m_moveTarget, rb->m_body.unit);
        if (b->GetType() == b2_kinematicBody) {
            // Travels there during the step; its own velocity comes back afterwards.
            const b2Vec2& v = b->GetLinearVelocity();
            // v refers to the body's own velocity, so it has to be copied before the next line
            // overwrites it.
            rb->m_velocityBeforeMove = {v.x, v.y};
            // A target 0.5 away with dt 0.02 gives a speed of 25, which covers the distance in
            // this step.
            b->SetLinearVelocity((1.0f / dt) * (target - b->GetPosition()));
        } else {
            b->SetTransform(target, b->GetAngle());
            // Cleared now so that the loop after the step does not overwrite this body's velocity.
            rb->m_hasMove = false;
        }
    }
    m_world->Step(dt, kVelocityIterations, kPositionIterations);
    for (Rigidbody2D* rb : m_rigidbodies) {
        if (!rb->m_hasMove) continue;
        rb->m_hasMove = false;
        if (b2Body* b = rb->m_body.body) b->SetLinearVelocity({rb->m_velocityBeforeMove.x, rb->m_velocityBeforeMove.y});
    }
    ApplyDeferredRemovals();
    PullTransforms();
}

// ---- queries ----------------------------------------------------------------------------

void PhysicsWorld::CollectCandidates(Vec2 lo, Vec2 hi) {
    // Broad-phase boxes are larger than the shapes, so callers still test each candidate. The
    // pointers hold only until fixtures change, hence a fresh search per query.
    m_candidates.clear();
    Collect cb;
    cb.out = &m_candidates;
    b2AABB box;
    box.lowerBound.Set(lo.x, lo.y);
    box.upperBound.Set(hi.x, hi.y);
    m_world->QueryAABB(&cb, box);
}

bool PhysicsWorld::Accepts(const b2Fixture* f, int layerMask) const {
    Collider2D* c = ColliderOf(f);
    // Skips forgotten fixtures, other layers, and objects that are still in the world but due for
    // destruction, themselves or through a parent.
    return c && (c->m_layerMask & layerMask) != 0 && !DestroyRequested(c->gameObject());
}

int PhysicsWorld::OverlapCircle(Vec2 center, float radius, int layerMask, std::vector<Collider2D*>* all,
                                Collider2D** first) {
    if (all) all->clear();
    if (first) *first = nullptr;
    SyncTransforms();
    radius = std::max(radius, 0.0f);
    CollectCandidates(center - Vec2{radius, radius}, center + Vec2{radius, radius});
    b2CircleShape circle;
    circle.m_radius = radius;
    circle.m_p.Set(center.x, center.y);
    b2Transform identity;
    identity.SetIdentity();
    int count = 0;
    for (b2Fixture* f : m_candidates) {
        if (!Accepts(f, layerMask)) continue;
        // b2TestOverlap includes the thin skin Box2D keeps round polygons, so a zero radius uses
        // TestPoint and agrees with OverlapPoint. The circle is already in world coordinates,
        // hence the identity transform.
        bool hit = radius > 0 ? b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform())
                              : f->TestPoint({center.x, center.y});
        if (!hit) continue;
        ++count;
        if (all) all->push_back(ColliderOf(f));
        if (first) {
            *first = ColliderOf(f);
            return count;
        }
    }
    return count;
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, int layerMask) {
    SyncTransforms();
    CollectCandidates(point, point);
    for (b2Fixture* f : m_candidates)
        if (Accepts(f, layerMask) && f->TestPoint({point.x, point.y})) return ColliderOf(f);
    return nullptr;
}

}  // namespace engine
