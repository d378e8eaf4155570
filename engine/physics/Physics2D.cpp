/*
 * Converts query arguments to physics units and passes them to the one PhysicsWorld, whose single
 * circle query serves both the first-hit and the all-hits form.
 */
#include "engine/physics/Physics2D.h"

#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// A canvas length of 250 becomes 2.5.
float ToWorld(PhysicsUnits units) { return units == PhysicsUnits::Canvas ? 1.0f / Physics2D::kCanvasUnitsPerWorldUnit : 1.0f; }
}  // namespace

int Physics2D::GetMask(std::initializer_list<std::string> layerNames) {
    int mask = 0;
    // A name that gets no layer adds no bit; a mask of 0 matches nothing.
    for (const std::string& n : layerNames) mask |= PhysicsLayers::MaskOf(n);
    return mask;
}

Collider2D* Physics2D::OverlapCircle(Vec2 point, float radius, int layerMask, PhysicsUnits units) {
    float k = ToWorld(units);
    Collider2D* first = nullptr;
    // Passing &first instead of a list makes the search stop at its first hit.
    PhysicsWorld::Instance().OverlapCircle(point * k, radius * k, layerMask, nullptr, &first);
    return first;
}

int Physics2D::OverlapCircleAll(Vec2 point, float radius, std::vector<Collider2D*>& results, int layerMask,
                                PhysicsUnits units) {
    float k = ToWorld(units);
    return PhysicsWorld::Instance().OverlapCircle(point * k, radius * k, layerMask, &results, nullptr);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask, PhysicsUnits units) {
    return PhysicsWorld::Instance().OverlapPoint(point * ToWorld(units), layerMask);
}

}  // namespace engine
