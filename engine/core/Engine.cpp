/*
 * Advances the game clock and runs what depends on it in a fixed order: input, fixed steps, Start,
 * Update, routines, delayed calls, animation, LateUpdate, drawing, destruction and scene loading.
 * Callbacks may stop, destroy or request things while a loop is running, so routines and delayed
 * calls are marked dead, update slots are set to null, and destroys and loads are queued. Frame
 * removes the leftovers once its loops are over. References that can outlive a component are
 * tested before use.
 */
#include "engine/core/Engine.h"

#include "engine/core/Lifecycle.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// ---- routines ---------------------------------------------------------------------------

struct Engine::RoutineEntry {
    // `owner` reads as null once the component is gone. `ownerRaw` keeps the address for
    // comparison, so the entry can still be matched then.
    Ref<Component> owner;
    const Component* ownerRaw;
    std::string name;
    Routine::Handle handle;
    bool running = false;
    // Set when a stop arrives while the coroutine is executing; StepRoutine acts on it.
    bool stopped = false;
    // The coroutine is destroyed and the entry waits for Frame to erase it.
    bool dead = false;
};

// Awaiting a routine moves its handle into the parent's promise, leaving the Routine object empty,
// so the chain becomes the owner. The Child wait tells StepRoutine to start it at once.
void Routine::await_suspend(Handle parent) noexcept {
    parent.promise().child = std::exchange(m_handle, {});
    parent.promise().wait = {WaitKind::Child, 0, 0};
}

// Stores a deadline, not a countdown: 0.5 seconds awaited at time 10 gives 10.5. Game time is
// scaled, so a time scale of 0 holds the routine indefinitely.
void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {WaitKind::GameSeconds, Time::time + seconds, 0};
}
// Real time also advances in PausedFrame, but routines are not resumed there; a wait that runs out
// during a pause ends in the next Frame.
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {WaitKind::RealSeconds, Time::realtimeSinceStartup + seconds, 0};
}
// Remembers the current frame, so a routine started in Update is not resumed again by the routine
// pass later in that same frame.
void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {WaitKind::NextFrame, 0, Time::frameCount};
}

namespace {
Routine::Handle Innermost(Routine::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}
// Works from the innermost routine outwards, because the link to the child lives in the frame that
// destroy() frees.
void DestroyChain(Routine::Handle h) {
    if (!h) return;
    DestroyChain(h.promise().child);
    h.promise().child = {};
    h.destroy();
}
// Searches down from the top for the routine awaiting `h`; empty when `h` is the top itself.
Routine::Handle ParentOf(Routine::Handle top, Routine::Handle h) {
    for (Routine::Handle p = top; p; p = p.promise().child)
        if (p.promise().child == h) return p;
    return {};
}
bool Ready(const WaitRequest& w, Engine::RoutinePhase phase) {
    using Phase = Engine::RoutinePhase;
    switch (w.kind) {
        case WaitKind::NextFrame: return phase == Phase::Frame && Time::frameCount > w.startFrame;
        // The small margin absorbs rounding in the summed clock, which could otherwise delay the
        // wait by a frame.
        case WaitKind::GameSeconds: return phase == Phase::Frame && Time::time + 1e-9 >= w.until;
        case WaitKind::RealSeconds: return phase == Phase::Frame && Time::realtimeSinceStartup + 1e-9 >= w.until;
        case WaitKind::EndOfFrame: return phase == Phase::EndOfFrame;
        case WaitKind::FixedStep: return phase == Phase::FixedStep;
        case WaitKind::None: return phase == Phase::Frame;
        case WaitKind::Child: return false;
    }
    return false;
}
}  // namespace

void Engine::AddRoutine(Component* owner, const std::string& name, Routine::Handle h) {
    auto e = std::make_unique<RoutineEntry>();
    e->owner = owner;
    e->ownerRaw = owner;
    e->name = name;
    e->handle = h;
    RoutineEntry* raw = e.get();
    // Entries live on the heap because the step below may start further routines; the list can
    // then grow without moving the entry being stepped.
    m_routines.push_back(std::move(e));
    StepRoutine(*raw);  // runs up to its first wait
}

// Resumes the innermost routine until the chain reaches a real wait or ends. If A awaits B and B
// returns without waiting, one call runs A, then B, then A again. `running` stops other code from
// resuming or destroying the chain meanwhile.
void Engine::StepRoutine(RoutineEntry& e) {
    e.running = true;
    bool finished = false;
    for (;;) {
        Routine::Handle h = Innermost(e.handle);
        h.resume();
        // Tested before the error and the result, so a routine stopped during this step ends
        // without its exception being logged.
        if (e.stopped) break;
        // An exception at any depth ends the whole chain; it is logged here and does not reach the
        // awaiting routine.
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& ex) {
                LogError("Routine '" + e.name + "' failed: " + ex.what());
            } catch (...) {
                LogError("Routine '" + e.name + "' failed");
            }
            finished = true;
            break;
        }
        if (h.done()) {
            if (h == e.handle) {
                finished = true;
                break;
            }
            Routine::Handle parent = ParentOf(e.handle, h);
            // The link is cleared before the child is destroyed, or Innermost would follow a freed
            // handle on the next turn.
            parent.promise().child = {};
            h.destroy();
            continue;  // the awaiting routine goes on at once
        }
        if (h.promise().wait.kind == WaitKind::Child) continue;  // start the awaited routine
        break;
    }
    e.running = false;
    if (finished || e.stopped) {
        DestroyChain(e.handle);
        e.handle = {};
        e.dead = true;
    }
}

void Engine::ResumeRoutines(RoutinePhase phase) {
    // Routines added during the pass have already run to their first wait, so they are left for a
    // later pass.
    size_t n = m_routines.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *m_routines[i];
        if (e.dead || e.running) continue;
        if (!e.owner) {
            StopRoutines(const_cast<Component*>(e.ownerRaw), nullptr);
            continue;
        }
        if (Ready(Innermost(e.handle).promise().wait, phase)) StepRoutine(e);
    }
}

// A null `name` matches every routine of the owner. Dead entries stay in the list so that a pass
// in progress keeps its indexes.
void Engine::StopRoutines(Component* owner, const std::string* name) {
    for (auto& p : m_routines) {
        RoutineEntry& e = *p;
        if (e.dead || e.ownerRaw != owner) continue;
        if (name && e.name != *name) continue;
        if (e.running) {
            e.stopped = true;  // destroyed as soon as it suspends
        } else {
            DestroyChain(e.handle);
            e.handle = {};
            e.dead = true;
        }
    }
}

// A routine told to stop counts as gone, even while it is still executing.
bool Engine::HasRoutine(const Component* owner, const std::string& name) const {
    for (auto& p : m_routines)
        if (!p->dead && !p->stopped && p->ownerRaw == owner && p->name == name) return true;
    return false;
}

size_t Engine::RoutineCount() const {
    size_t n = 0;
    for (auto& p : m_routines) n += (!p->dead && !p->stopped) ? 1 : 0;
    return n;
}

// ---- delayed calls ----------------------------------------------------------------------

void Engine::AddInvoke(Component* owner, const std::string& method, float delay, float rate, bool repeat) {
    // At time 10, a delay of 2 with a rate of 0.5 falls due at 12, 12.5, 13 and so on, in scaled
    // game time.
    m_invokes.push_back({owner, method, Time::time + delay, rate, repeat});
}

void Engine::CancelInvokes(Component* owner, const std::string* method) {
    for (auto& i : m_invokes)
        if (i.owner.Get() == owner && (!method || i.method == *method)) i.dead = true;
}

bool Engine::HasInvoke(const Component* owner, const std::string* method) const {
    for (auto& i : m_invokes)
        if (!i.dead && i.owner.Get() == owner && (!method || i.method == *method)) return true;
    return false;
}

void Engine::RunInvokes() {
    size_t n = m_invokes.size();
    for (size_t k = 0; k < n; ++k) {
        if (m_invokes[k].dead) continue;
        Component* c = m_invokes[k].owner.Get();
        if (!c) {
            m_invokes[k].dead = true;
            continue;
        }
        if (Time::time + 1e-9 < m_invokes[k].due) continue;
        // The name is copied and the entry updated before the call, since the method may add
        // another invoke and move the vector's storage.
        std::string method = m_invokes[k].method;
        // The next due time counts from the last due time, so a late frame does not shift the
        // schedule. Due at 12 with rate 0.5 but run at 12.7, it becomes 12.5 and runs again next
        // frame: at most one call per frame. The minimum keeps a rate of 0 moving forward.
        if (m_invokes[k].repeat)
            m_invokes[k].due += std::max(m_invokes[k].rate, 0.0001f);
        else
            m_invokes[k].dead = true;
        if (!c->CallMethod(method))
            LogError("Trying to Invoke method: " + c->GetClass().name + "." + method + " couldn't be called.");
    }
    std::erase_if(m_invokes, [](const InvokeEntry& i) { return i.dead; });
}

// ---- engine -----------------------------------------------------------------------------

GameObject* Scene::FindRoot(const std::string& n) const {
    for (auto& r : roots)
        if (r->name() == n) return r.get();
    return nullptr;
}

Engine::Engine() {
    s_current = this;
    Time::Reset();
}

Engine::~Engine() {
    UnloadActive();
    for (auto& r : m_persistent.roots) Lifecycle::TearDownTree(*r);
    m_persistent.roots.clear();
    for (auto& p : m_routines)
        if (!p->dead) DestroyChain(p->handle);
    m_routines.clear();
    // Cleared last, because component destructors reach the engine through it while the roots are
    // being freed.
    if (s_current == this) s_current = nullptr;
}

void Engine::RemoveSystem(EngineSystem* s) { std::erase(m_systems, s); }

// The size is read again on each turn, so a root appended by `f` is visited too.
void Engine::ForEachRoot(const std::function<void(GameObject*)>& f) const {
    if (m_active)
        for (size_t i = 0; i < m_active->roots.size(); ++i) f(m_active->roots[i].get());
    for (size_t i = 0; i < m_persistent.roots.size(); ++i) f(m_persistent.roots[i].get());
}

GameObject* Engine::FindRootByName(const std::string& name) const {
    GameObject* r = m_active ? m_active->FindRoot(name) : nullptr;
    return r ? r : m_persistent.FindRoot(name);
}

void Engine::RegisterUpdatable(Component* c) {
    if (c->updateSlot >= 0) return;
    c->updateSlot = static_cast<int>(m_updatables.size());
    m_updatables.push_back(c);
}

// Leaves a hole instead of erasing, because a frame loop may be indexing the list. The comparison
// keeps an outdated slot from clearing another component's entry.
void Engine::UnregisterUpdatable(Component* c) {
    if (c->updateSlot < 0) return;
    if (static_cast<size_t>(c->updateSlot) < m_updatables.size() && m_updatables[c->updateSlot] == c)
        m_updatables[c->updateSlot] = nullptr;
    c->updateSlot = -1;
}

// The flag keeps a component from being queued twice before its Start is handled.
void Engine::QueueStart(Component* c) {
    if (c->Life().startQueued) return;
    c->Life().startQueued = true;
    m_startQueue.push_back(c);
}

void Engine::QueueDestroy(Object* o) { m_destroyQueue.push_back(o); }

void Engine::AddSceneLoadedListener(Component* owner, std::function<void(const std::string&)> f) {
    // An owner has at most one listener: adding again replaces the old one. The removal also drops
    // listeners whose owner is gone.
    RemoveSceneLoadedListener(owner);
    m_sceneLoaded.push_back({owner, std::move(f)});
}

void Engine::RemoveSceneLoadedListener(Component* owner) {
    std::erase_if(m_sceneLoaded, [&](const Listener& l) { return l.owner.Get() == owner || !l.owner; });
}

void Engine::NotifyApplication(AppNotice what, bool flag) {
    // Targets are collected before the first callback, since a callback may change the hierarchy
    // or destroy a later target, which then reads as null.
    std::vector<Ref<Component>> targets;
    ForEachRoot([&](GameObject* root) {
        std::vector<Component*> comps;
        root->GetComponentsInChildren<Component>(comps, false);
        for (auto* c : comps)
            if (c->enabled()) targets.emplace_back(c);
    });
    for (auto& r : targets) {
        Component* c = r.Get();
        if (!c) continue;
        switch (what) {
            case AppNotice::Pause: c->OnApplicationPause(flag); break;
            case AppNotice::Focus: c->OnApplicationFocus(flag); break;
            case AppNotice::Quit: c->OnApplicationQuit(); break;
        }
    }
}

bool Engine::SceneExists(const std::string& name) const { return m_sceneExists ? m_sceneExists(name) : true; }

bool Engine::RequestLoad(const std::string& name, bool async, std::shared_ptr<AsyncOperation> op) {
    if (!SceneExists(name)) {
        LogError("Scene '" + name + "' couldn't be loaded: there is no scene of that name");
        if (op) {
            op->failed = true;
            op->isDone = true;
        }
        return false;
    }
    // An async request made during frame N is counted down at the end of N and loaded at the end
    // of N + 1; a synchronous one loads at the end of N.
    m_loadRequests.push_back({name, async, std::move(op), async ? 1 : 0});
    return true;
}

void Engine::UnloadActive() {
    if (!m_active) return;
    for (auto* s : m_systems) s->OnSceneUnloading();
    // Every root is torn down before any is freed, so teardown code can still reach objects under
    // other roots.
    for (auto& r : m_active->roots) Lifecycle::TearDownTree(*r);
    m_active->roots.clear();
    m_active.reset();
}

void Engine::WakeScene(Scene& s) {
    // Awake may move roots away (DontDestroyOnLoad) or add new ones, so the
    // roots are taken first; ones added meanwhile woke as they were created.
    std::vector<Ref<GameObject>> roots;
    roots.reserve(s.roots.size());
    for (auto& r : s.roots) roots.emplace_back(r.get());
    for (auto& ref : roots) {
        GameObject* r = ref.Get();
        if (!r || r->inFrameLoop()) continue;
        Lifecycle::WakeTree(*r);
    }
}

bool Engine::LoadSceneNow(const std::string& name, std::string* error) {
    // The new scene is built apart from the active one, so a failed build leaves the current scene
    // in place.
    auto scene = std::make_unique<Scene>(name);
    std::string err;
    if (!m_builder || !m_builder(name, *scene, err)) {
        if (err.empty()) err = "no scene builder";
        LogError("Scene '" + name + "' couldn't be loaded: " + err);
        if (error) *error = err;
        return false;
    }
    UnloadActive();
    m_active = std::move(scene);
    for (auto& r : m_active->roots) r->SetSceneRecursive(m_active.get());
    // Systems are told after the roots know their scene and before the first Awake.
    for (auto* s : m_systems) s->OnSceneBuilt(*m_active);
    WakeScene(*m_active);
    // Iterates over a copy, because a listener may add or remove listeners.
    std::vector<Listener> listeners = m_sceneLoaded;
    for (auto& l : listeners)
        if (l.owner) l.f(name);
    return true;
}

void Engine::ApplySceneLoad() {
    if (m_loadRequests.empty()) return;
    // Async requests count down a frame first; the last synchronous request of the frame wins.
    std::vector<LoadRequest> requests = std::move(m_loadRequests);
    m_loadRequests.clear();
    const LoadRequest* chosen = nullptr;
    for (auto& r : requests) {
        if (r.async && r.framesLeft > 0) {
            r.framesLeft--;
            if (r.op) r.op->progress = 0.9f;
            m_loadRequests.push_back(r);
            continue;
        }
        // Later ready requests replace earlier ones. `chosen` points into the local list, so a
        // load requested while this scene wakes goes to m_loadRequests for a later frame and does
        // not disturb it.
        chosen = &r;
    }
    if (!chosen) return;
    bool ok = LoadSceneNow(chosen->name);
    if (chosen->op) {
        chosen->op->isDone = true;
        chosen->op->progress = 1;
        chosen->op->failed = !ok;
    }
}

void Engine::ApplyDestroys() {
    while (!m_destroyQueue.empty()) {
        // Each batch is moved out because teardown may queue more objects, which the outer loop
        // then handles in the same frame. An object queued twice reads as null the second time.
        std::vector<Ref<Object>> queue = std::move(m_destroyQueue);
        m_destroyQueue.clear();
        for (auto& ref : queue) {
            Object* o = ref.Get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                // Teardown runs while the object is still attached to its parent or scene; it is
                // taken out of the owning list afterwards.
                Lifecycle::TearDownTree(*go);
                if (GameObject* p = go->parent()) {
                    auto holder = p->DetachChild(go);
                } else if (Scene* s = go->scene()) {
                    std::erase_if(s->roots, [&](auto& r) { return r.get() == go; });
                }
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                GameObject* go = c->gameObject();
                Lifecycle::Retire(*c);
                Lifecycle::Destroy(*c);
                auto& comps = const_cast<std::vector<std::unique_ptr<Component>>&>(go->components());
                std::erase_if(comps, [&](auto& p) { return p.get() == c; });
            }
        }
    }
}

void Engine::Frame(float dt) {
    // With dt 0.02 and a time scale of 0.5, deltaTime is 0.01 and unscaledDeltaTime stays 0.02.
    Time::unscaledDeltaTime = dt;
    Time::deltaTime = dt * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::unscaledTime += dt;
    Time::realtimeSinceStartup += dt;
    Time::frameCount++;

    Input::BeginFrame();
    for (auto* s : m_systems) s->AfterInput();

    // Fixed steps.
    float frameDelta = Time::deltaTime;
    // Fixed time catches up with game time in whole steps: with a step of 0.02, reaching 0.05 from
    // 0 runs two steps and carries 0.01 over. The number of steps has no limit, so a long frame
    // runs many.
    while (Time::fixedTime + Time::fixedDeltaTime <= Time::time + 1e-7) {
        Time::fixedTime += Time::fixedDeltaTime;
        Time::inFixedStep = true;
        // Code in a fixed step reads the step length as deltaTime; the frame's own value is
        // restored before Start and Update.
        Time::deltaTime = Time::fixedDeltaTime;
        // Components that have not started are skipped. Start comes later in the frame, so a new
        // component's first FixedUpdate falls in a later frame.
        size_t n = m_updatables.size();
        for (size_t i = 0; i < n; ++i)
            if (Component* c = m_updatables[i]; c && c->Life().started) c->FixedUpdate();
        for (auto* s : m_systems) s->PhysicsStep(Time::fixedDeltaTime);
        ResumeRoutines(RoutinePhase::FixedStep);
        Time::inFixedStep = false;
        Time::deltaTime = frameDelta;
    }

    // Start, then Update.
    for (size_t i = 0; i < m_startQueue.size(); ++i) {
        // The queue may grow during this loop, so a component queued by another's Start is handled
        // in the same frame.
        Component* c = m_startQueue[i].Get();
        if (!c) continue;
        // Cleared before the active check, so a component that is inactive now can be queued again
        // later.
        c->Life().startQueued = false;
        if (c->Life().started || !c->isActiveAndEnabled()) continue;
        c->Life().started = true;
        c->Start();
    }
    m_startQueue.clear();
    {
        size_t n = m_updatables.size();
        for (size_t i = 0; i < n; ++i)
            if (Component* c = m_updatables[i]; c && c->Life().started) c->Update();
    }
    ResumeRoutines(RoutinePhase::Frame);
    RunInvokes();
    for (auto* s : m_systems) s->Animate();
    {
        size_t n = m_updatables.size();
        for (size_t i = 0; i < n; ++i)
            if (Component* c = m_updatables[i]; c && c->Life().started) c->LateUpdate();
    }
    if (drawThisFrame) {
        for (auto* s : m_systems) s->Draw();
        if (onDraw) onDraw();
    }
    ResumeRoutines(RoutinePhase::EndOfFrame);
    // Destruction comes before the clean-up below, which then also removes the routines and update
    // slots it gave up.
    ApplyDestroys();

    // Housekeeping: drop finished routines and holes in the update list.
    std::erase_if(m_routines, [](const std::unique_ptr<RoutineEntry>& e) { return e->dead; });
    if (std::count(m_updatables.begin(), m_updatables.end(), nullptr) > 0) {
        std::erase(m_updatables, nullptr);
        // Slots are indexes into this list, so they must be renumbered after the holes close.
        for (size_t i = 0; i < m_updatables.size(); ++i) m_updatables[i]->updateSlot = static_cast<int>(i);
    }
    // Loading comes last, when no loop of this frame is still running over the old scene.
    ApplySceneLoad();
}

// Advances real time alone: game time and frameCount stand still, and no updates, routines,
// delayed calls, destroys or loads run. Whatever is queued waits for the next Frame.
void Engine::PausedFrame(float dt) {
    Time::unscaledDeltaTime = dt;
    Time::deltaTime = 0;
    Time::realtimeSinceStartup += dt;
    Input::BeginFrame();
    for (auto* s : m_systems) s->WhilePaused();
    if (drawThisFrame) {
        for (auto* s : m_systems) s->Draw();
        if (onDraw) onDraw();
    }
}

// ---- SceneManager -----------------------------------------------------------------------

bool SceneManager::LoadScene(const std::string& name) {
    Engine* e = Engine::Current();
    // True means that the request was accepted; the scene changes when a Frame ends.
    return e && e->RequestLoad(name, false);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    Engine* e = Engine::Current();
    if (!e || !e->RequestLoad(name, true, op)) {
        // Also covers a missing engine, so a caller polling isDone does not wait forever.
        op->failed = true;
        op->isDone = true;
    }
    return op;
}

std::string SceneManager::ActiveSceneName() {
    Engine* e = Engine::Current();
    return e ? e->ActiveSceneName() : "";
}

}  // namespace engine
