/*
 * Runs the onClick listeners when the button is clicked, and lets tools and the scene loader reach
 * the listeners that came from the scene. A tap and a call from code both end in Press, which
 * checks the button's state. The onClickCalls field, PersistentCalls and FindByCall all work on
 * the same vector inside onClick, so a change through one shows in the others.
 */
#include "engine/ui/Button.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

ENGINE_REGISTER(Button)
void Button::Bind(ClassBuilder<Button>& b) {
    ENGINE_METHOD(b, Press);
    // The scene listeners as data, registered by hand: [[target, method, arg], ...].
    FieldInfo f;
    f.name = "onClickCalls";
    f.type = Value::Type::List;  // of [target, method, arg]
    f.itemType = Value::Type::List;
    // Builds a new list on each read; editing the result changes nothing until it is set back.
    f.get = [](Component* c) {
        std::vector<Value> items;
        for (const PersistentCall& pc : static_cast<Button*>(c)->onClick.persistentCalls())
            items.push_back(Value::List({Value(static_cast<Object*>(pc.target.Get())), Value(pc.method), pc.arg}));
        return Value::List(std::move(items));
    };
    f.set = [](Component* c, const Value& v, std::string& why) {
        if (v.type != Value::Type::List) {
            why = "expects a list of [target, method, arg]";
            return false;
        }
        // Entries are gathered here and moved in only once all have passed, so a bad one leaves
        // the old listeners untouched: [[a, "M"], 5] fails at the 5 and "M" is not added.
        std::vector<PersistentCall> calls;
        for (const Value& item : v.list) {
            if (item.type != Value::Type::List || item.list.size() < 2) {
                why = "expects [target, method, arg] entries";
                return false;
            }
            PersistentCall pc;
            // Null when the object is null or not a Component; the entry is kept all the same, so
            // the list keeps its length and order.
            pc.target = dynamic_cast<Component*>(item.list[0].o);
            pc.method = item.list[1].ToString();
            // The argument is optional: a two-item entry keeps the default one.
            if (item.list.size() > 2) pc.arg = item.list[2];
            calls.push_back(std::move(pc));
        }
        static_cast<Button*>(c)->onClick.persistentCalls() = std::move(calls);
        return true;
    };
    b.Raw().fields.push_back(std::move(f));
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    // Checked here and not in the callers, so code cannot click a disabled or non-interactable
    // button either.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

std::vector<PersistentCall>* Button::PersistentCalls(const std::string& eventName) {
    // Hands out the live vector, not a copy; null means the button has no event of that name.
    return eventName == "onClick" ? &onClick.persistentCalls() : nullptr;
}

namespace {
bool SameArg(const Value& a, const Value& b) {
    using T = Value::Type;
    auto numeric = [](const Value& v) { return v.type == T::Int || v.type == T::Float || v.type == T::Bool; };
    // Ints, floats and bools compare by value whatever their type: Int 3 and Float 3.00005 differ
    // by less than 0.0001 and match. Any other pair compares as text.
    if (numeric(a) && numeric(b)) return std::fabs(a.AsFloat() - b.AsFloat()) < 1e-4f;
    return a.ToString() == b.ToString();
}

// Walks depth first, an object before its children, and skips the whole subtree of an inactive
// one. The first interactable match sets best, which stops the rest of the walk; the first match
// that is not interactable is only remembered, as a better one may follow.
void Collect(GameObject* go, const std::string& method, const Value* arg, Button*& best, Button*& fallback) {
    if (best || !go->activeSelf()) return;
    for (auto& c : go->components()) {
        auto* b = dynamic_cast<Button*>(c.get());
        if (!b || !b->enabled()) continue;
        for (const PersistentCall& pc : b->onClick.persistentCalls()) {
            if (pc.method != method || (arg && !SameArg(pc.arg, *arg))) continue;
            if (b->IsInteractable()) {
                best = b;
                return;
            }
            if (!fallback) fallback = b;
        }
    }
    for (auto& ch : go->children()) Collect(ch.get(), method, arg, best, fallback);
}
}  // namespace

Button* Button::FindByCall(const std::string& method, const Value* arg) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    Button *best = nullptr, *fallback = nullptr;
    // Once best is set, Collect returns at once for the remaining roots.
    e->ForEachRoot([&](GameObject* root) { Collect(root, method, arg, best, fallback); });
    return best ? best : fallback;
}

}  // namespace engine
