// Named physics layers, each one bit of a 32-bit layer mask.
//
// A name gets the next free bit the first time anything uses it (a collider
// built on it, a mask asked for it); "Default" is always layer 0. The table
// lives for the process, so a name keeps its bit across scene loads.
#pragma once
#include <string>

namespace engine {

class PhysicsLayers {
public:
    static constexpr int kMaxLayers = 32;

    // The layer number of a name (0..31), created on first use. -1 (with one
    // error line) when all 32 layers are taken.
    static int NameToLayer(const std::string& name);
    // The name of a layer number; empty when it is not in use.
    static std::string LayerToName(int layer);
    // The mask bit of a name (created on first use); 0 when no layer is left.
    static int MaskOf(const std::string& name);
    static int LayerCount();
};

}  // namespace engine
