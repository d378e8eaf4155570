/*
 * Replaces template references in a JSON object tree, in place. Expand loads the named template as
 * a fresh copy, expands templates nested in it, and lays the instance's own keys and then its
 * "set" patches over the copy. Nodes marked for removal are pruned before the copy takes the
 * node's place. The walk then goes on into the children. Failures are thrown as LoadError, with a
 * path that grows along the walk.
 */
#include "engine/core/SceneReading.h"

#include <sstream>

namespace engine::scenes {

namespace {

// Follows child names separated by '/': "a/b" is child a, then its child b. An empty path is the
// node itself, and among children of the same name the first wins. The pointer leads into the
// tree, so it is good only until an array on its path changes.
json* FindNodeByPath(json& node, const std::string& path) {
    if (path.empty()) return &node;
    json* cur = &node;
    std::stringstream ss(path);
    std::string seg;
    while (std::getline(ss, seg, '/')) {
        if (!cur->contains("children")) return nullptr;
        json* next = nullptr;
        for (auto& ch : (*cur)["children"])
            if (ch.value("name", "") == seg) {
                next = &ch;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return cur;
}

void ApplyPatch(json& node, const json& patch, const std::string& where) {
    for (auto it = patch.begin(); it != patch.end(); ++it) {
        const std::string& key = it.key();
        if (key == "rect" || key == "transform") {
            if (!node.contains(key)) node[key] = json::object();
            // Merged field by field, so fields the patch does not name keep the template's values.
            for (auto f = it->begin(); f != it->end(); ++f) node[key][f.key()] = *f;
        } else if (key == "components") {
            if (!node.contains("components")) node["components"] = json::array();
            if (it->is_array()) {
                // An array adds components, even of a type already there; the object form below is
                // keyed by type and edits the first match.
                for (auto& c : *it) node["components"].push_back(c);
                continue;
            }
            for (auto c = it->begin(); c != it->end(); ++c) {
                json* target = nullptr;
                for (auto& existing : node["components"])
                    if (existing.value("type", "") == c.key()) {
                        target = &existing;
                        break;
                    }
                if (!target) {
                    json fresh = json::object();
                    fresh["type"] = c.key();
                    node["components"].push_back(fresh);
                    // Taken after push_back, since growing the array can move its elements.
                    target = &node["components"].back();
                }
                for (auto f = c->begin(); f != c->end(); ++f) (*target)[f.key()] = *f;
            }
        } else if (key == "children") {
            if (!node.contains("children")) node["children"] = json::array();
            for (auto& ch : *it) node["children"].push_back(ch);
        } else if (key == "remove") {
            // Only marked here, so later "set" paths can still find the node or pass through it;
            // PruneRemoved erases it.
            if (it->get<bool>()) node["__remove"] = true;
        } else if (key == "name" || key == "active") {
            node[key] = *it;
        } else {
            throw LoadError("template patch at '" + where + "': unknown key '" + key + "'");
        }
    }
}

void PruneRemoved(json& node) {
    if (!node.contains("children")) return;
    auto& ch = node["children"];
    // Goes backwards so that an erase shifts only entries already checked.
    for (size_t i = ch.size(); i-- > 0;)
        if (ch[i].value("__remove", false)) ch.erase(i);
    for (auto& c : ch) PruneRemoved(c);
}

}  // namespace

void TemplateExpander::Expand(json& node, const std::string& where, int depth) {
    // Depth counts templates within templates; plain children are walked at their parent's depth.
    if (depth > 16) throw LoadError(where + ": templates nest too deep (a template includes itself?)");
    if (!node.is_object()) throw LoadError(where + ": an object node must be a JSON object");
    if (node.contains("template")) {
        std::string name = node["template"].get<std::string>();
        json copy = Load(name, where);
        // Done before patching, so "set" paths can reach objects that nested templates bring in.
        Expand(copy, where + " (template " + name + ")", depth + 1);
        json instance = node;
        instance.erase("template");
        json sets = instance.contains("set") ? instance["set"] : json::object();
        instance.erase("set");
        if (!instance.empty()) ApplyPatch(copy, instance, where);
        for (auto it = sets.begin(); it != sets.end(); ++it) {
            json* target = FindNodeByPath(copy, it.key());
            if (!target)
                throw LoadError(where + ": template " + name + " has no object '" + it.key() + "' to set");
            json patch = *it;
            // Templates inside a patch's children get expanded below.
            ApplyPatch(*target, patch, where + "/" + it.key());
        }
        PruneRemoved(copy);
        node = std::move(copy);
    }
    if (node.contains("children")) {
        for (auto& ch : node["children"])
            Expand(ch, where + "/" + ch.value("name", ch.value("template", std::string("?"))), depth);
    }
}

json TemplateExpander::Load(const std::string& name, const std::string& where) {
    auto it = m_cache.find(name);
    if (it != m_cache.end()) return it->second;
    json j;
    std::string err;
    if (!ReadJson(m_root / "templates" / (name + ".json"), "templates/" + name + ".json", j, err))
        throw LoadError(where + ": template '" + name + "': " + err);
    // Stores the file as read, unexpanded. Callers get copies, so patching one instance leaves the
    // others alone.
    m_cache[name] = j;
    return j;
}

}  // namespace engine::scenes
