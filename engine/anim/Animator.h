// The animator: plays a controller's states on the objects below its own.
//
// Contents:
//   AnimatorUpdateMode   which clock an animator follows
//   Animator             the component: parameters, states, cross-fades, events
//
// Binding. The first use (Awake, or any call before it) loads the controller
// through AnimationLibrary and resolves every curve of every state once:
// object path → component → registered field. A target that cannot be found
// is a LogError naming the animator's object, the controller, the clip, the
// path and the field; that curve is then skipped. A target that dies later
// is looked up again by its path once; if that fails it is skipped until the
// next state change. The frame loop never searches by name.
//
// One frame (AnimationSystem calls Advance once per frame for each enabled
// animator on an active object; inactive objects do not advance):
//   1. every layer's state time moves on by dt × speed × the state's speed;
//   2. clip events whose time was crossed fire in order, as
//      gameObject()->SendMessage(function, arg, false). The first frame of a
//      state includes its start time, so an event at 0 fires as it is entered;
//      an event at the clip's end fires on the frame that reaches the end. A
//      long frame fires everything it crossed, loops included;
//   3. transitions are checked ("Any" ones first, then the state's own, in
//      file order) and at most one fires per layer; it consumes the triggers
//      it tested;
//   4. each layer writes its pose (layers in order, a later one wins).
// A non-looping clip holds its last pose once it ends. A state entered by a
// transition starts on the next frame, so a state entered and left in one
// frame fires no event.
//
// Cross-fades (CrossFade, transitions with a duration). The current state
// switches at once (IsInState answers the new one); the pose blends from the
// pose at the moment of the switch to the new state's over the duration:
// numbers and colours are lerped, bools and active flags switch at the end.
// The state left behind no longer advances and fires no more events.
//
// Re-entrancy. Event receivers (and OnEnable/OnDisable of objects the clip
// switches on or off) may call any operation of this animator: Play and
// CrossFade take effect at once and cut short what is left of the frame's
// events for the state that was left; disabling the animator or its object
// stops the frame there.
//
// Enable and disable. An animator that is disabled and enabled again (or whose
// object is) restarts at its default state with default parameters, unless
// keepStateOnDisable is set; its first enable keeps whatever was set since it
// bound. Calls made while it is inactive are applied but it does not advance.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class AnimatorController;
class AnimationClip;
struct AnimationCurve;
struct AnimationEvent;
struct FieldInfo;
class AnimationSystem;

enum class AnimatorUpdateMode {
    Normal = 0,        // game time: Time::deltaTime (stops when timeScale is 0)
    UnscaledTime = 1,  // real time: Time::unscaledDeltaTime (pop-ups over a paused game)
};

class Animator : public Behaviour {
    ENGINE_CLASS(Animator, Behaviour)
public:
    // ---- scene-settable fields --------------------------------------------------------
    std::string controller;    // content path, "anim/curtain.controller.json"
    std::string defaultState;  // start state instead of the controller's default ("" = that one)
    float speed = 1;           // multiplies every state's speed; below 0 counts as 0
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable = false;

    ~Animator() override;

    // ---- parameters (unknown names log a warning once per name) ------------------------
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name);  // also answers whether a trigger is pending
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    // ---- states ------------------------------------------------------------------------
    // Jumps to the state (of whichever layer has it) at normalized time 0 or the
    // given one, cancelling a cross-fade; events at that time fire on the next advance.
    void Play(const std::string& state);
    void Play(const std::string& state, float normalizedTime);
    // Switches to the state at its start, blending the pose over `duration` seconds.
    void CrossFade(const std::string& state, float duration);
    bool IsInState(const std::string& state) const;   // the current state of any layer
    const std::string& GetCurrentStateName(int layer = 0) const;  // "" when nothing plays
    // Time in the current state over its clip's length (a state without a clip,
    // or a clip of length 0, counts as 1 s long). Keeps growing past 1; a loop's
    // whole part counts the loops.
    float GetNormalizedTime(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;  // a cross-fade is blending
    bool HasState(const std::string& state);

    // Loads the controller again and re-resolves every target (after code has
    // changed the object tree, or the controller field). Restarts at the default
    // state. Returns false when the controller or a target is missing; each
    // problem is logged. Content tests call it on dormant scene objects.
    bool Rebind();
    const AnimatorController* boundController() const { return m_ctrl.get(); }

    // Moves time on by dt seconds and writes the pose (AnimationSystem calls it).
    void Advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AnimationSystem;
    enum class TargetKind : unsigned char { Active, Bool, Int, Float, Vec2, Vec3, Color };
    struct Sample {
        float v[4] = {0, 0, 0, 0};
        bool flag = false;
    };
    struct Binding {
        const AnimationCurve* curve = nullptr;  // the first curve naming this target
        const AnimationClip* clip = nullptr;
        Ref<GameObject> object;
        Ref<Component> component;
        const FieldInfo* field = nullptr;
        TargetKind kind = TargetKind::Float;
        int part = -1;       // 0..3: one entry of a vector or colour field
        bool broken = false; // never resolved (reported at bind)
        bool lost = false;   // died and could not be found again; retried on state entry
    };
    struct Layer {
        int state = -1;
        double time = 0;         // seconds into the state, state speed applied
        double eventCursor = 0;  // events at state times up to here have fired
        bool fading = false;
        double fadeDuration = 0, fadeElapsed = 0;
        unsigned generation = 0;  // changes on every state entry
        std::vector<std::vector<int>> curveBindings;  // by state, by curve: binding or -1
        std::vector<int> used;                         // bindings any state of the layer writes
        std::vector<Sample> from;                      // cross-fade start pose, by binding
    };

    bool EnsureBound();
    bool BindController();
    int AddBinding(const AnimationCurve& curve, const AnimationClip& clip, bool& ok);
    bool Resolve(Binding& b, std::string* why);
    void ResetToDefaults();
    bool FindState(const std::string& name, int& layer, int& state);
    void EnterState(size_t layer, int state, float normalizedTime, float fade);
    double StateLength(size_t layer, int state) const;
    bool StepLayer(size_t layer, float dt, unsigned epoch);
    bool FireEvents(size_t layer, const AnimationClip& clip, unsigned epoch);
    bool FireEvent(size_t layer, const AnimationEvent& e, unsigned generation, unsigned epoch);
    void EvaluateTransitions(size_t layer);
    bool ApplyLayer(size_t layer, unsigned epoch);
    Component* Target(Binding& b, GameObject** go);
    void Write(Binding& b, const Sample& s, int dimension);
    void Read(Binding& b, Sample& s);
    int ParameterIndex(const std::string& name, const char* op);
    bool WarnOnce(const char* kind, const std::string& name);  // true the first time
    std::string Where() const;
    std::string ParametersText() const;

    std::shared_ptr<const AnimatorController> m_ctrl;
    std::string m_boundPath;
    bool m_bound = false;
    bool m_enabledBefore = false;
    unsigned m_epoch = 0;  // changes on bind, enable and disable: work in progress must stop
    std::vector<bool> m_params;
    std::vector<Binding> m_bindings;
    std::vector<Layer> m_layers;
    std::vector<std::string> m_warned;
    std::string m_why;  // scratch for FieldInfo::set
    int m_systemSlot = -1;
};

}  // namespace engine
