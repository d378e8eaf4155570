/*
 * Turns one expanded JSON node into a tree of game objects, depth first: the object with its
 * transform, then its components, then its children. Plain field values are converted and set at
 * once, whereas reference fields and event lists are only appended to the caller's PendingLinks,
 * since their targets may not be built yet. ResolveLinks has to run afterwards, while the objects
 * still live. Refusals are thrown as LoadError, whose text grows on the way down from file to
 * object path to component to field. CheckKeys and PlainValue at the end are shared with the step
 * that resolves the links.
 */
#include "engine/core/SceneReading.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/PersistentCall.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"

namespace engine::scenes {

namespace {

// Six significant digits are enough for an error text: 2147483648 shows as 2.14748e+09, well
// within the 32 characters.
std::string Num(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", x);
    return buf;
}

// Numbers as fields hold them: one that does not fit is refused, never turned
// into infinity or a wrapped int.
float Float(const json& j, const std::string& where) {
    if (!j.is_number()) throw LoadError(where + ": expects a number");
    double d = j.get<double>();
    // The range is tested on the double, before the cast, because converting a value outside
    // float's range is undefined. 1e39 is above the limit of about 3.4e38 and is refused, while a
    // tiny number such as 1e-60 passes and becomes 0.
    if (std::fabs(d) > std::numeric_limits<float>::max())
        throw LoadError(where + ": " + Num(d) + " is too large for a float");
    return static_cast<float>(d);
}

int Int(const json& j, const std::string& where) {
    if (!j.is_number()) throw LoadError(where + ": expects a whole number");
    // The fraction is dropped toward zero before the range test, so 2.9 gives 2, -2.9 gives -2 and
    // 2147483647.5 still fits. 3e9 is refused before the cast could overflow.
    double d = std::trunc(j.get<double>());
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        throw LoadError(where + ": " + Num(d) + " does not fit an int");
    return static_cast<int>(d);
}

// A single number fills both axes, so a scale of 2 means [2, 2]. Elements past the second are
// ignored.
Vec2 ReadVec2(const json& j, const std::string& where) {
    if (j.is_array() && j.size() >= 2) return {Float(j[0], where), Float(j[1], where)};
    if (j.is_number()) return {Float(j, where), Float(j, where)};
    throw LoadError(where + ": expects [x, y]");
}

// Anchors are fractions of the parent, with y growing upward. Where both corners agree on an axis
// the rect hangs from a point, and where they differ it stretches along that axis. An unknown name
// returns false and leaves mn and mx untouched.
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

// Holds what the levels of the recursion share: the file name that starts each error text and the
// list that collects the links.
class Reader {
public:
    Reader(std::string file, PendingLinks& links) : m_file(std::move(file)), m_links(links) {}

    // The parent is consulted for its kind of transform only; the new object is not attached to it
    // here. The caller owns the result, so an exception further down frees the half-built tree
    // through the unique_ptrs. Links appended by then point at destroyed components and must be
    // discarded with it.
    std::unique_ptr<GameObject> BuildNode(const json& node, GameObject* parent, const std::string& parentPath) {
        std::string name = node.value("name", std::string("GameObject"));
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        std::string where = m_file + ": object " + path;
        // "__remove" is template expansion's own mark; every other key is a field of the object.
        CheckKeys(node, {"name", "active", "transform", "rect", "components", "children", "__remove"}, where);
        // The component list is scanned for a Canvas before anything is built, because the kind of
        // transform has to be known when the object is constructed below.
        bool hasCanvas = false;
        if (node.contains("components"))
            for (auto& c : node["components"])
                if (c.value("type", "") == "Canvas") hasCanvas = true;
        // Being a rect object passes down the tree: children are built with this object as their
        // parent, so one "rect" or Canvas affects every level beneath it.
        bool parentRect = parent && dynamic_cast<RectTransform*>(parent->transform());
        bool rect = node.contains("rect") || parentRect || hasCanvas;
        auto go = std::make_unique<GameObject>(name, rect);
        if (node.contains("active")) go->SetActive(node["active"].get<bool>());
        try {
            // "rect" is applied after "transform", so its rotation and scale win when a node gives
            // both.
            if (node.contains("transform")) ApplyTransform(*go, node["transform"], where);
            if (node.contains("rect")) {
                auto* rt = dynamic_cast<RectTransform*>(go->transform());
                ApplyRect(*rt, node["rect"], where);
            }
        } catch (const json::exception& e) {
            throw LoadError(where + ": " + e.what());
        }
        // Components follow the rect, so an entry of type RectTransform can still overwrite values
        // that "rect" has set.
        if (node.contains("components")) {
            for (auto& cj : node["components"]) AddComponent(*go, cj, where);
        }
        if (node.contains("children")) {
            for (auto& ch : node["children"]) {
                GameObject* raw = go.get();
                // A child is complete, grandchildren included, before its parent adopts it. Until
                // then it cannot be reached from the parent's children, which is one more reason
                // why paths are resolved later.
                auto child = BuildNode(ch, raw, path);
                raw->AdoptChild(std::move(child));
            }
        }
        return go;
    }

private:
    void ApplyTransform(GameObject& go, const json& t, const std::string& where) {
        CheckKeys(t, {"position", "scale", "rotation"}, where + ": transform");
        Transform* tr = go.transform();
        if (t.contains("position")) {
            const json& p = t["position"];
            if (!p.is_array() || p.size() < 2) throw LoadError(where + ": position expects [x, y(, z)]");
            std::string at = where + ": position";
            // A position of two numbers sets z to 0; it does not keep the z that was there.
            tr->localPosition = {Float(p[0], at), Float(p[1], at), p.size() > 2 ? Float(p[2], at) : 0.0f};
        }
        if (t.contains("scale")) {
            Vec2 s = ReadVec2(t["scale"], where + ": scale");
            tr->localScale = {s.x, s.y, 1};
        }
        if (t.contains("rotation")) tr->localEulerAngles.z = Float(t["rotation"], where + ": rotation");
    }

    // Keys take effect in the order of the code, not of the file. The preset comes first, so an
    // explicit "anchorMin", "pivot" or "size" overrides what it chose.
    void ApplyRect(RectTransform& rt, const json& r, const std::string& where) {
        CheckKeys(r, {"anchor", "anchorMin", "anchorMax", "pivot", "pos", "size", "inset", "rotation", "scale"},
                  where + ": rect");
        if (r.contains("anchor")) {
            Vec2 mn, mx;
            if (!RectPreset(r["anchor"].get<std::string>(), mn, mx))
                throw LoadError(where + ": unknown anchor preset '" + r["anchor"].get<std::string>() + "'");
            rt.anchorMin = mn;
            rt.anchorMax = mx;
            // sizeDelta is added to the span between the anchors, so 0 makes a stretched axis
            // match the parent exactly. "stretch-top" runs from (0, 1) to (1, 1): x differs and
            // its delta is cleared, y is equal and keeps its value.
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
        // Insets are applied once anchors, pivot, position and size are final. Right and top are
        // negated because the upper offset is measured outward from the upper anchor: [10, 20, 30,
        // 40] gives the offsets (10, 20) and (-30, -40).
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
        // An object already has its transform, so these two types set fields on the existing one
        // and do not add a second.
        if (type == "Transform" || type == "RectTransform") {
            comp = go.transform();
        } else {
            const ClassInfo* ci = Registry::Get().Find(type);
            if (!ci) throw LoadError(where + ": unknown component class");
            if (!ci->create) throw LoadError(where + ": class cannot be created from a scene");
            comp = go.AddComponentObject(ci->create());
        }
        const ClassInfo& ci = comp->GetClass();
        // A json object iterates in alphabetical key order, not in file order, so a field's setter
        // must not count on the order in which a scene lists the fields.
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
                // An event list is not a registered field, so it is looked for only after
                // FindField has failed, by asking the component whether it holds calls under that
                // name.
                if (dynamic_cast<PersistentCallHolder*>(comp) &&
                    dynamic_cast<PersistentCallHolder*>(comp)->PersistentCalls(key)) {
                    m_links.events.push_back({comp, key, *it, where + ": event " + key});
                    continue;
                }
                throw LoadError(fwhere + ": the class has no such field");
            }
            // The target may stand later in the file, so the JSON is copied into the pending list
            // and the field is set by ResolveLinks.
            if (f->isReference || f->isReferenceList) {
                m_links.refs.push_back({comp, f, *it, fwhere});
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

    // Converts by the field's declared type, not by the JSON's. Bool and Int accept each other's
    // JSON, so 1 can set a flag and true can set an int to 1, but Float refuses a flag.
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
            // The recursion goes one level deep, since lists of lists break out to the error at
            // the end. Each item's index joins the path, so a bad second item is reported at
            // "[1]".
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
        // Built only so that FieldTypeName can put the unsupported type into words.
        FieldInfo shape;
        shape.type = type;
        shape.itemType = itemType;
        throw LoadError(where + ": fields of type " + FieldTypeName(shape) + " cannot be set from a scene");
    }

    std::string m_file;
    PendingLinks& m_links;
};

}  // namespace

void CheckKeys(const json& object, std::initializer_list<const char*> allowed, const std::string& where) {
    if (!object.is_object()) throw LoadError(where + ": expects a JSON object");
    if (std::string key = UnknownContentKey(object, allowed); !key.empty())
        throw LoadError(where + ": unknown key \"" + key + "\"");
}

// The integer test has to precede the general one, which is true for integers as well. Thus 3
// becomes an int and 3.0 a float; 3000000000 is refused as an int, while 3e9 is parsed as a float
// and accepted.
Value PlainValue(const json& j, const std::string& where) {
    if (j.is_boolean()) return Value(j.get<bool>());
    if (j.is_number_integer()) return Value(Int(j, where));
    if (j.is_number()) return Value(Float(j, where));
    if (j.is_string()) return Value(j.get<std::string>());
    return Value();
}

// Appends to links without clearing it, so one list can gather the links of several roots.
// Attaching the result to parent is left to the caller.
std::unique_ptr<GameObject> ReadObject(const json& node, GameObject* parent, const std::string& parentPath,
                                       const std::string& file, PendingLinks& links) {
    return Reader(file, links).BuildNode(node, parent, parentPath);
}

}  // namespace engine::scenes
