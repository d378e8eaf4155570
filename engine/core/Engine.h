// The frame loop, the scene manager and the schedulers.
//
// Contents:
//   EngineSystem   hooks for the subsystems the loop drives (event system, physics, drawing)
//   Engine         owns the loaded scenes and runs one frame at a time
//   SceneManager   the static face of scene loading that game code uses
//
// One frame, in order:
//   input read → event system → fixed steps (FixedUpdate, physics, fixed-step waits)
//   → Start of new components → Update → routines (next frame / seconds waits)
//   and delayed calls → animators and particles → LateUpdate → draw (when asked)
//   → end-of-frame waits → destroys → a requested scene load.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string n) : name(std::move(n)) {}
    std::string name;
    std::vector<std::unique_ptr<GameObject>> roots;
    GameObject* FindRoot(const std::string& n) const;
};

// A subsystem that takes part in the frame. Registered with Engine::AddSystem.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void AfterInput() {}
    virtual void PhysicsStep(float /*dt*/) {}
    virtual void Animate() {}
    virtual void Draw() {}
    virtual void OnSceneUnloading() {}
    // A scene was built and is about to become the active one: its objects
    // exist, inactive ones included, and none of them has woken yet.
    virtual void OnSceneBuilt(const Scene& /*scene*/) {}
    // Each frame while the application is paused (PausedFrame), after input.
    virtual void WhilePaused() {}
};

// Builds the objects of a scene by name; supplied by the scene-file loader.
// Returns false with a message when the scene is unknown or broken; nothing
// of a failed scene is kept.
using SceneBuilder = std::function<bool(const std::string& name, Scene& into, std::string& error)>;

struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
    bool failed = false;
};

class Engine {
public:
    Engine();
    ~Engine();
    static Engine* Current() { return s_current; }

    void SetSceneBuilder(SceneBuilder b) { m_builder = std::move(b); }
    void AddSystem(EngineSystem* s) { m_systems.push_back(s); }
    void RemoveSystem(EngineSystem* s);

    // Runs one frame of dt seconds of real time.
    void Frame(float dt);
    // A frame while the application is paused (in the background, or under a
    // full-screen ad): real time advances and input is read, but game time,
    // updates, routines, delayed calls and animations stand still; the
    // systems' WhilePaused hooks run and the frame is drawn when asked.
    void PausedFrame(float dt);
    // Loads a scene now (start-up and tests); the normal path is SceneManager::LoadScene.
    bool LoadSceneNow(const std::string& name, std::string* error = nullptr);

    // Scene state.
    Scene* activeScene() const { return m_active.get(); }
    Scene& persistentScene() { return m_persistent; }
    std::string ActiveSceneName() const { return m_active ? m_active->name : ""; }
    // Every root object of the loaded scenes (the active one first, then the persistent ones).
    void ForEachRoot(const std::function<void(GameObject*)>& f) const;
    GameObject* FindRootByName(const std::string& name) const;

    // Scene-load requests (applied at the end of the frame).
    bool RequestLoad(const std::string& name, bool async, std::shared_ptr<AsyncOperation> op = nullptr);
    bool SceneExists(const std::string& name) const;
    using SceneExistsFn = std::function<bool(const std::string&)>;
    void SetSceneExists(SceneExistsFn f) { m_sceneExists = std::move(f); }

    // Scene-loaded listeners, keyed by their owner component.
    void AddSceneLoadedListener(Component* owner, std::function<void(const std::string&)> f);
    void RemoveSceneLoadedListener(Component* owner);

    // Frame-loop membership (GameObject activation keeps these current).
    void RegisterUpdatable(Component* c);
    void UnregisterUpdatable(Component* c);
    void QueueStart(Component* c);
    void QueueDestroy(Object* o);
    // The application paused or resumed (flag: paused), lost or regained the
    // focus (flag: has it), or is quitting (flag unused): every enabled component hears it.
    enum class AppNotice { Pause, Focus, Quit };
    void NotifyApplication(AppNotice what, bool flag);
    // The points of a frame where waiting routines resume: after Update (the
    // frame's waits: a frame, game or real seconds), after each physics step,
    // and at the end of the frame.
    enum class RoutinePhase { Frame, FixedStep, EndOfFrame };

    // Routines and delayed calls.
    void AddRoutine(Component* owner, const std::string& name, Routine::Handle h);
    void StopRoutines(Component* owner, const std::string* name);  // nullptr: all of them
    bool HasRoutine(const Component* owner, const std::string& name) const;
    size_t RoutineCount() const;
    void AddInvoke(Component* owner, const std::string& method, float delay, float rate, bool repeat);
    void CancelInvokes(Component* owner, const std::string* method);
    bool HasInvoke(const Component* owner, const std::string* method) const;

    bool drawThisFrame = true;  // backends set it; headless draws only on request
    std::function<void()> onDraw;

private:
    struct RoutineEntry;
    struct InvokeEntry {
        Ref<Component> owner;
        std::string method;
        double due;
        float rate;
        bool repeat;
        bool dead = false;
    };
    void ResumeRoutines(RoutinePhase phase);
    void StepRoutine(RoutineEntry& e);
    void RunInvokes();
    void ApplyDestroys();
    void ApplySceneLoad();
    void UnloadActive();
    void WakeScene(Scene& s);

    static inline Engine* s_current = nullptr;
    SceneBuilder m_builder;
    SceneExistsFn m_sceneExists;
    std::unique_ptr<Scene> m_active;
    Scene m_persistent{"DontDestroyOnLoad"};
    std::vector<EngineSystem*> m_systems;
    std::vector<Component*> m_updatables;  // nullptr holes are compacted at the end of the frame
    std::vector<Ref<Component>> m_startQueue;
    std::vector<Ref<Object>> m_destroyQueue;
    struct LoadRequest {
        std::string name;
        bool async;
        std::shared_ptr<AsyncOperation> op;
        int framesLeft;
    };
    std::vector<LoadRequest> m_loadRequests;
    struct Listener {
        Ref<Component> owner;
        std::function<void(const std::string&)> f;
    };
    std::vector<Listener> m_sceneLoaded;
    std::vector<std::unique_ptr<RoutineEntry>> m_routines;
    std::vector<InvokeEntry> m_invokes;
    double m_fixedAccumulator = 0;
    bool m_inRoutinePass = false;
};

// The first T in the loaded scenes, inactive objects included (the active
// scene's roots first, then the persistent ones); nullptr when there is none.
// A tree-wide search: for lazy singleton look-ups, not for every frame.
template <class T>
T* FindObjectOfType() {
    Engine* e = Engine::Current();
    T* found = nullptr;
    if (e)
        e->ForEachRoot([&](GameObject* root) {
            if (!found) found = root->GetComponentInChildren<T>(true);
        });
    return found;
}

struct SceneManager {
    // Applied at the end of this frame. An unknown name writes an error line and returns false.
    static bool LoadScene(const std::string& name);
    // Finishes on a later frame.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::string ActiveSceneName();
};

}  // namespace engine
