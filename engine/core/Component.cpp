/*
 * Passes a component's routines, delayed calls and clean-up on to the current Engine, and decides
 * when a change of the enabled flag reaches the lifecycle callbacks. The engine keeps the timers
 * and finds them again by component and name. Calls by name go through the class's registered
 * methods.
 */
#include "engine/core/Component.h"

#include "engine/core/Lifecycle.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

const ClassInfo& Component::StaticClass() {
    static ClassInfo info = [] {
        ClassInfo i;
        i.name = "Component";
        return i;
    }();
    return info;
}

ENGINE_REGISTER(Behaviour)
void Behaviour::Bind(ClassBuilder<Behaviour>& b) {
    // The flag lives in Component, behind SetEnabled.
    b.Property("enabled", &Component::enabled, &Component::SetEnabled);
}

// The engine's routine entries and update list hold this address, so both are cleared before the
// memory goes.
Component::~Component() {
    if (Engine* e = Engine::Current()) {
        e->StopRoutines(this, nullptr);
        e->UnregisterUpdatable(this);
    }
}

Transform* Component::transform() const { return m_gameObject ? m_gameObject->transform() : nullptr; }

// The static empty string gives the returned reference something lasting to point to when there is
// no object.
const std::string& Component::name() const {
    static const std::string none;
    return m_gameObject ? m_gameObject->name() : none;
}

bool Component::isActiveAndEnabled() const { return m_enabled && m_gameObject && m_gameObject->activeInHierarchy(); }

void Component::SetEnabled(bool value) {
    if (m_enabled == value) return;
    m_enabled = value;
    // The flag is stored even when the object is inactive or outside the frame loop; just the
    // callbacks are skipped.
    if (!m_gameObject || !m_gameObject->inFrameLoop() || !m_gameObject->activeInHierarchy()) return;
    if (value) {
        Lifecycle::Wake(*this);
        Lifecycle::Enable(*this);
    } else if (m_life.enabledCalled) {
        // Reached only if OnEnable ran without an OnDisable since, which keeps the two calls
        // paired.
        Lifecycle::Disable(*this);
    }
}

void Component::StartRoutine(const std::string& name, Routine routine) {
    Engine* e = Engine::Current();
    if (!e || !routine.Valid()) return;
    if (!isActiveAndEnabled()) {
        LogWarning("Routine '" + name + "' not started: " + this->name() + " is inactive");
        return;
    }
    // Release() hands the coroutine to the engine, which runs it up to its first wait before this
    // call returns.
    e->AddRoutine(this, name, routine.Release());
}

bool Component::StartRoutine(const std::string& name) {
    const MethodInfo* m = GetClass().FindMethod(name);
    if (!m || !m->isRoutine) return false;
    // True means that the operation was found and called, not that a routine is now running.
    m->call(this, {});
    return true;
}

void StartRoutineOn(Component* c, const std::string& name, Routine&& r) { c->StartRoutine(name, std::move(r)); }

void Component::StopRoutine(const std::string& name) {
    if (Engine* e = Engine::Current()) e->StopRoutines(this, &name);
}
void Component::StopAllRoutines() {
    if (Engine* e = Engine::Current()) e->StopRoutines(this, nullptr);
}
bool Component::IsRoutineRunning(const std::string& name) const {
    Engine* e = Engine::Current();
    return e && e->HasRoutine(this, name);
}

void Component::Invoke(const std::string& method, float delay) {
    if (Engine* e = Engine::Current()) e->AddInvoke(this, method, delay, 0, false);
}
void Component::InvokeRepeating(const std::string& method, float delay, float rate) {
    if (Engine* e = Engine::Current()) e->AddInvoke(this, method, delay, rate, true);
}
void Component::CancelInvoke(const std::string& method) {
    // An empty name becomes null, which the engine takes as every method of this component.
    if (Engine* e = Engine::Current()) e->CancelInvokes(this, method.empty() ? nullptr : &method);
}
bool Component::IsInvoking(const std::string& method) const {
    Engine* e = Engine::Current();
    return e && e->HasInvoke(this, method.empty() ? nullptr : &method);
}

bool Component::CallMethod(const std::string& method, const Value& arg) {
    const MethodInfo* m = GetClass().FindMethod(method);
    if (!m) return false;
    m->call(this, arg);
    return true;
}

void Component::SendMessage(const std::string& method, const Value& arg, bool requireReceiver) {
    if (m_gameObject) m_gameObject->SendMessage(method, arg, requireReceiver);
}

}  // namespace engine
