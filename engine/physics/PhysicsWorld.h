// The 2D physics of the loaded scene, on one Box2D world.
//
// Contents:
//   units          how object positions and sizes map to the Box2D world
//   PhysicsWorld   the engine system: registration, the step, the transform sync, queries
//
// Units. The Box2D world is in world units. Plain objects' positions and
// sizes are world units already; objects under a canvas (a RectTransform on
// the object or any parent) are in canvas units, which enter the Box2D world
// divided by 100 (the camera's 100 canvas units per world unit). Everything
// a component exposes stays in its own object's units, so a UI picture's
// collider is sized in canvas units like its RectTransform. The conversion
// keeps bodies at the sizes Box2D is tuned for (it moves a body at most 2
// units a step, and its tolerances are about 0.005 units).
//
// One frame's part, PhysicsStep (after each fixed step's FixedUpdate):
//   build the bodies and fixtures of components enabled since the last step,
//   rebuild fixtures whose shape or scale changed, apply changed body settings
//   → teleport bodies whose objects code moved → apply MovePosition
//   → b2World::Step → write dynamic and kinematic bodies' poses to their transforms.
// Nothing is created or destroyed inside b2World::Step: creation waits for the
// next step (or query), and a removal asked for while the world is locked
// waits until the step ends. No contact callbacks are installed.
//
// One instance for the process (like AnimationSystem). The runtime calls
// Install(engine); tests call it on their engine. The Box2D world is thrown
// away when a scene unloads and a fresh one made; bodies of components that
// survive the load (DontDestroyOnLoad) are built again in it.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

class b2World;
class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;
class Collider2D;
struct PhysicsBody;

class PhysicsWorld : public EngineSystem {
public:
    static PhysicsWorld& Instance();
    // Adds the system to the engine's frame (again on the same engine: no change).
    static PhysicsWorld& Install(Engine& engine);
    ~PhysicsWorld() override;

    // Gravity in world units per second²; (0, 0) by default. Kept across scene loads.
    void SetGravity(Vec2 g);
    Vec2 gravity() const { return m_gravity; }

    void PhysicsStep(float dt) override;
    void OnSceneUnloading() override;

    // Builds what is pending and teleports bodies whose objects moved; queries call it first.
    void SyncTransforms();
    int BodyCount() const;
    b2World& world() { return *m_world; }

    // Physics units per object unit for an object (1, or 1/100 under a canvas).
    static float UnitScaleOf(const GameObject* go);

    // Components call these from OnEnable / OnDisable.
    void Register(Rigidbody2D* rb);
    void Unregister(Rigidbody2D* rb);
    void Register(Collider2D* c);
    void Unregister(Collider2D* c);

    // Colliders matching the layer mask whose shape overlaps a circle (world
    // units). Fills `all` (cleared first) when given; returns the count, or
    // stops at the first hit when `first` is given. Objects already asked to
    // be destroyed are skipped.
    int OverlapCircle(Vec2 center, float radius, int layerMask, std::vector<Collider2D*>* all, Collider2D** first);
    Collider2D* OverlapPoint(Vec2 point, int layerMask);

private:
    PhysicsWorld();
    void Flush();
    void BuildBody(Rigidbody2D& rb);
    void ApplySettings(Rigidbody2D& rb);
    bool NeedsRebuild(const Collider2D& c) const;
    void BuildCollider(Collider2D& c);
    void DetachCollider(Collider2D& c);
    void PushTransforms();
    void PullTransforms();
    void DestroyBody(PhysicsBody& pb);
    void DestroyFixture(b2Body* body, b2Fixture* f);
    void ApplyDeferredRemovals();
    void CollectCandidates(Vec2 lo, Vec2 hi);
    bool Accepts(const b2Fixture* f, int layerMask) const;

    std::unique_ptr<b2World> m_world;
    Vec2 m_gravity;
    std::vector<Rigidbody2D*> m_rigidbodies;
    std::vector<Collider2D*> m_colliders;
    // Removals asked for while the world was locked.
    std::vector<b2Body*> m_deadBodies;
    std::vector<std::pair<b2Body*, b2Fixture*>> m_deadFixtures;
    std::vector<b2Fixture*> m_candidates;  // query scratch
};

}  // namespace engine
