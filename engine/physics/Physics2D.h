// The queries game code asks of the 2D physics.
//
// Points and radii are in world units unless `units` says Canvas (canvas
// units, as a UI object's position and its colliders' sizes are); see
// PhysicsWorld.h. Queries see triggers and solid colliders alike, bodies as of
// the last step, with objects moved by code since then already synced.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;

enum class PhysicsUnits { World, Canvas };

struct Physics2D {
    static constexpr float kCanvasUnitsPerWorldUnit = 100;
    static constexpr int kAllLayers = -1;

    // The mask of the named layers (each made on first use): GetMask({"Decoration"}).
    static int GetMask(std::initializer_list<std::string> layerNames);

    // The first collider (in the broad phase's order) that overlaps the circle; nullptr if none.
    static Collider2D* OverlapCircle(Vec2 point, float radius, int layerMask = kAllLayers,
                                     PhysicsUnits units = PhysicsUnits::World);
    // Every collider that overlaps the circle; `results` is cleared first. Returns the count.
    static int OverlapCircleAll(Vec2 point, float radius, std::vector<Collider2D*>& results,
                                int layerMask = kAllLayers, PhysicsUnits units = PhysicsUnits::World);
    // A collider whose shape contains the point; nullptr if none.
    static Collider2D* OverlapPoint(Vec2 point, int layerMask = kAllLayers, PhysicsUnits units = PhysicsUnits::World);
};

}  // namespace engine
