/*
 * Implements the object tree: ownership moves between parents' child lists and scenes' root lists
 * as unique_ptr, while back pointers to parent and scene are kept in step by hand. Objects begin
 * dormant, and the activation paths call into Lifecycle only once m_live is set, so a tree can be
 * assembled fully before any component wakes. Instantiate relies on this: it builds the copy,
 * fills in the fields, attaches it and wakes it last. Destroy only marks and queues an object with
 * the current Engine, which also supplies the scenes for Find and for new roots.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

// The transform is created first and stays at index 0 of m_components; the destructor depends on
// that position to release it last. RemoveComponent and Destroy both refuse a transform, so
// m_transform remains valid for the object's whole life.
GameObject::GameObject(std::string name, bool rectTransform) : m_name(std::move(name)) {
    std::unique_ptr<Component> t;
    if (rectTransform)
        t = std::make_unique<RectTransform>();
    else
        t = std::make_unique<Transform>();
    m_transform = static_cast<Transform*>(t.get());
    t->AttachTo(this);
    t->Life().awoken = true;
    m_components.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children first, then components (the transform last), so that
    // a component's destructor still finds its object intact.
    m_children.clear();
    while (m_components.size() > 1) m_components.pop_back();
    m_components.clear();
}

// One inactive ancestor is enough to make the whole branch below it inactive, whatever the
// objects' own flags say.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->m_parent)
        if (!g->m_active) return false;
    return true;
}

// Components are notified only when the effective state changes. Under an inactive parent,
// SetActive(true) goes from false to false in the hierarchy, so just the flag is stored and takes
// effect when the parent is activated.
void GameObject::SetActive(bool value) {
    if (m_active == value) return;
    bool wasActive = activeInHierarchy();
    m_active = value;
    bool nowActive = activeInHierarchy();
    if (m_live && wasActive != nowActive) Lifecycle::Propagate(*this, nowActive);
}

GameObject* GameObject::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return m_children[static_cast<size_t>(i)].get();
}

// Roots are numbered by their place in the scene's list. An object with neither parent nor scene
// gets 0.
int GameObject::GetSiblingIndex() const {
    if (m_parent) {
        for (size_t i = 0; i < m_parent->m_children.size(); ++i)
            if (m_parent->m_children[i].get() == this) return static_cast<int>(i);
    } else if (m_scene) {
        for (size_t i = 0; i < m_scene->roots.size(); ++i)
            if (m_scene->roots[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

// The index counts positions after the object has been taken out. With A, B, C, moving A to 2
// first leaves B, C, then inserts at the end: B, C, A. Clamping happens after the erase for the
// same reason, so the largest valid index is the shortened size.
static void MoveWithin(std::vector<std::unique_ptr<GameObject>>& list, GameObject* who, int index) {
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == who; });
    if (it == list.end()) return;
    auto holder = std::move(*it);
    list.erase(it);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(holder));
}

void GameObject::SetSiblingIndex(int index) {
    if (m_parent)
        MoveWithin(m_parent->m_children, this, index);
    else if (m_scene)
        MoveWithin(m_scene->roots, this, index);
}
// The huge index is clamped by MoveWithin to the end of the list.
void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

// Hands ownership to the caller, so dropping the result deletes the child. The scene pointer is
// left as it was until the child is adopted or placed elsewhere. Returns null if the object is not
// a direct child.
std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child) {
    auto it = std::find_if(m_children.begin(), m_children.end(), [&](auto& p) { return p.get() == child; });
    if (it == m_children.end()) return nullptr;
    auto holder = std::move(*it);
    m_children.erase(it);
    holder->m_parent = nullptr;
    return holder;
}

// Needs a non-null child that is already out of its former list. An index below 0 or past the end
// appends. Nothing is woken or notified here; SetParent and Instantiate do that after the call.
GameObject* GameObject::AdoptChild(std::unique_ptr<GameObject> child, int index) {
    GameObject* raw = child.get();
    raw->m_parent = this;
    raw->SetSceneRecursive(m_scene);
    if (index < 0 || index > childCount())
        m_children.push_back(std::move(child));
    else
        m_children.insert(m_children.begin() + index, std::move(child));
    return raw;
}

void GameObject::SetSceneRecursive(Scene* s) {
    m_scene = s;
    for (auto& ch : m_children) ch->SetSceneRecursive(s);
}

// Without worldPositionStays the local values are kept, so the object shifts along with its new
// parent. Activation is compared before and after the move, so components hear of it only if the
// new branch changes the effective state.
void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == m_parent) return;
    for (GameObject* p = newParent; p; p = p->m_parent)
        if (p == this) return;  // would make a cycle
    // Both values depend on the current ancestors, so they must be read before the object is
    // detached.
    bool wasActive = activeInHierarchy();
    Affine world = m_transform->WorldMatrix();
    std::unique_ptr<GameObject> holder;
    if (m_parent) {
        holder = m_parent->DetachChild(this);
    } else if (m_scene) {
        auto& roots = m_scene->roots;
        auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == this; });
        if (it != roots.end()) {
            holder = std::move(*it);
            roots.erase(it);
        }
    }
    // An object found in neither a parent nor a scene's root list is owned by someone else, so it
    // can't be moved from here.
    if (!holder) return;
    if (newParent) {
        newParent->AdoptChild(std::move(holder));
    } else {
        Scene* s = m_scene;
        if (!s && Engine::Current()) s = Engine::Current()->activeScene();
        if (!s) return;
        m_parent = nullptr;
        SetSceneRecursive(s);
        s->roots.push_back(std::move(holder));
    }
    // Solves parentWorld * local = world for the local values. With unrotated, unscaled parents, a
    // world x of 10 under a parent at x 4 gives a local x of 6. The matrix is two-dimensional, so
    // z position and z scale keep their old values. RectTransforms are left untouched.
    if (worldPositionStays && !dynamic_cast<RectTransform*>(m_transform)) {
        Affine parentWorld = newParent ? newParent->transform()->WorldMatrix() : Affine{};
        Affine local = parentWorld.Inverse() * world;
        Vec2 p = local.Apply({0, 0});
        Vec2 sc = local.Scale();
        m_transform->localPosition = {p.x, p.y, m_transform->localPosition.z};
        m_transform->localEulerAngles.z = local.RotationDegrees();
        m_transform->localScale = {sc.x, sc.y, m_transform->localScale.z};
    }
    bool nowActive = activeInHierarchy();
    if (m_live && wasActive != nowActive) Lifecycle::Propagate(*this, nowActive);
}

// Takes the first child that matches at each level and never backtracks: if two children are
// called A and only the second has a B, "A/B" gives null.
GameObject* GameObject::FindChild(const std::string& path) const {
    const GameObject* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        for (auto& ch : cur->m_children)
            if (ch->m_name == seg) {
                next = ch.get();
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const {
    std::string p = m_name;
    for (const GameObject* g = m_parent; g; g = g->m_parent) p = g->m_name + "/" + p;
    return p;
}

GameObject* GameObject::Root() {
    GameObject* g = this;
    while (g->m_parent) g = g->m_parent;
    return g;
}

// On a dormant or inactive object the component is only stored. On a live, active one it wakes
// before this returns.
Component* GameObject::AddComponentObject(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    c->AttachTo(this);
    m_components.push_back(std::move(c));
    if (m_live && activeInHierarchy()) {
        Lifecycle::Wake(*raw);
        // Waking runs component code that may disable the component or deactivate the object, so
        // both are checked again before enabling.
        if (raw->enabled() && activeInHierarchy()) Lifecycle::Enable(*raw);
    }
    return raw;
}

bool GameObject::RemoveComponent(Component* c) {
    if (!c || c == m_transform || c->gameObject() != this || c->IsDestroyRequested()) return false;
    Destroy(c);
    return true;
}

Component* GameObject::GetComponentByClass(const std::string& className) const {
    for (auto& c : m_components)
        if (c->GetClass().IsA(className)) return c.get();
    return nullptr;
}

// Neither the object's active state nor a component's enabled flag is checked. Components added by
// a receiver during the loop are reached too, since the size is read again each round.
void GameObject::SendMessage(const std::string& method, const Value& arg, bool requireReceiver) {
    bool received = false;
    // Index loop: a receiver may add components.
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        const MethodInfo* m = c->GetClass().FindMethod(method);
        if (!m) continue;
        received = true;
        m->call(c, arg);
    }
    if (!received && requireReceiver)
        LogError("SendMessage " + method + " has no receiver! (object \"" + Path() + "\")");
}

// requireReceiver is judged on this object's own components; the descendants are called with false
// and so log nothing.
void GameObject::BroadcastMessage(const std::string& method, const Value& arg, bool requireReceiver) {
    SendMessage(method, arg, requireReceiver);
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->BroadcastMessage(method, arg, false);
}

// The first segment must name the given root itself, and every object along the path must have its
// own active flag set. Ancestors of root are not examined, so the caller must reach it through
// active objects.
static GameObject* FindActivePath(GameObject* root, const std::string& path) {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    if (root->name() != first || !root->activeSelf()) return nullptr;
    if (slash == std::string::npos) return root;
    GameObject* cur = root;
    size_t start = slash + 1;
    while (cur) {
        size_t next = path.find('/', start);
        std::string seg = path.substr(start, next == std::string::npos ? std::string::npos : next - start);
        GameObject* found = nullptr;
        for (auto& ch : cur->children())
            if (ch->name() == seg && ch->activeSelf()) {
                found = ch.get();
                break;
            }
        cur = found;
        if (next == std::string::npos) break;
        start = next + 1;
    }
    return cur;
}

// Depth first, parent before children. An inactive object hides its whole subtree.
static GameObject* FindActiveByName(GameObject* g, const std::string& name) {
    if (!g->activeSelf()) return nullptr;
    if (g->name() == name) return g;
    for (auto& ch : g->children())
        if (auto* r = FindActiveByName(ch.get(), name)) return r;
    return nullptr;
}

// "Canvas" matches at any depth, "/Canvas" matches a root only, and "Canvas/PopUps" is tried from
// each root and then from the active objects below it.
GameObject* GameObject::Find(const std::string& pathOrName) {
    Engine* e = Engine::Current();
    if (!e || pathOrName.empty()) return nullptr;
    GameObject* result = nullptr;
    bool isPath = pathOrName.find('/') != std::string::npos;
    std::string p = pathOrName[0] == '/' ? pathOrName.substr(1) : pathOrName;
    e->ForEachRoot([&](GameObject* root) {
        // ForEachRoot has no early exit, so the remaining roots are skipped here and the first
        // match stands.
        if (result) return;
        if (isPath) {
            // A path may start at a root or anywhere below one.
            result = FindActivePath(root, p);
            if (!result && pathOrName[0] != '/') {
                std::string first = p.substr(0, p.find('/'));
                std::vector<GameObject*> stack{root};
                while (!stack.empty() && !result) {
                    GameObject* g = stack.back();
                    stack.pop_back();
                    if (!g->activeSelf()) continue;
                    if (g->name() == first && g != root) result = FindActivePath(g, p);
                    for (auto& ch : g->children()) stack.push_back(ch.get());
                }
            }
        } else {
            result = FindActiveByName(root, p);
        }
    });
    return result;
}

// ---- Instantiate, Destroy ---------------------------------------------------------------

namespace {
// First pass of a copy: creates objects and components and records each original with its
// counterpart. Fields wait for CopyFields, because a field may refer to an object that comes later
// in the tree. The copy is dormant, so SetActive and AddComponentObject wake nothing here.
void CloneTree(const GameObject* src, GameObject* dst, std::unordered_map<const Object*, Object*>& map) {
    map[src] = dst;
    dst->SetActive(src->activeSelf());
    // Transform values.
    Component* dt = dst->transform();
    const Component* st = src->transform();
    map[st] = dt;
    for (auto& sc : src->components()) {
        // The new object's constructor already made its transform, so the two are only paired in
        // the map.
        if (sc.get() == st) continue;
        const ClassInfo& ci = sc->GetClass();
        // A class without a create function is left out of the copy and of the map, so CopyFields
        // skips it as well.
        if (!ci.create) continue;
        auto copy = ci.create();
        copy->SetEnabled(sc->enabled());
        Component* raw = dst->AddComponentObject(std::move(copy));
        map[sc.get()] = raw;
    }
    for (auto& ch : src->children()) {
        bool rect = dynamic_cast<RectTransform*>(ch->transform()) != nullptr;
        auto child = std::make_unique<GameObject>(ch->name(), rect);
        GameObject* raw = dst->AdoptChild(std::move(child));
        CloneTree(ch.get(), raw, map);
    }
}

// References into the copied tree are swapped for their counterparts, and those pointing outside
// it stay shared with the original. Lists are handled item by item, nested ones included.
Value Remap(const Value& v, const std::unordered_map<const Object*, Object*>& map) {
    if (v.type == Value::Type::Object && v.o) {
        auto it = map.find(v.o);
        if (it != map.end()) return Value(it->second);
        return v;
    }
    if (v.type == Value::Type::List) {
        std::vector<Value> items;
        for (auto& i : v.list) items.push_back(Remap(i, map));
        return Value::List(std::move(items));
    }
    return v;
}

// Second pass, run once the map is complete. Transforms are in the map too, so their values are
// copied here.
void CopyFields(const GameObject* src, const std::unordered_map<const Object*, Object*>& map) {
    for (auto& sc : src->components()) {
        auto it = map.find(sc.get());
        if (it == map.end()) continue;
        auto* dc = static_cast<Component*>(it->second);
        // Each ClassInfo lists its own fields, so the base chain is followed to pick up inherited
        // ones. Static fields belong to the class and need no copy.
        for (const ClassInfo* ci = &sc->GetClass(); ci; ci = ci->base)
            for (auto& f : ci->fields) {
                if (f.isStatic) continue;
                std::string why;
                f.set(dc, Remap(f.get(sc.get()), map), why);
            }
        // Runs after this component's fields are set, but components later in the walk have not
        // received theirs yet.
        dc->OnCloned(*sc);
    }
    for (auto& ch : src->children()) CopyFields(ch.get(), map);
}
}  // namespace

// Only the top object gets the suffix: "Coin" becomes "Coin(Clone)" and its children keep their
// names. Waking comes last so that components see their copied fields, parent and scene.
GameObject* Instantiate(const GameObject* original, GameObject* parent) {
    if (!original) return nullptr;
    Engine* e = Engine::Current();
    bool rect = dynamic_cast<RectTransform*>(original->transform()) != nullptr;
    auto root = std::make_unique<GameObject>(original->name() + "(Clone)", rect);
    std::unordered_map<const Object*, Object*> map;
    CloneTree(original, root.get(), map);
    CopyFields(original, map);
    GameObject* raw = root.get();
    if (parent) {
        parent->AdoptChild(std::move(root));
        // Under a dormant parent the copy stays dormant too, and wakes when that tree is woken.
        if (parent->inFrameLoop()) Lifecycle::WakeTree(*raw);
    } else if (e && e->activeScene()) {
        raw->SetSceneRecursive(e->activeScene());
        e->activeScene()->roots.push_back(std::move(root));
        Lifecycle::WakeTree(*raw);
    }
    return raw;
}

// The mark is set before queueing, so a second request in the same frame is ignored. The object
// stays in the tree and usable until the queue is applied.
void Destroy(Object* o) {
    if (!o || o->IsDestroyRequested()) return;
    if (dynamic_cast<Transform*>(o)) return;  // an object's transform goes with it
    o->MarkDestroyRequested();
    if (Engine* e = Engine::Current()) e->QueueDestroy(o);
}

// Works on the root, so calling it for a nested object keeps the entire tree around it. The tree
// moves from its scene's root list to the persistent scene's; the objects keep their addresses,
// and no activation callbacks are sent.
void DontDestroyOnLoad(GameObject* go) {
    Engine* e = Engine::Current();
    if (!go || !e) return;
    go = go->Root();
    if (go->dontDestroyOnLoad) return;
    go->dontDestroyOnLoad = true;
    Scene* from = go->scene();
    if (!from || from == &e->persistentScene()) return;
    auto& roots = from->roots;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == go; });
    if (it == roots.end()) return;
    auto holder = std::move(*it);
    roots.erase(it);
    holder->SetSceneRecursive(&e->persistentScene());
    e->persistentScene().roots.push_back(std::move(holder));
}

}  // namespace engine

