// The scene loader's three steps, each in a file of its own: template
// expansion on the JSON (SceneTemplates.cpp); the strict reader, which builds
// the objects and their fields and refuses every key it does not know
// (SceneReader.cpp); and the resolution of object paths (references and
// event calls), once every object of the load exists (SceneReferences.cpp).
// Internal to the scene loader (SceneLoader.cpp runs the steps).
#pragma once
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Value.h"

namespace engine::scenes {

using json = nlohmann::json;

// What each step throws; the loader turns it into the load's error.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A content file read and parsed (ParseContentJson).
bool ReadJson(const std::filesystem::path& file, const std::string& source, json& out, std::string& error);
// A JSON object whose keys are not all among `allowed` is refused, naming the first unknown one.
void CheckKeys(const json& object, std::initializer_list<const char*> allowed, const std::string& where);
// A number, true or false, or a text as a Value; null for anything else.
Value PlainValue(const json& j, const std::string& where);

// ---- template expansion (SceneTemplates.cpp)
// Replaces each node that names a template with the template's objects,
// patched by the node's own keys and its "set" entries, down the whole tree.
// The templates read are kept for the expander's life.
class TemplateExpander {
public:
    explicit TemplateExpander(const std::filesystem::path& root) : m_root(root) {}
    void Expand(json& node, const std::string& where, int depth = 0);

private:
    json Load(const std::string& name, const std::string& where);
    std::filesystem::path m_root;
    std::map<std::string, json> m_cache;
};

// ---- the reader (SceneReader.cpp)
// A reference field or event list read, set once every object exists.
struct PendingRef {
    Component* component;
    const FieldInfo* field;
    json value;
    std::string where;
};
struct PendingEvent {
    Component* component;
    std::string eventName;
    json calls;
    std::string where;
};
struct PendingLinks {
    std::vector<PendingRef> refs;
    std::vector<PendingEvent> events;
};
// One expanded object node and everything below it, under parent (at
// parentPath) if given; file names the document in errors.
std::unique_ptr<GameObject> ReadObject(const json& node, GameObject* parent, const std::string& parentPath,
                                       const std::string& file, PendingLinks& links);

// ---- reference resolution (SceneReferences.cpp)
// Sets every pending reference and event call; a path that is not "./…" or
// "../…" starts at one of roots.
void ResolveLinks(const PendingLinks& links, const std::vector<GameObject*>& roots);

}  // namespace engine::scenes
