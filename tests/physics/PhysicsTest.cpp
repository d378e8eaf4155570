// The 2D physics stepped frame by frame: one frame of 0.02 s is exactly one physics step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/engine/EngineFixture.h"

namespace {

using namespace engine;

// Steps a PhysicsWorld installed in a test engine and compares object positions, velocities and
// query results with hand-worked values. Each test loads a scene from a builder lambda that
// creates objects, colliders and rigidbodies and keeps raw pointers to them, then advances frames
// with Steps or queries through Physics2D. Data flows both ways: bodies move their objects, and
// changes made in code to transforms, collider fields or active state must reach the bodies. Some
// checks deliberately query without stepping, to show that a query picks up pending changes
// itself.
constexpr float kStep = 0.02f;

class PhysicsTest : public ::testing::Test {
protected:
    // Must stay above physics, whose initializer uses w.engine.
    enginetest::CodeScenes w;
    PhysicsWorld& physics = PhysicsWorld::Install(w.engine);

    // Loads scene `name` built by `build`; later loads reuse the name's builder.
    void Load(const std::string& name, std::function<void(Scene&)> build) {
        w.scenes[name] = std::move(build);
        // A failed ASSERT here leaves only Load, not the calling test, which would go on with its
        // pointers still null.
        ASSERT_TRUE(w.engine.LoadSceneNow(name));
    }
    void Steps(int n) { w.Frames(n, kStep); }

    static GameObject* Root(Scene& s, const std::string& name, Vec2 pos = {}, bool rect = false) {
        // The scene owns the object; the returned pointer is a borrowed one that dangles once the
        // object is destroyed.
        s.roots.push_back(std::make_unique<GameObject>(name, rect));
        GameObject* go = s.roots.back().get();
        go->transform()->localPosition = pos;
        return go;
    }
    // A canvas root: its children are in canvas units.
    static GameObject* Canvas(Scene& s) {
        GameObject* go = Root(s, "Canvas", {}, true);
        // The cast relies on the rect argument of true above, which gives the object a
        // RectTransform.
        static_cast<RectTransform*>(go->transform())->isCanvasRoot = true;
        return go;
    }
    static GameObject* Child(GameObject* parent, const std::string& name, Vec2 pos, bool rect = false) {
        GameObject* go = parent->AdoptChild(std::make_unique<GameObject>(name, rect));
        // A RectTransform is placed by its anchored position, a plain transform by its local one,
        // so callers pass pos the same way for both.
        if (auto* rt = dynamic_cast<RectTransform*>(go->transform()))
            rt->anchoredPosition = pos;
        else
            go->transform()->localPosition = pos;
        return go;
    }
    static CircleCollider2D* Circle(GameObject* go, float radius, const std::string& layer = "Default") {
        auto* c = go->AddComponent<CircleCollider2D>();
        c->radius = radius;
        c->layer = layer;
        return c;
    }
    static Vec2 Pos(GameObject* go) { return go->transform()->position().XY(); }
};

::testing::AssertionResult Near(Vec2 a, Vec2 b, float eps) {
    // The tolerance applies to each axis separately. A NaN coordinate fails, since comparisons
    // with it are false.
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") is not within " << eps << " of (" << b.x
                                         << ", " << b.y << ")";
}

// ---- motion -----------------------------------------------------------------------------

TEST_F(PhysicsTest, DynamicBodyMovesByVelocityTimesTimeInItsObjectsUnits) {
    // Canvas units enter Box2D divided by 100: at 300 canvas units a second a
    // body travels 6 of them a step, beyond what Box2D would move a body of that size.
    struct Case {
        bool underCanvas;
        Vec2 start, velocity;
    };
    for (const Case& k : {Case{false, {1, 2}, {2, -1}}, Case{true, {10, 20}, {300, -150}}}) {
        SCOPED_TRACE(k.underCanvas ? "canvas" : "world");
        GameObject* go = nullptr;
        Rigidbody2D* rb = nullptr;
        Load(k.underCanvas ? "Canvas" : "World", [&](Scene& s) {
            go = k.underCanvas ? Child(Canvas(s), "Body", k.start, true) : Root(s, "Body", k.start);
            // 50 canvas units are 0.5 world units, so both cases simulate a circle of the same
            // size.
            Circle(go, k.underCanvas ? 50.0f : 0.5f);
            rb = go->AddComponent<Rigidbody2D>();
            rb->SetVelocity(k.velocity);  // before the body exists
        });
        Steps(50);
        // 50 steps of 0.02 s make one second, so the distance equals the velocity. The tolerance
        // grows with speed: about 0.002 for the world case and 0.34 for the canvas case.
        EXPECT_TRUE(Near(Pos(go), k.start + k.velocity * 1.0f, 1e-3f * k.velocity.Length()));
        EXPECT_TRUE(Near(rb->velocity(), k.velocity, 1e-4f));
        // The registered field reads the body and sets it.
        const FieldInfo* f = Rigidbody2D::StaticClass().FindField("velocity");
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(Near(f->get(rb).v.XY(), k.velocity, 1e-4f));
        std::string why;
        // Setting through the field must stop the live body, not just change a stored value; the
        // ten steps below would reveal any drift.
        ASSERT_TRUE(f->set(rb, Value(Vec2{0, 0}), why)) << why;
        Vec2 stopped = Pos(go);
        Steps(10);
        EXPECT_TRUE(Near(Pos(go), stopped, 1e-4f));
    }
}

TEST_F(PhysicsTest, CodeMovedObjectsMoveTheirBodies) {
    GameObject *kin = nullptr, *dyn = nullptr, *wall = nullptr;
    Rigidbody2D *kinRb = nullptr, *dynRb = nullptr;
    Load("S", [&](Scene& s) {
        kin = Root(s, "Kinematic");
        Circle(kin, 0.5f, "Kin");
        kinRb = kin->AddComponent<Rigidbody2D>();
        kinRb->bodyType = RigidbodyType2D::Kinematic;
        dyn = Root(s, "Dynamic", {0, 10});
        Circle(dyn, 0.5f, "Dyn");
        dynRb = dyn->AddComponent<Rigidbody2D>();
        dynRb->SetVelocity({1, 0});
        wall = Root(s, "Wall", {0, -10});  // a collider without a rigidbody: a static body
        Circle(wall, 0.5f, "Wall");
    });
    // Gives the bodies a frame to exist, so the moves below act on live bodies rather than on
    // their starting positions.
    Steps(1);
    const int kinMask = Physics2D::GetMask({"Kin"}), dynMask = Physics2D::GetMask({"Dyn"});

    kin->transform()->localPosition = {5, 0, 0};
    Steps(1);
    EXPECT_TRUE(Near(kinRb->position(), Vec2(5, 0), 1e-5f));
    EXPECT_NE(Physics2D::OverlapPoint({5, 0}, kinMask), nullptr);
    // The old place must be empty too: the body was moved, not duplicated.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, kinMask), nullptr);

    // A teleported dynamic body keeps its velocity.
    dyn->transform()->localPosition = {20, 10, 0};
    Steps(1);
    // The teleport to x = 20 is followed by one step at 1 unit per second: 20 + 0.02.
    EXPECT_TRUE(Near(Pos(dyn), Vec2(20.02f, 10), 1e-4f));
    EXPECT_TRUE(Near(dynRb->velocity(), Vec2(1, 0), 1e-5f));

    // A kinematic MovePosition arrives within one step and leaves the body's own velocity alone.
    kinRb->MovePosition({6, 1});
    Steps(1);
    EXPECT_TRUE(Near(Pos(kin), Vec2(6, 1), 1e-4f));
    EXPECT_TRUE(Near(kinRb->velocity(), Vec2(0, 0), 1e-6f));
    // Further steps show that the motion used to arrive does not carry the body past its target.
    Steps(5);
    EXPECT_TRUE(Near(Pos(kin), Vec2(6, 1), 1e-4f));

    // Static colliders follow their objects too; a query sees the move at once.
    wall->transform()->localPosition = {-3, -10, 0};
    EXPECT_NE(Physics2D::OverlapPoint({-3, -10}, Physics2D::GetMask({"Wall"})), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0, -10}, Physics2D::GetMask({"Wall"})), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 10}, dynMask), nullptr);
}

TEST_F(PhysicsTest, ChildCollidersRideTheParentsBodyUntilItGoes) {
    GameObject *parent = nullptr, *child = nullptr;
    Rigidbody2D* rb = nullptr;
    CircleCollider2D* c = nullptr;
    Load("S", [&](Scene& s) {
        parent = Root(s, "Parent");
        parent->transform()->localEulerAngles.z = 90;
        rb = parent->AddComponent<Rigidbody2D>();
        rb->SetVelocity({1, 0});
        child = Child(parent, "Child", {2, 0});  // at (0, 2) in the world: the parent is turned
        c = Circle(child, 0.25f);
    });
    Steps(50);
    EXPECT_EQ(c->attachedRigidbody(), rb);
    // The child's collider belongs to the parent's body and gets none of its own.
    EXPECT_EQ(physics.BodyCount(), 1);
    // One second at 1 unit per second carries the child from (0, 2) to (1, 2).
    EXPECT_TRUE(Near(Pos(child), Vec2(1, 2), 1e-3f));
    EXPECT_EQ(Physics2D::OverlapPoint({1, 2}), c);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 2}), nullptr);

    // Without the rigidbody the collider stays where it is, as a static body of its own.
    Destroy(rb);
    Steps(1);  // the body moves once more, then goes at the end of the frame
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({1.02f, 2}), c);
    // Still one, but a different one: the parent's body is gone and the collider now has a static
    // body.
    EXPECT_EQ(physics.BodyCount(), 1);
    // A body that had kept the old velocity would drift another 0.2 units here.
    Steps(10);
    EXPECT_TRUE(Near(Pos(child), Vec2(1.02f, 2), 1e-3f));
    EXPECT_EQ(Physics2D::OverlapPoint({1.02f, 2}), c);
}

TEST_F(PhysicsTest, SleepStopsABodyUntilWoken) {
    GameObject *go = nullptr, *early = nullptr;
    Rigidbody2D *rb = nullptr, *earlyRb = nullptr;
    Load("S", [&](Scene& s) {
        go = Root(s, "Body");
        Circle(go, 0.5f);
        rb = go->AddComponent<Rigidbody2D>();
        rb->SetVelocity({1, 0});
        early = Root(s, "Early", {0, 5});
        Circle(early, 0.5f);
        earlyRb = early->AddComponent<Rigidbody2D>();
        earlyRb->Sleep();  // before the body is built
    });
    Steps(1);
    // One step is far too short for Box2D to put a resting body to sleep by itself, so this sleep
    // comes from the early request, which had to be remembered until the body was built.
    EXPECT_TRUE(earlyRb->IsSleeping());
    EXPECT_FALSE(rb->IsSleeping());

    rb->Sleep();
    const FieldInfo* f = Rigidbody2D::StaticClass().FindField("isSleeping");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->get(rb).AsBool());
    std::string why;
    EXPECT_FALSE(f->set(rb, Value(false), why)) << "read-only";
    Vec2 at = Pos(go);
    Steps(10);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_TRUE(Near(Pos(go), at, 1e-6f));

    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_TRUE(Near(rb->velocity(), Vec2(0, 0), 1e-6f)) << "sleeping stopped it";
    rb->SetVelocity({0, 2});
    Steps(10);
    // Ten steps at 2 units per second: 0.2 s * 2 = 0.4.
    EXPECT_TRUE(Near(Pos(go), at + Vec2(0, 0.4f), 1e-4f));

    // At rest, a body falls asleep by itself.
    rb->SetVelocity({0, 0});
    // 0.8 s at rest, longer than the half second Box2D waits before letting a body sleep.
    Steps(40);
    EXPECT_TRUE(rb->IsSleeping());
}

// ---- queries ----------------------------------------------------------------------------

TEST_F(PhysicsTest, OverlapQueriesFilterByLayerAndSeeTriggers) {
    CircleCollider2D *a = nullptr, *c = nullptr;
    BoxCollider2D* b = nullptr;
    Load("S", [&](Scene& s) {
        a = Circle(Root(s, "A"), 0.5f, "Decoration");
        GameObject* bo = Root(s, "B", {3, 0});
        b = bo->AddComponent<BoxCollider2D>();
        b->layer = "DecorationTransform";
        b->isTrigger = true;
        c = Circle(Root(s, "C", {6, 0}), 0.5f);
        c->isTrigger = true;
    });
    // No frame is stepped in this test, so the queries have to work on a freshly loaded scene.
    const int deco = Physics2D::GetMask({"Decoration"});
    const int decoT = Physics2D::GetMask({"DecorationTransform"});
    EXPECT_NE(deco, decoT);
    EXPECT_EQ(Physics2D::GetMask({"Decoration", "DecorationTransform"}), deco | decoT);

    struct Case {
        const char* what;
        Vec2 point;
        float radius;
        int mask;
        std::vector<Collider2D*> expected;
    };
    // The distances sit just either side of contact. A circle of radius 0.5 at x = 0.9 touches A,
    // whose radius is also 0.5, because 0.9 is less than 1.0; at 1.1 it misses. The box spans 2.5
    // to 3.5, so a query at 3.9 reaches it and one at 4.1 stops at 3.6.
    const std::vector<Case> cases = {
        {"edge of a circle", {0.9f, 0}, 0.5f, deco, {a}},
        {"just off a circle", {1.1f, 0}, 0.5f, deco, {}},
        {"wrong layer", {0, 0}, 0.5f, decoT, {}},
        {"trigger box", {3.9f, 0.4f}, 0.5f, decoT, {b}},
        {"just off the box", {4.1f, 0}, 0.5f, decoT, {}},
        {"default-layer trigger", {6, 0}, 0.1f, Physics2D::GetMask({"Default"}), {c}},
        {"every layer", {3, 0}, 3.2f, Physics2D::kAllLayers, {a, b, c}},
        {"two layers", {3, 0}, 3.2f, deco | decoT, {a, b}},
    };
    // Shared by all cases, so each query must replace the previous results rather than append to
    // them.
    std::vector<Collider2D*> found;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(Physics2D::OverlapCircleAll(k.point, k.radius, found, k.mask), static_cast<int>(k.expected.size()));
        // Hits come in no promised order; sorting both lists makes them comparable.
        std::sort(found.begin(), found.end());
        auto expected = k.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
        // With several hits, any one of them is a valid answer.
        Collider2D* first = Physics2D::OverlapCircle(k.point, k.radius, k.mask);
        if (expected.empty())
            EXPECT_EQ(first, nullptr);
        else
            EXPECT_NE(std::find(expected.begin(), expected.end(), first), expected.end());
    }
    // Points, and the same queries in canvas units.
    EXPECT_EQ(Physics2D::OverlapPoint({3.4f, -0.4f}), b);
    EXPECT_EQ(Physics2D::OverlapPoint({3.6f, 0}), nullptr);
    // Divided by 100, this is the point (3.4, -0.4) checked in world units above.
    EXPECT_EQ(Physics2D::OverlapPoint({340, -40}, Physics2D::kAllLayers, PhysicsUnits::Canvas), b);
    EXPECT_EQ(Physics2D::OverlapCircle({90, 0}, 50, deco, PhysicsUnits::Canvas), a);
}

TEST_F(PhysicsTest, CanvasCollidersAreSizedInCanvasUnits) {
    CircleCollider2D* c = nullptr;
    Load("S", [&](Scene& s) {
        GameObject* canvas = Canvas(s);
        GameObject* holder = Child(canvas, "Holder", {100, 0}, true);
        // Offsets add up to a centre of (100, 200); radius 40 puts the top edge at y = 240,
        // between the two points probed below.
        c = Circle(Child(holder, "Sticker", {0, 200}, true), 40);
    });
    EXPECT_EQ(Physics2D::OverlapPoint({100, 235}, Physics2D::kAllLayers, PhysicsUnits::Canvas), c);
    EXPECT_EQ(Physics2D::OverlapPoint({100, 245}, Physics2D::kAllLayers, PhysicsUnits::Canvas), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 2.35f}), c) << "the same point in world units";
}

// ---- lifetime and rebuilding ------------------------------------------------------------

TEST_F(PhysicsTest, DestroyedOrInactiveObjectsLeaveTheWorld) {
    GameObject *go = nullptr, *other = nullptr;
    Load("S", [&](Scene& s) {
        go = Root(s, "Body");
        Circle(go, 0.5f);
        go->AddComponent<Rigidbody2D>();
        other = Root(s, "Other", {3, 0});
        Circle(other, 0.5f);
    });
    Steps(1);
    EXPECT_EQ(physics.BodyCount(), 2);

    other->SetActive(false);
    // No step has run since SetActive, so the query itself must drop the body, and the count below
    // confirms it.
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr);
    EXPECT_EQ(physics.BodyCount(), 1);
    other->SetActive(true);
    EXPECT_NE(Physics2D::OverlapPoint({3, 0}), nullptr);

    // The object itself lasts until the end of the frame, yet queries must already ignore it.
    Destroy(go);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr) << "asked to go: already out of queries";
    Steps(1);
    EXPECT_EQ(physics.BodyCount(), 1);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
}

TEST_F(PhysicsTest, ScaleAndShapeChangesRebuildTheFixture) {
    GameObject *parent = nullptr, *go = nullptr;
    CircleCollider2D* circle = nullptr;
    BoxCollider2D* box = nullptr;
    Load("S", [&](Scene& s) {
        parent = Root(s, "Parent");
        go = Child(parent, "Shapes", {0, 0});
        circle = Circle(go, 0.5f);
        GameObject* boxGo = Root(s, "Box", {10, 0});
        box = boxGo->AddComponent<BoxCollider2D>();
        box->size = {2, 1};
    });
    EXPECT_EQ(Physics2D::OverlapPoint({0.8f, 0}), nullptr);
    // The radius becomes 0.5 * 2 = 1, which takes in x = 0.8.
    go->transform()->localScale = {2, 1, 1};  // a circle takes the larger axis
    EXPECT_EQ(Physics2D::OverlapPoint({0.8f, 0}), circle);
    // Parent and child scales multiply: 0.5 * 2 * 0.5 gives a radius of 0.5, between the two
    // points probed.
    parent->transform()->localScale = {0.5f, 0.5f, 1};
    EXPECT_EQ(Physics2D::OverlapPoint({0.45f, 0}), circle);
    EXPECT_EQ(Physics2D::OverlapPoint({0.55f, 0}), nullptr);

    // Scale zero (popping in): out of the world until it grows.
    parent->transform()->localScale = {0, 0, 1};
    Steps(1);
    EXPECT_FALSE(circle->HasFixture());
    // The child's own scale of 2 still applies, so the radius is 1 again, not 0.5.
    parent->transform()->localScale = {1, 1, 1};
    Steps(1);
    EXPECT_TRUE(circle->HasFixture());

    // Field changes: size, offset, radius.
    EXPECT_EQ(Physics2D::OverlapPoint({11.5f, 0}), nullptr);
    // Around x = 10 the box grows from 9..11 to 8..12, taking in 11.5.
    box->size = {4, 1};
    EXPECT_EQ(Physics2D::OverlapPoint({11.5f, 0}), box);
    // The offset lifts the box to y 1.5..2.5, so it leaves y = 0 and covers y = 2.
    box->offset = {0, 2};
    EXPECT_EQ(Physics2D::OverlapPoint({11.5f, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({11.5f, 2}), box);
    circle->radius = 0.1f;
    // Radius 0.1 * 2 = 0.2 no longer reaches a point that the previous radius of 1 covered.
    EXPECT_EQ(Physics2D::OverlapPoint({0.8f, 0}), nullptr);
}

TEST_F(PhysicsTest, SceneUnloadClearsTheWorldAndKeepsSurvivors) {
    GameObject* keeper = nullptr;
    Rigidbody2D* keeperRb = nullptr;
    Load("A", [&](Scene& s) {
        for (int i = 0; i < 3; ++i) Circle(Root(s, "Old" + std::to_string(i), {static_cast<float>(i), 0}), 0.4f);
        keeper = Root(s, "Keeper", {0, 5});
        Circle(keeper, 0.4f);
        keeperRb = keeper->AddComponent<Rigidbody2D>();
        keeperRb->SetVelocity({1, 0});
    });
    // Has to come before the load of "B", which would otherwise destroy the keeper along with its
    // scene.
    DontDestroyOnLoad(keeper);
    Steps(1);
    // Three old circles plus the keeper.
    EXPECT_EQ(physics.BodyCount(), 4);
    Load("B", [](Scene& s) { Root(s, "Empty"); });
    // Read before any query, because the queries below bring the keeper's body back and the count
    // to 1.
    EXPECT_EQ(physics.BodyCount(), 0) << "a fresh world";
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), nullptr);
    EXPECT_NE(Physics2D::OverlapPoint(Pos(keeper)), nullptr) << "survivors are built again";
    EXPECT_EQ(physics.BodyCount(), 1);
    // Taken after the load, so the one unit of travel expected below covers only the 50 steps that
    // follow, made by the rebuilt body.
    Vec2 at = Pos(keeper);
    Steps(50);
    EXPECT_TRUE(Near(Pos(keeper), at + Vec2(1, 0), 1e-3f)) << "with their velocity";
}

}  // namespace
