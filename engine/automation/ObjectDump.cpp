/*
 * Turns game objects into JSON by walking components and children recursively. Tree writes one
 * object with its subtree, reading fields through the class registration, and LoadedScenes applies
 * Tree to the root objects of the loaded scenes. The JSON type keeps insertion order, so keys come
 * out in the order they are assigned here.
 */
#include "engine/automation/ObjectDump.h"

#include <nlohmann/json.hpp>

#include "engine/automation/ScriptValue.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Recurses to the topmost base before writing. A name registered again in a derived class replaces
// the base's value but keeps its earlier place in the output.
void AddFields(const ClassInfo* cls, Component* c, Json& fields) {
    if (!cls) return;
    AddFields(cls->base, c, fields);  // base class fields first
    for (const FieldInfo& f : cls->fields) {
        Value v = f.get(c);
        fields[f.name] = v.type == Value::Type::String ? v.s : ScriptValue::Describe(v);
    }
}

}  // namespace

Json ObjectDump::Tree(GameObject* go, const DriverHost& host) {
    Json j;
    j["name"] = go->name();
    j["path"] = go->Path();
    j["activeSelf"] = go->activeSelf();
    j["activeInHierarchy"] = go->activeInHierarchy();
    Rect r;
    if (host.ScreenRectOf(go, r)) j["screenRect"] = {r.x, r.y, r.w, r.h};
    Json comps = Json::array();
    for (const auto& c : go->components()) {
        Json cj;
        cj["class"] = c->GetClass().name;
        Json fields = Json::object();
        AddFields(&c->GetClass(), c.get(), fields);
        cj["fields"] = std::move(fields);
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    Json children = Json::array();
    for (const auto& ch : go->children()) children.push_back(Tree(ch.get(), host));
    j["children"] = std::move(children);
    return j;
}

Json ObjectDump::LoadedScenes(const DriverHost& host) {
    Json j;
    Engine* e = Engine::Current();
    j["activeScene"] = e ? e->ActiveSceneName() : "";
    Json scenes = Json::array();
    // With no current engine the result still has both keys, an empty scene name and an empty
    // list. Otherwise the persistent scene follows the active one, which may be missing.
    if (e) {
        auto add = [&](const Scene& s) {
            Json sj;
            sj["name"] = s.name;
            Json roots = Json::array();
            for (const auto& r : s.roots) roots.push_back(Tree(r.get(), host));
            sj["roots"] = std::move(roots);
            scenes.push_back(std::move(sj));
        };
        if (e->activeScene()) add(*e->activeScene());
        add(e->persistentScene());
    }
    j["scenes"] = std::move(scenes);
    return j;
}

}  // namespace engine
