/*
 * Turns the object paths gathered by the reader into pointers and stores them in fields and event
 * lists. ResolveLinks handles all references first, then all events, and both go through
 * ResolvePath, which starts at the component's own object, at its ancestors or at the given roots.
 * It needs the complete tree, and the first path that finds nothing ends the work with a
 * LoadError, leaving earlier links already set.
 */
#include "engine/core/SceneReading.h"

#include "engine/core/PersistentCall.h"

namespace engine::scenes {

namespace {

// Returns null when nothing matches, and the callers turn that into an error that names the path.
GameObject* ResolvePath(const std::string& path, GameObject* self, const std::vector<GameObject*>& roots) {
    if (path.empty()) return nullptr;
    if (path == ".") return self;
    if (path.rfind("./", 0) == 0) return self->FindChild(path.substr(2));
    if (path.rfind("../", 0) == 0) {
        GameObject* base = self->parent();
        std::string rest = path.substr(3);
        // The first "../" has already led to the parent, and each further one climbs a level:
        // "../../X" looks for X under the grandparent. Climbing past a root makes base null and
        // the path fails.
        while (base && rest.rfind("../", 0) == 0) {
            base = base->parent();
            rest = rest.substr(3);
        }
        if (!base) return nullptr;
        return rest.empty() ? base : base->FindChild(rest);
    }
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    // Roots may share a name. With two called Canvas, "Canvas/Play" tries the second if the first
    // has no Play, while plain "Canvas" takes the first.
    for (GameObject* r : roots) {
        if (r->name() != first) continue;
        if (slash == std::string::npos) return r;
        if (GameObject* g = r->FindChild(path.substr(slash + 1))) return g;
    }
    return nullptr;
}

// A list calls this again for each item with isList false, so a nested array is refused. JSON null
// gives a null reference, also inside a list. The result is the GameObject itself and not one of
// its components, whatever the field expects; a refusal by the field's setter becomes the load
// error.
Value ResolveRefValue(const json& j, GameObject* self, const std::vector<GameObject*>& roots,
                      const std::string& where, bool isList) {
    if (isList) {
        if (!j.is_array()) throw LoadError(where + ": expects a list of object paths");
        std::vector<Value> items;
        for (size_t i = 0; i < j.size(); ++i)
            items.push_back(ResolveRefValue(j[i], self, roots, where + "[" + std::to_string(i) + "]", false));
        return Value::List(std::move(items));
    }
    if (j.is_null()) return Value(static_cast<Object*>(nullptr));
    if (!j.is_string()) throw LoadError(where + ": expects an object path");
    std::string path = j.get<std::string>();
    GameObject* g = ResolvePath(path, self, roots);
    if (!g) throw LoadError(where + ": no object at path '" + path + "'");
    return Value(static_cast<Object*>(g));
}

}  // namespace

void ResolveLinks(const PendingLinks& links, const std::vector<GameObject*>& roots) {
    for (auto& p : links.refs) {
        try {
            Value v = ResolveRefValue(p.value, p.component->gameObject(), roots, p.where, p.field->isReferenceList);
            std::string why;
            if (!p.field->set(p.component, v, why)) throw LoadError(p.where + ": " + why);
        } catch (const json::exception& e) {
            throw LoadError(p.where + ": " + e.what());
        }
    }
    for (auto& ev : links.events) {
        auto* holder = dynamic_cast<PersistentCallHolder*>(ev.component);
        std::vector<PersistentCall>* list = holder ? holder->PersistentCalls(ev.eventName) : nullptr;
        if (!list) throw LoadError(ev.where + ": has no event '" + ev.eventName + "'");
        if (!ev.calls.is_array()) throw LoadError(ev.where + ": event list must be an array");
        for (auto& call : ev.calls) {
            CheckKeys(call, {"target", "method", "component", "arg", "argObject"}, ev.where + ": call");
            std::string targetPath = call.value("target", std::string());
            std::string method = call.value("method", std::string());
            std::string cls = call.value("component", std::string());
            std::string at = ev.where + ": call " + method + " on '" + targetPath + "'";
            GameObject* target = ResolvePath(targetPath, ev.component->gameObject(), roots);
            if (!target) throw LoadError(at + ": no object at path '" + targetPath + "'");
            Component* receiver = nullptr;
            // The first component, in the object's order, that has the method receives the call.
            // "component" narrows the search through IsA and is needed when an earlier component
            // has a method of the same name.
            for (auto& c : target->components()) {
                if (!cls.empty() && !c->GetClass().IsA(cls)) continue;
                if (c->GetClass().FindMethod(method)) {
                    receiver = c.get();
                    break;
                }
            }
            if (!receiver)
                throw LoadError(at + ": no component" + (cls.empty() ? "" : " " + cls) + " there has operation '" +
                                method + "'");
            PersistentCall pc;
            pc.target = receiver;
            pc.method = method;
            if (call.contains("arg")) pc.arg = PlainValue(call["arg"], at + ": arg");
            // Read after "arg", so the object wins if a call gives both. Its path starts from the
            // component that owns the event, not from the call's target.
            if (call.contains("argObject")) {
                std::string argPath = call["argObject"].get<std::string>();
                GameObject* argObject = ResolvePath(argPath, ev.component->gameObject(), roots);
                if (!argObject) throw LoadError(at + ": no object at argument path '" + argPath + "'");
                pc.arg = Value(static_cast<Object*>(argObject));
            }
            // Calls are added behind those the list already holds, in file order.
            list->push_back(std::move(pc));
        }
    }
}

}  // namespace engine::scenes
