// The scene tree.
//
// A GameObject owns its children and its components. Structural changes
// requested while the tree is being walked (Destroy) are applied at the end
// of the frame. Global lookups (Find) see active objects only; Transform::Find
// and FindChild search children whether they are active or not.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject", bool rectTransform = false);
    ~GameObject() override;

    const std::string& name() const { return m_name; }
    void SetName(std::string n) { m_name = std::move(n); }
    Transform* transform() const { return m_transform; }

    bool activeSelf() const { return m_active; }
    bool activeInHierarchy() const;
    void SetActive(bool value);

    // Hierarchy.
    GameObject* parent() const { return m_parent; }
    int childCount() const { return static_cast<int>(m_children.size()); }
    GameObject* GetChild(int i) const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return m_children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Moves this object under another parent (nullptr: a root of its scene).
    void SetParent(GameObject* newParent, bool worldPositionStays = false);
    // Searches the children, active or not: "AnimationHolder/Body".
    GameObject* FindChild(const std::string& path) const;
    std::string Path() const;  // "Canvas/PopUps/PopUpRate"
    GameObject* Root();

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AddComponentObject(std::move(c));
        return raw;
    }
    Component* AddComponentObject(std::unique_ptr<Component> c);
    // Takes a component off this object at the end of the frame, as Destroy
    // does (OnDisable, then OnDestroy). False for the transform, for a
    // component of another object, and for one already going.
    bool RemoveComponent(Component* c);
    template <class T>
    bool RemoveComponent() {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroyRequested())
                return RemoveComponent(t);
        return false;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    Component* GetComponentByClass(const std::string& className) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : m_children)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : m_children) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // Calls the named operation on every component that has it. A required
    // message with no receiver writes the engine's missing-receiver error line.
    void SendMessage(const std::string& method, const Value& arg = {}, bool requireReceiver = true);
    void BroadcastMessage(const std::string& method, const Value& arg = {}, bool requireReceiver = false);

    // Active objects only, over every loaded scene: a name ("Canvas") or a path ("Canvas/PopUps").
    static GameObject* Find(const std::string& pathOrName);

    Scene* scene() const { return m_scene; }
    bool dontDestroyOnLoad = false;

    // Engine bookkeeping.
    void SetSceneRecursive(Scene* s);
    std::unique_ptr<GameObject> DetachChild(GameObject* child);
    GameObject* AdoptChild(std::unique_ptr<GameObject> child, int index = -1);
    // Whether the object was taken into the frame loop yet (objects built by a
    // loader stay dormant until the loader wakes the whole tree: Lifecycle::WakeTree).
    bool inFrameLoop() const { return m_live; }

private:
    friend class Transform;
    friend struct Lifecycle;
    bool m_live = false;
    std::string m_name;
    bool m_active = true;
    GameObject* m_parent = nullptr;
    Scene* m_scene = nullptr;
    Transform* m_transform = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
};

// Deep copy of a tree: components with their field values; references that
// point inside the copied tree point inside the copy. The copy goes under parent
// (or becomes a root of the active scene) and wakes if active.
GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
// Destroys at the end of the frame (the object, or just a component).
void Destroy(Object* o);
void DontDestroyOnLoad(GameObject* go);

// The rule of the objects that live for the whole run: the first of its kind
// to wake stays; a later copy (a scene loaded again) destroys its object.
// `current` is the kind's instance as the class finds it; `instance` becomes
// `self` when self stays. Returns whether it stays.
template <class T>
bool ClaimFirstInstance(T* self, Ref<T>& instance, T* current) {
    if (current && current != self) {
        Destroy(self->gameObject());
        return false;
    }
    instance = self;
    return true;
}

// ClaimFirstInstance, and the one that stays survives scene loads from now on.
// (A class that survives them only from its Start claims on waking and calls
// DontDestroyOnLoad there.)
template <class T>
bool KeepFirstInstance(T* self, Ref<T>& instance, T* current) {
    if (!ClaimFirstInstance(self, instance, current)) return false;
    DontDestroyOnLoad(self->gameObject());
    return true;
}

}  // namespace engine
