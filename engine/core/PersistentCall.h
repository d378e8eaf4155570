// Calls bound in scene files: "when this event fires, call operation M with
// argument A on component T". Components with such events (buttons, triggers)
// implement PersistentCallHolder so the scene loader can fill them.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Value.h"

namespace engine {

struct PersistentCall {
    Ref<Component> target;
    std::string method;
    Value arg;
    // Calls target->method(arg) through the registry; false if the target is gone.
    bool Invoke() const {
        Component* c = target.Get();
        return c && c->CallMethod(method, arg);
    }
};

class PersistentCallHolder {
public:
    virtual ~PersistentCallHolder() = default;
    // The list for an event name ("onClick"); nullptr if the component has no such event.
    virtual std::vector<PersistentCall>* PersistentCalls(const std::string& eventName) = 0;
};

}  // namespace engine
