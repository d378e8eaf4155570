/*
 * Numbers layer names by their position in a process-wide list and turns that number into a mask
 * bit. Names are only appended, so a number once given stays valid.
 */
#include "engine/physics/PhysicsLayers.h"

#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::vector<std::string>& Names() {
    static std::vector<std::string> names{"Default"};
    return names;
}
}  // namespace

int PhysicsLayers::NameToLayer(const std::string& name) {
    auto& names = Names();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    if (names.size() >= kMaxLayers) {
        LogError("Physics layer '" + name + "' cannot be made: all " + std::to_string(kMaxLayers) +
                 " layers are in use");
        return -1;
    }
    names.push_back(name);
    return static_cast<int>(names.size() - 1);
}

std::string PhysicsLayers::LayerToName(int layer) {
    auto& names = Names();
    if (layer < 0 || layer >= static_cast<int>(names.size())) return {};
    return names[static_cast<size_t>(layer)];
}

int PhysicsLayers::MaskOf(const std::string& name) {
    int layer = NameToLayer(name);
    // Shifted as unsigned because layer 31 lands on the sign bit: its mask is a negative int, so
    // test masks with != 0, not > 0.
    return layer < 0 ? 0 : static_cast<int>(1u << layer);
}

int PhysicsLayers::LayerCount() { return static_cast<int>(Names().size()); }

}  // namespace engine
