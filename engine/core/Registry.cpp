/*
 * Finds classes, and their fields and methods, by name with linear searches, and turns an object
 * into the component or GameObject a reference asks for. Searches within a class start at the
 * class itself and follow `base` upwards, so a derived entry hides a base entry of the same name.
 */
#include "engine/core/Registry.h"

#include "engine/core/GameObject.h"

namespace engine {

std::string FieldTypeName(const FieldInfo& f) {
    if (f.type == Value::Type::List) return std::string("list<") + TypeName(f.itemType) + ">";
    return TypeName(f.type);
}

const FieldInfo* ClassInfo::FindField(const std::string& n) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const auto& f : c->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* ClassInfo::FindMethod(const std::string& n) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const auto& m : c->methods)
            if (m.name == n) return &m;
    return nullptr;
}

bool ClassInfo::IsA(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (c == &other) return true;
    return false;
}

bool ClassInfo::IsA(const std::string& className) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (c->name == className) return true;
    return false;
}

Registry& Registry::Get() {
    static Registry r;
    return r;
}

void Registry::Add(const ClassInfo* info) {
    // Only the same pointer counts as a duplicate. Two classes sharing a name both stay, and Find
    // returns the one added first.
    for (auto* c : m_classes)
        if (c == info) return;
    m_classes.push_back(info);
}

const ClassInfo* Registry::Find(const std::string& name) const {
    for (auto* c : m_classes)
        if (c->name == name) return c;
    return nullptr;
}

Object* ResolveObjectAs(Object* o, const ClassInfo* targetClass, bool wantGameObject) {
    if (!o) return nullptr;
    auto* go = dynamic_cast<GameObject*>(o);
    auto* comp = dynamic_cast<Component*>(o);
    if (wantGameObject) return go ? go : (comp ? comp->gameObject() : nullptr);
    // A component that fits is returned itself, ahead of its siblings. Otherwise the search moves
    // to its GameObject, where the first fitting component in list order wins.
    if (comp && (!targetClass || comp->GetClass().IsA(*targetClass))) return comp;
    if (comp) go = comp->gameObject();
    if (!go) return nullptr;
    for (auto& c : go->components())
        if (!targetClass || c->GetClass().IsA(*targetClass)) return c.get();
    return nullptr;
}

}  // namespace engine
