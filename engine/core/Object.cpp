/*
 * Gives each new Object a slot and generation from one shared table, and checks ids against that
 * table. Construction and destruction both advance the slot's generation, so an old id stops
 * matching even when its slot is reused.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {
struct SlotTable {
    std::vector<uint32_t> generation{0};  // slot 0 is never used
    std::vector<uint32_t> freeSlots;
};
SlotTable& Slots() {
    static SlotTable table;
    return table;
}
}  // namespace

Object::Object() {
    SlotTable& t = Slots();
    uint32_t slot;
    if (!t.freeSlots.empty()) {
        slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(t.generation.size());
        t.generation.push_back(0);
    }
    uint32_t& gen = t.generation[slot];
    // A fresh slot goes from 0 to 1, the object's death makes it 2, and the next object there gets
    // 3.
    gen = (gen + 1) == 0 ? 1 : gen + 1;
    m_id = {slot, gen};
}

Object::~Object() {
    SlotTable& t = Slots();
    t.generation[m_id.slot]++;  // every handle to this object is now dead
    if (t.generation[m_id.slot] == 0) t.generation[m_id.slot] = 1;
    t.freeSlots.push_back(m_id.slot);
}

bool Object::IsAlive(ObjectId id) {
    const SlotTable& t = Slots();
    return id.generation != 0 && id.slot < t.generation.size() && t.generation[id.slot] == id.generation;
}

}  // namespace engine
