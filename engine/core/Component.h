// Components: the behaviour attached to a GameObject.
//
// Lifecycle calls, in the order the engine makes them (see Engine.h):
//   Awake, OnEnable        when an active object is created or first activated
//   Start                  once, before the first Update
//   FixedUpdate            per fixed step (0.02 s of game time)
//   Update, LateUpdate     per frame while the object is active and the component enabled
//   OnDisable              on deactivation, disabling, and before OnDestroy
//   OnDestroy              when the object is destroyed (end of frame)
// Deactivation or disabling stops the component's timed sequences.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    static const ClassInfo& StaticClass();
    virtual const ClassInfo& GetClass() const { return StaticClass(); }
    static void Bind(ClassBuilder<Component>&) {}

    ~Component() override;

    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;
    const std::string& name() const;

    // Behaviour switch. Transforms ignore it.
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    // Called on a fresh copy made by Instantiate after its fields were copied.
    virtual void OnCloned(const Component& /*original*/) {}

    // Timed sequences (Routine.h). The name serves StopRoutine.
    void StartRoutine(const std::string& name, Routine routine);
    // Starts a registered routine operation by name; false if there is none.
    bool StartRoutine(const std::string& name);
    void StopRoutine(const std::string& name);
    void StopAllRoutines();
    bool IsRoutineRunning(const std::string& name) const;

    // Delayed and repeating calls of registered operations, in game time.
    void Invoke(const std::string& method, float delay);
    void InvokeRepeating(const std::string& method, float delay, float rate);
    void CancelInvoke(const std::string& method = "");
    bool IsInvoking(const std::string& method = "") const;

    // Runs a registered operation of this component by name. False if it has none.
    bool CallMethod(const std::string& method, const Value& arg = {});
    // Delivers to every component of this object (GameObject::SendMessage).
    void SendMessage(const std::string& method, const Value& arg = {}, bool requireReceiver = true);

    // Engine bookkeeping, used by GameObject and the frame loop.
    void AttachTo(GameObject* go) { m_gameObject = go; }
    int updateSlot = -1;  // index in the frame loop's update list, -1 if absent

private:
    friend class Engine;
    friend class GameObject;
    friend struct Lifecycle;
    struct LifeState {
        bool awoken = false;
        bool started = false;
        bool enabledCalled = false;  // OnEnable ran and OnDisable did not since
        bool startQueued = false;
    };
    LifeState& Life() { return m_life; }
    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    LifeState m_life;
};

// Base for game behaviours (a registered class with an `enabled` field).
class Behaviour : public Component {
    ENGINE_CLASS(Behaviour, Component)
};

}  // namespace engine

// Starts the routine member `name` of the component whose member function
// this is, under its own name, spelt once:
// ENGINE_START_ROUTINE(FadeOut, music, 0.1f) is StartRoutine("FadeOut", FadeOut(music, 0.1f)).
#define ENGINE_START_ROUTINE(name, ...) StartRoutine(#name, name(__VA_ARGS__))
