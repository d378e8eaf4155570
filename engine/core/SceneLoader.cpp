// Sections: content JSON · template expansion · building objects · SceneLoader
#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/PersistentCall.h"
#include "engine/core/Transform.h"

namespace engine {

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string Num(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", x);
    return buf;
}

// ---- content JSON -----------------------------------------------------------------------

// Builds the document from the parser's events, knowing at each moment where in
// the document it is. nlohmann's parser itself keeps its nesting on the heap;
// stopping it at the depth cap keeps every later walk over the tree (copies,
// template expansion, building objects) shallow too.
class BoundedJsonBuilder : public nlohmann::json_sax<json> {
public:
    BoundedJsonBuilder(json& root, const std::string& text) : m_root(root), m_text(text) {}

    bool null() override { return Put(nullptr); }
    bool boolean(bool v) override { return Put(v); }
    bool number_integer(number_integer_t v) override { return Put(v); }
    bool number_unsigned(number_unsigned_t v) override { return Put(v); }
    bool number_float(number_float_t v, const string_t&) override { return Put(v); }
    bool string(string_t& v) override { return Put(std::move(v)); }
    bool binary(binary_t& v) override { return Put(json::binary(std::move(v))); }
    bool start_object(std::size_t) override { return Open(json::object()); }
    bool key(string_t& k) override {
        m_levels.back().key = k;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) override {
        if (e.id == 406)  // a number the lexer read as infinite
            m_error = "line " + std::to_string(LineAt(position)) + ": the number " + token + " is too large";
        else
            m_error = e.what();
        m_where = Path();
        return false;
    }

    // "at objects[0].children: " when the failure lies inside the document.
    std::string Message() const { return (m_where.empty() ? "" : "at " + m_where + ": ") + m_error; }

private:
    struct Level {
        json* value;
        std::string key;  // objects: the key being read
    };

    // Stores a value where the parser is; returns where it went.
    json* Store(json v) {
        if (m_levels.empty()) return &(m_root = std::move(v));
        json& top = *m_levels.back().value;
        if (!top.is_array()) return &(top[m_levels.back().key] = std::move(v));
        top.push_back(std::move(v));
        return &top.back();
    }
    bool Put(json v) {
        Store(std::move(v));
        return true;
    }
    bool Open(json container) {
        if (static_cast<int>(m_levels.size()) >= kMaxContentJsonDepth) {
            m_where = Path();
            m_error = "nested deeper than " + std::to_string(kMaxContentJsonDepth) + " levels";
            return false;
        }
        // A parent never grows while a child is open, so the pointer stays valid.
        m_levels.push_back({Store(std::move(container)), {}});
        return true;
    }
    bool Close() {
        m_levels.pop_back();
        return true;
    }

    // The place being read: `curves[0].keys[3][1]`. A very deep one keeps its
    // first and last steps.
    std::string Path() const {
        std::vector<std::string> steps;
        for (size_t i = 0; i < m_levels.size(); ++i) {
            const json& v = *m_levels[i].value;
            if (v.is_array()) {
                size_t index = v.size() - (i + 1 < m_levels.size() ? 1 : 0);  // an open child is the last entry
                steps.push_back("[" + std::to_string(index) + "]");
            } else if (!m_levels[i].key.empty() || i + 1 < m_levels.size()) {
                steps.push_back((steps.empty() ? "" : ".") + m_levels[i].key);
            }
        }
        constexpr size_t kHead = 6, kTail = 3;
        std::string path;
        for (size_t i = 0; i < steps.size(); ++i) {
            if (steps.size() > kHead + kTail && i == kHead) {
                path += "...";
                i = steps.size() - kTail - 1;
                continue;
            }
            path += path.ends_with("...") && steps[i][0] == '.' ? steps[i].substr(1) : steps[i];
        }
        return path;
    }
    size_t LineAt(size_t position) const {
        position = std::min(position, m_text.size());
        return 1 + static_cast<size_t>(std::count(m_text.begin(), m_text.begin() + static_cast<long>(position), '\n'));
    }

    json& m_root;
    const std::string& m_text;
    std::vector<Level> m_levels;
    std::string m_where, m_error;
};

bool ReadJson(const fs::path& file, const std::string& source, json& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseContentJson(text.str(), source, out, error);
}

// ---- template expansion (on the JSON) ----------------------------------------------------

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
            for (auto f = it->begin(); f != it->end(); ++f) node[key][f.key()] = *f;
        } else if (key == "components") {
            if (!node.contains("components")) node["components"] = json::array();
            if (it->is_array()) {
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
                    target = &node["components"].back();
                }
                for (auto f = c->begin(); f != c->end(); ++f) (*target)[f.key()] = *f;
            }
        } else if (key == "children") {
            if (!node.contains("children")) node["children"] = json::array();
            for (auto& ch : *it) node["children"].push_back(ch);
        } else if (key == "remove") {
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
    for (size_t i = ch.size(); i-- > 0;)
        if (ch[i].value("__remove", false)) ch.erase(i);
    for (auto& c : ch) PruneRemoved(c);
}

class TemplateExpander {
public:
    explicit TemplateExpander(const fs::path& root) : m_root(root) {}

    void Expand(json& node, const std::string& where, int depth = 0) {
        if (depth > 16) throw LoadError(where + ": templates nest too deep (a template includes itself?)");
        if (!node.is_object()) throw LoadError(where + ": an object node must be a JSON object");
        if (node.contains("template")) {
            std::string name = node["template"].get<std::string>();
            json copy = Load(name, where);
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

private:
    json Load(const std::string& name, const std::string& where) {
        auto it = m_cache.find(name);
        if (it != m_cache.end()) return it->second;
        json j;
        std::string err;
        if (!ReadJson(m_root / "templates" / (name + ".json"), "templates/" + name + ".json", j, err))
            throw LoadError(where + ": template '" + name + "': " + err);
        m_cache[name] = j;
        return j;
    }
    fs::path m_root;
    std::map<std::string, json> m_cache;
};

// ---- building objects -------------------------------------------------------------------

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

// Numbers as fields hold them: one that does not fit is refused, never turned
// into infinity or a wrapped int.
float Float(const json& j, const std::string& where) {
    if (!j.is_number()) throw LoadError(where + ": expects a number");
    double d = j.get<double>();
    if (std::fabs(d) > std::numeric_limits<float>::max())
        throw LoadError(where + ": " + Num(d) + " is too large for a float");
    return static_cast<float>(d);
}

int Int(const json& j, const std::string& where) {
    if (!j.is_number()) throw LoadError(where + ": expects a whole number");
    double d = std::trunc(j.get<double>());
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        throw LoadError(where + ": " + Num(d) + " does not fit an int");
    return static_cast<int>(d);
}

Vec2 ReadVec2(const json& j, const std::string& where) {
    if (j.is_array() && j.size() >= 2) return {Float(j[0], where), Float(j[1], where)};
    if (j.is_number()) return {Float(j, where), Float(j, where)};
    throw LoadError(where + ": expects [x, y]");
}

bool RectPreset(const std::string& name, Vec2& mn, Vec2& mx) {
    static const std::map<std::string, std::pair<Vec2, Vec2>> presets = {
        {"center", {{0.5f, 0.5f}, {0.5f, 0.5f}}}, {"top", {{0.5f, 1}, {0.5f, 1}}},
        {"bottom", {{0.5f, 0}, {0.5f, 0}}},        {"left", {{0, 0.5f}, {0, 0.5f}}},
        {"right", {{1, 0.5f}, {1, 0.5f}}},         {"top-left", {{0, 1}, {0, 1}}},
        {"top-right", {{1, 1}, {1, 1}}},           {"bottom-left", {{0, 0}, {0, 0}}},
        {"bottom-right", {{1, 0}, {1, 0}}},        {"stretch", {{0, 0}, {1, 1}}},
        {"stretch-top", {{0, 1}, {1, 1}}},         {"stretch-bottom", {{0, 0}, {1, 0}}},
        {"stretch-left", {{0, 0}, {0, 1}}},        {"stretch-right", {{1, 0}, {1, 1}}},
    };
    auto it = presets.find(name);
    if (it == presets.end()) return false;
    mn = it->second.first;
    mx = it->second.second;
    return true;
}

class Builder {
public:
    Builder(std::string file) : m_file(std::move(file)) {}

    std::unique_ptr<GameObject> BuildNode(const json& node, GameObject* parent, const std::string& parentPath) {
        std::string name = node.value("name", std::string("GameObject"));
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        std::string where = m_file + ": object " + path;
        // "__remove" is template expansion's own mark; every other key is a field of the object.
        CheckKeys(node, {"name", "active", "transform", "rect", "components", "children", "__remove"}, where);
        bool hasCanvas = false;
        if (node.contains("components"))
            for (auto& c : node["components"])
                if (c.value("type", "") == "Canvas") hasCanvas = true;
        bool parentRect = parent && dynamic_cast<RectTransform*>(parent->transform());
        bool rect = node.contains("rect") || parentRect || hasCanvas;
        auto go = std::make_unique<GameObject>(name, rect);
        if (node.contains("active")) go->SetActive(node["active"].get<bool>());
        try {
            if (node.contains("transform")) ApplyTransform(*go, node["transform"], where);
            if (node.contains("rect")) {
                auto* rt = dynamic_cast<RectTransform*>(go->transform());
                ApplyRect(*rt, node["rect"], where);
            }
        } catch (const json::exception& e) {
            throw LoadError(where + ": " + e.what());
        }
        if (node.contains("components")) {
            for (auto& cj : node["components"]) AddComponent(*go, cj, where);
        }
        if (node.contains("children")) {
            for (auto& ch : node["children"]) {
                GameObject* raw = go.get();
                auto child = BuildNode(ch, raw, path);
                raw->AdoptChild(std::move(child));
            }
        }
        return go;
    }

    void ResolveAll(const std::vector<GameObject*>& roots) {
        for (auto& p : m_refs) {
            try {
                Value v = ResolveRefValue(p.value, p.component->gameObject(), roots, p.where, p.field->isReferenceList);
                std::string why;
                if (!p.field->set(p.component, v, why)) throw LoadError(p.where + ": " + why);
            } catch (const json::exception& e) {
                throw LoadError(p.where + ": " + e.what());
            }
        }
        for (auto& ev : m_events) {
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
                if (call.contains("argObject")) {
                    std::string argPath = call["argObject"].get<std::string>();
                    GameObject* argObject = ResolvePath(argPath, ev.component->gameObject(), roots);
                    if (!argObject) throw LoadError(at + ": no object at argument path '" + argPath + "'");
                    pc.arg = Value(static_cast<Object*>(argObject));
                }
                list->push_back(std::move(pc));
            }
        }
    }

private:
    // An object whose keys are not all among `allowed` is refused, naming the first unknown one.
    static void CheckKeys(const json& object, std::initializer_list<const char*> allowed, const std::string& where) {
        if (!object.is_object()) throw LoadError(where + ": expects a JSON object");
        if (std::string key = UnknownContentKey(object, allowed); !key.empty())
            throw LoadError(where + ": unknown key \"" + key + "\"");
    }

    void ApplyTransform(GameObject& go, const json& t, const std::string& where) {
        CheckKeys(t, {"position", "scale", "rotation"}, where + ": transform");
        Transform* tr = go.transform();
        if (t.contains("position")) {
            const json& p = t["position"];
            if (!p.is_array() || p.size() < 2) throw LoadError(where + ": position expects [x, y(, z)]");
            std::string at = where + ": position";
            tr->localPosition = {Float(p[0], at), Float(p[1], at), p.size() > 2 ? Float(p[2], at) : 0.0f};
        }
        if (t.contains("scale")) {
            Vec2 s = ReadVec2(t["scale"], where + ": scale");
            tr->localScale = {s.x, s.y, 1};
        }
        if (t.contains("rotation")) tr->localEulerAngles.z = Float(t["rotation"], where + ": rotation");
    }

    void ApplyRect(RectTransform& rt, const json& r, const std::string& where) {
        CheckKeys(r, {"anchor", "anchorMin", "anchorMax", "pivot", "pos", "size", "inset", "rotation", "scale"},
                  where + ": rect");
        if (r.contains("anchor")) {
            Vec2 mn, mx;
            if (!RectPreset(r["anchor"].get<std::string>(), mn, mx))
                throw LoadError(where + ": unknown anchor preset '" + r["anchor"].get<std::string>() + "'");
            rt.anchorMin = mn;
            rt.anchorMax = mx;
            if (mn.x != mx.x) rt.sizeDelta.x = 0;
            if (mn.y != mx.y) rt.sizeDelta.y = 0;
            // Pin the pivot to the anchored edge unless given, as editors do for presets.
            if (!r.contains("pivot")) rt.pivot = {0.5f, 0.5f};
        }
        if (r.contains("anchorMin")) rt.anchorMin = ReadVec2(r["anchorMin"], where);
        if (r.contains("anchorMax")) rt.anchorMax = ReadVec2(r["anchorMax"], where);
        if (r.contains("pivot")) rt.pivot = ReadVec2(r["pivot"], where);
        if (r.contains("pos")) rt.anchoredPosition = ReadVec2(r["pos"], where);
        if (r.contains("size")) rt.sizeDelta = ReadVec2(r["size"], where);
        if (r.contains("inset")) {
            const json& in = r["inset"];
            if (!in.is_array() || in.size() != 4) throw LoadError(where + ": inset expects [left, bottom, right, top]");
            std::string at = where + ": inset";
            rt.SetOffsetMin({Float(in[0], at), Float(in[1], at)});
            rt.SetOffsetMax({-Float(in[2], at), -Float(in[3], at)});
        }
        if (r.contains("rotation")) rt.localEulerAngles.z = Float(r["rotation"], where + ": rotation");
        if (r.contains("scale")) {
            Vec2 s = ReadVec2(r["scale"], where + ": scale");
            rt.localScale = {s.x, s.y, 1};
        }
    }

    void AddComponent(GameObject& go, const json& cj, const std::string& objWhere) {
        if (!cj.is_object() || !cj.contains("type")) throw LoadError(objWhere + ": a component needs a \"type\"");
        std::string type = cj["type"].get<std::string>();
        std::string where = objWhere + ": component " + type;
        Component* comp = nullptr;
        if (type == "Transform" || type == "RectTransform") {
            comp = go.transform();
        } else {
            const ClassInfo* ci = Registry::Get().Find(type);
            if (!ci) throw LoadError(where + ": unknown component class");
            if (!ci->create) throw LoadError(where + ": class cannot be created from a scene");
            comp = go.AddComponentObject(ci->create());
        }
        const ClassInfo& ci = comp->GetClass();
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type") continue;
            if (key == "enabled") {
                comp->SetEnabled(it->get<bool>());
                continue;
            }
            std::string fwhere = where + ": field " + key;
            const FieldInfo* f = ci.FindField(key);
            if (!f) {
                if (dynamic_cast<PersistentCallHolder*>(comp) &&
                    dynamic_cast<PersistentCallHolder*>(comp)->PersistentCalls(key)) {
                    m_events.push_back({comp, key, *it, where + ": event " + key});
                    continue;
                }
                throw LoadError(fwhere + ": the class has no such field");
            }
            if (f->isReference || f->isReferenceList) {
                m_refs.push_back({comp, f, *it, fwhere});
                continue;
            }
            try {
                Value v = FieldValue(*it, f->type, f->itemType, fwhere);
                std::string why;
                if (!f->set(comp, v, why)) throw LoadError(fwhere + ": " + why);
            } catch (const json::exception& e) {
                throw LoadError(fwhere + ": " + e.what());
            }
        }
    }

    static Value PlainValue(const json& j, const std::string& where) {
        if (j.is_boolean()) return Value(j.get<bool>());
        if (j.is_number_integer()) return Value(Int(j, where));
        if (j.is_number()) return Value(Float(j, where));
        if (j.is_string()) return Value(j.get<std::string>());
        return Value();
    }

    static Value FieldValue(const json& j, Value::Type type, Value::Type itemType, const std::string& where) {
        switch (type) {
            case Value::Type::Bool:
                if (j.is_boolean()) return Value(j.get<bool>());
                if (j.is_number()) return Value(j.get<double>() != 0);
                throw LoadError(where + ": expects true or false");
            case Value::Type::Int:
                if (j.is_number()) return Value(Int(j, where));
                if (j.is_boolean()) return Value(j.get<bool>() ? 1 : 0);
                throw LoadError(where + ": expects a whole number");
            case Value::Type::Float:
                if (j.is_number()) return Value(Float(j, where));
                throw LoadError(where + ": expects a number");
            case Value::Type::String:
                if (j.is_string()) return Value(j.get<std::string>());
                throw LoadError(where + ": expects a text");
            case Value::Type::Vec2: return Value(ReadVec2(j, where));
            case Value::Type::Vec3:
                if (j.is_array() && j.size() >= 2)
                    return Value(Vec3{Float(j[0], where), Float(j[1], where), j.size() > 2 ? Float(j[2], where) : 0.0f});
                throw LoadError(where + ": expects [x, y, z]");
            case Value::Type::Color: {
                Color c;
                if (j.is_string()) {
                    if (!Color::FromHex(j.get<std::string>().c_str(), c))
                        throw LoadError(where + ": bad colour '" + j.get<std::string>() + "' (use #RRGGBB or #RRGGBBAA)");
                    return Value(c);
                }
                if (j.is_array() && (j.size() == 3 || j.size() == 4))
                    return Value(Color{Float(j[0], where), Float(j[1], where), Float(j[2], where),
                                       j.size() == 4 ? Float(j[3], where) : 1.0f});
                throw LoadError(where + ": expects a colour");
            }
            case Value::Type::List: {
                if (itemType == Value::Type::List || itemType == Value::Type::None) break;
                if (!j.is_array()) throw LoadError(where + ": expects a list");
                std::vector<Value> items;
                for (size_t i = 0; i < j.size(); ++i)
                    items.push_back(FieldValue(j[i], itemType, Value::Type::None, where + "[" + std::to_string(i) + "]"));
                return Value::List(std::move(items));
            }
            default: break;
        }
        FieldInfo shape;
        shape.type = type;
        shape.itemType = itemType;
        throw LoadError(where + ": fields of type " + FieldTypeName(shape) + " cannot be set from a scene");
    }

    static GameObject* ResolvePath(const std::string& path, GameObject* self, const std::vector<GameObject*>& roots) {
        if (path.empty()) return nullptr;
        if (path == ".") return self;
        if (path.rfind("./", 0) == 0) return self->FindChild(path.substr(2));
        if (path.rfind("../", 0) == 0) {
            GameObject* base = self->parent();
            std::string rest = path.substr(3);
            while (base && rest.rfind("../", 0) == 0) {
                base = base->parent();
                rest = rest.substr(3);
            }
            if (!base) return nullptr;
            return rest.empty() ? base : base->FindChild(rest);
        }
        size_t slash = path.find('/');
        std::string first = path.substr(0, slash);
        for (GameObject* r : roots) {
            if (r->name() != first) continue;
            if (slash == std::string::npos) return r;
            if (GameObject* g = r->FindChild(path.substr(slash + 1))) return g;
        }
        return nullptr;
    }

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

    std::string m_file;
    std::vector<PendingRef> m_refs;
    std::vector<PendingEvent> m_events;
};

}  // namespace

std::string UnknownContentKey(const json& object, std::initializer_list<const char*> allowed) {
    if (!object.is_object()) return {};
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char* k : allowed) known = known || it.key() == k;
        if (!known) return it.key();
    }
    return {};
}

bool ParseContentJson(const std::string& text, const std::string& source, json& out, std::string& error) {
    json doc;
    BoundedJsonBuilder builder(doc, text);
    if (!json::sax_parse(text, &builder, json::input_format_t::json, true, true)) {
        error = source + ": " + builder.Message();
        return false;
    }
    out = std::move(doc);
    return true;
}

// ---- SceneLoader ------------------------------------------------------------------------

SceneLoader::SceneLoader(std::string contentRoot) : m_root(std::move(contentRoot)) {}

void SceneLoader::Install(Engine& engine) {
    engine.SetSceneBuilder([this](const std::string& n, Scene& s, std::string& err) { return Build(n, s, err); });
    engine.SetSceneExists([this](const std::string& n) { return Exists(n); });
}

bool SceneLoader::Exists(const std::string& sceneName) const {
    if (sceneName.empty() || sceneName.find('/') != std::string::npos || sceneName.find("..") != std::string::npos)
        return false;
    std::error_code ec;
    return fs::is_regular_file(fs::path(m_root) / "scenes" / (sceneName + ".json"), ec);
}

std::vector<std::string> SceneLoader::SceneNames() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(fs::path(m_root) / "scenes", ec))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool SceneLoader::Build(const std::string& sceneName, Scene& into, std::string& error) {
    if (!Exists(sceneName)) {
        error = "there is no scene '" + sceneName + "'";
        return false;
    }
    std::string file = "scenes/" + sceneName + ".json";
    json doc;
    if (!ReadJson(fs::path(m_root) / file, file, doc, error)) return false;
    std::vector<std::unique_ptr<GameObject>> roots;
    try {
        if (!doc.contains("objects") || !doc["objects"].is_array())
            throw LoadError(file + ": expects {\"objects\": [...]}");
        if (std::string key = UnknownContentKey(doc, {"objects"}); !key.empty())
            throw LoadError(file + ": unknown key \"" + key + "\"");
        TemplateExpander expander(m_root);
        json& objects = doc["objects"];
        for (auto& node : objects) expander.Expand(node, file + ": object " + node.value("name", std::string("?")));
        Builder builder(file);
        for (auto& node : objects) roots.push_back(builder.BuildNode(node, nullptr, ""));
        std::vector<GameObject*> raw;
        for (auto& r : roots) raw.push_back(r.get());
        builder.ResolveAll(raw);
    } catch (const LoadError& e) {
        error = e.what();
        return false;
    } catch (const json::exception& e) {
        error = file + ": " + e.what();
        return false;
    }
    for (auto& r : roots) into.roots.push_back(std::move(r));
    return true;
}

GameObject* SceneLoader::InstantiateTemplate(const std::string& templateName, GameObject* parent,
                                             std::string& error) {
    Engine* engine = Engine::Current();
    std::string file = "templates/" + templateName + ".json";
    std::unique_ptr<GameObject> root;
    try {
        json node = json::object();
        node["template"] = templateName;
        TemplateExpander expander(m_root);
        expander.Expand(node, file);
        Builder builder(file);
        root = builder.BuildNode(node, parent, parent ? parent->Path() : "");
        std::vector<GameObject*> roots{root.get()};
        if (engine) engine->ForEachRoot([&](GameObject* g) { roots.push_back(g); });
        builder.ResolveAll(roots);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    GameObject* raw = root.get();
    if (parent) {
        parent->AdoptChild(std::move(root));
    } else if (engine && engine->activeScene()) {
        raw->SetSceneRecursive(engine->activeScene());
        engine->activeScene()->roots.push_back(std::move(root));
    } else {
        error = "no scene to put the template in";
        return nullptr;
    }
    if (!parent || parent->inFrameLoop()) Lifecycle::WakeTree(*raw);
    return raw;
}

}  // namespace engine
