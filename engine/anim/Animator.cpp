// Sections: registration · binding · parameters and states · the frame · reading and writing targets
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Slack for comparing accumulated frame times with key, event and exit times.
constexpr double kTimeSlack = 1e-5;
// A frame that spans more loops than this fires the events of the last ones only.
constexpr double kMaxLoopsPerFrame = 64;

bool HasReceiver(const GameObject* go, const std::string& method) {
    for (auto& c : go->components())
        if (c->GetClass().FindMethod(method)) return true;
    return false;
}

// Maps unbounded state time into the clip. With length 0.9, a state time of 2.0 gives 0.2 when
// looping and 0.9 when not. A length of zero returns early, since fmod by zero is NaN.
double ClipTime(const AnimationClip& clip, double stateTime) {
    if (clip.length <= 0) return 0;
    return clip.loop ? std::fmod(stateTime, static_cast<double>(clip.length))
                     : std::min(stateTime, static_cast<double>(clip.length));
}
}  // namespace

// ---- registration -----------------------------------------------------------------------

ENGINE_REGISTER(Animator)
void Animator::Bind(ClassBuilder<Animator>& b) {
    ENGINE_FIELD(b, controller);
    ENGINE_FIELD(b, defaultState);
    ENGINE_FIELD(b, speed);
    ENGINE_FIELD(b, updateMode);
    ENGINE_FIELD(b, keepStateOnDisable);
    // Reads for the automation driver and `dump`.
    b.Property("currentState", [](const Animator& a) { return a.GetCurrentStateName(); });
    b.Property("normalizedTime", [](const Animator& a) { return a.GetNormalizedTime(); });
    b.Property("inTransition", [](const Animator& a) { return a.IsInTransition(); });
    b.Property("parameters", &Animator::ParametersText);
    ENGINE_METHOD(b, SetTrigger);
    ENGINE_METHOD(b, ResetTrigger);
    ENGINE_METHOD_AS(b, Play, void (Animator::*)(const std::string&));
}

Animator::~Animator() { AnimationSystem::Instance().Unregister(this); }

void Animator::Awake() { EnsureBound(); }

void Animator::OnEnable() {
    EnsureBound();
    // On the first enable, binding has already entered the start states, so a Play made before it
    // is kept. Later enables start over unless keepStateOnDisable is set.
    if (m_enabledBefore && !keepStateOnDisable && m_ctrl) ResetToDefaults();
    m_enabledBefore = true;
    ++m_epoch;
    AnimationSystem::Instance().Register(this);
}

void Animator::OnDisable() {
    // An event or a pose write can disable this animator in the middle of its own Advance. The new
    // epoch makes that Advance stop at its next check.
    ++m_epoch;
    AnimationSystem::Instance().Unregister(this);
}

void Animator::OnDestroy() { AnimationSystem::Instance().Unregister(this); }

std::string Animator::Where() const {
    return "Animator on '" + (gameObject() ? gameObject()->Path() : std::string("?")) + "'";
}

// Compares in place: a repeated warning costs no allocation, even in the frame loop.
bool Animator::WarnOnce(const char* kind, const std::string& name) {
    // Entries are "kind name", so "state Open" has 5 + 1 + 4 characters. Binding doesn't clear the
    // list: a warning given before a rebind is not given again.
    const size_t k = std::strlen(kind);
    for (const std::string& w : m_warned)
        if (w.size() == k + 1 + name.size() && w.compare(0, k, kind) == 0 && w[k] == ' ' &&
            w.compare(k + 1, std::string::npos, name) == 0)
            return false;
    m_warned.push_back(std::string(kind) + " " + name);
    return true;
}

// ---- binding ----------------------------------------------------------------------------

bool Animator::EnsureBound() {
    // A changed controller field takes effect at the next call that gets here. A failed load also
    // counts as bound, so it is not retried every frame, only after a new path or a Rebind.
    if (!m_bound || m_boundPath != controller) BindController();
    return m_ctrl != nullptr;
}

bool Animator::Rebind() { return BindController(); }

bool Animator::BindController() {
    ++m_epoch;
    // Set before the load: ResetToDefaults reaches EnsureBound through FindState, and an unset
    // mark there would start binding again without end.
    m_bound = true;
    m_boundPath = controller;
    m_ctrl.reset();
    m_params.clear();
    m_bindings.clear();
    m_layers.clear();
    if (controller.empty() || !gameObject()) return true;
    std::string error;
    std::shared_ptr<const AnimatorController> ctrl = AnimationLibrary::LoadController(controller, error);
    if (!ctrl) {
        LogError(Where() + ": controller " + controller + " couldn't be loaded: " + error);
        return false;
    }
    m_ctrl = ctrl;
    bool ok = true;
    m_layers.resize(ctrl->layers.size());
    for (size_t l = 0; l < ctrl->layers.size(); ++l) {
        const AnimatorLayerDef& def = ctrl->layers[l];
        Layer& layer = m_layers[l];
        // curveBindings[s][i] is the index in m_bindings for curve i of state s, or -1 if it
        // couldn't be bound. ApplyLayer relies on this pairing, so failed curves take a slot too.
        layer.curveBindings.resize(def.states.size());
        for (size_t s = 0; s < def.states.size(); ++s) {
            const AnimationClip* clip = def.states[s].clip.get();
            if (!clip) continue;
            for (const AnimationCurve& curve : clip->curves) {
                int b = AddBinding(curve, *clip, ok);
                layer.curveBindings[s].push_back(b);
                // used holds each binding of the layer once, however many states animate it.
                // EnterState walks it to take a fade's start values and to retry lost targets.
                if (b >= 0 && std::find(layer.used.begin(), layer.used.end(), b) == layer.used.end())
                    layer.used.push_back(b);
            }
            for (const AnimationEvent& e : clip->events)
                if (!HasReceiver(gameObject(), e.function) && WarnOnce("event", e.function))
                    LogWarning(Where() + " (controller " + controller + ", clip " + clip->path + "): animation event " +
                               e.function + " has no receiver on the object");
        }
    }
    // Binding indices are shared by all layers, so the start samples can be sized only once every
    // layer has added its bindings.
    for (Layer& layer : m_layers) layer.from.assign(m_bindings.size(), Sample{});
    ResetToDefaults();
    return ok;
}

namespace {
// The position in the table is the kind's number: Vec2 stands at 4, so kind becomes 4 and Resolve
// casts it. The search starts at 1, so a None field is refused.
bool KindOf(Value::Type type, int& kind) {
    using V = Value::Type;
    static const V kTypes[] = {V::None, V::Bool, V::Int, V::Float, V::Vec2, V::Vec3, V::Color};  // TargetKind order
    for (int i = 1; i < 7; ++i)
        if (type == kTypes[i]) {
            kind = i;
            return true;
        }
    return false;
}
}  // namespace

// Curves with the same path, component and field share one binding, across states and layers. The
// match is on text, so "anchoredPosition" and "anchoredPosition.x" get separate bindings. Returns
// the index, or -1 for a curve that must be skipped; ok is then false.
int Animator::AddBinding(const AnimationCurve& curve, const AnimationClip& clip, bool& ok) {
    auto fits = [&](const Binding& b) {
        int d = curve.dimension;
        if (b.kind == TargetKind::Active || b.kind == TargetKind::Bool) return d == 0;
        if (b.part >= 0 || b.kind == TargetKind::Int || b.kind == TargetKind::Float) return d == 1;
        if (b.kind == TargetKind::Vec2) return d == 2;
        if (b.kind == TargetKind::Vec3) return d == 2 || d == 3;
        return d == 3 || d == 4;  // colour: rgb keeps the alpha
    };
    auto report = [&](const std::string& why) {
        ok = false;
        LogError(Where() + " (controller " + controller + ", clip " + clip.path + "): " + why + " for " +
                 curve.component + "." + curve.field + " (path '" + curve.path + "')");
    };
    for (size_t i = 0; i < m_bindings.size(); ++i) {
        const AnimationCurve& other = *m_bindings[i].curve;
        if (other.path != curve.path || other.component != curve.component || other.field != curve.field) continue;
        if (m_bindings[i].broken) return -1;  // reported with the first curve
        if (!fits(m_bindings[i])) {
            report("the keys do not fit the field's type");
            return -1;
        }
        return static_cast<int>(i);
    }
    Binding b;
    // Points into a clip that m_ctrl keeps alive; BindController drops both together.
    b.curve = &curve;
    b.clip = &clip;
    std::string why;
    if (!Resolve(b, &why)) {
        report(why);
        // A broken binding is stored too, so later curves for the same target find it above and
        // don't log the error again.
        b.broken = true;
    } else if (!fits(b)) {
        report("the keys do not fit the field's type");
        b.broken = true;
    }
    m_bindings.push_back(b);
    return b.broken ? -1 : static_cast<int>(m_bindings.size() - 1);
}

bool Animator::Resolve(Binding& b, std::string* why) {
    auto fail = [&](const std::string& w) {
        if (why) *why = w;
        return false;
    };
    const AnimationCurve& cv = *b.curve;
    GameObject* self = gameObject();
    GameObject* go = cv.path.empty() ? self : self->FindChild(cv.path);
    if (!go) return fail("no object at path '" + cv.path + "'");
    if (cv.component == "GameObject") {
        if (cv.field != "active") return fail("a GameObject animates only \"active\"");
        b.kind = TargetKind::Active;
        b.object = go;
        return true;
    }
    Component* c = go->GetComponentByClass(cv.component);
    if (!c) return fail("object '" + go->Path() + "' has no " + cv.component);
    // "anchoredPosition.x" splits into the field "anchoredPosition" and the part "x"; with no dot,
    // npos makes substr take the whole name.
    size_t dot = cv.field.find('.');
    std::string name = cv.field.substr(0, dot);
    const FieldInfo* f = c->GetClass().FindField(name);
    if (!f) return fail(cv.component + " has no field '" + name + "'");
    int kind = 0;
    if (f->isStatic || f->isReference || f->isReferenceList || !KindOf(f->type, kind))
        return fail("a " + FieldTypeName(*f) + " field cannot be animated");
    b.kind = static_cast<TargetKind>(kind);
    b.part = -1;
    if (dot != std::string::npos) {
        std::string part = cv.field.substr(dot + 1);
        const char* letters = b.kind == TargetKind::Color  ? "rgba"
                              : b.kind == TargetKind::Vec3 ? "xyz"
                              : b.kind == TargetKind::Vec2 ? "xy"
                                                           : "";
        // The letter's position becomes the part index: "a" in "rgba" gives 3. strchr also matches
        // the terminator, so the !*at test refuses a part that is a null character.
        const char* at = part.size() == 1 ? std::strchr(letters, part[0]) : nullptr;
        if (!at || !*at) return fail("a " + FieldTypeName(*f) + " field has no part '" + part + "'");
        b.part = static_cast<int>(at - letters);
    }
    b.object = go;
    b.component = c;
    b.field = f;
    return true;
}

// ---- parameters and states --------------------------------------------------------------

void Animator::ResetToDefaults() {
    if (!m_ctrl) return;
    m_params.assign(m_ctrl->parameters.size(), false);
    for (size_t p = 0; p < m_ctrl->parameters.size(); ++p) m_params[p] = m_ctrl->parameters[p].defaultValue;
    // Stays -1 if the name isn't found, so no layer matches below and each starts in its own
    // default. When found, it overrides the default of the first layer that has the state.
    int startLayer = -1, startState = -1;
    if (!defaultState.empty() && !FindState(defaultState, startLayer, startState) &&
        WarnOnce("default", defaultState))
        LogError(Where() + ": defaultState \"" + defaultState + "\" is not a state of " + controller);
    for (size_t l = 0; l < m_layers.size(); ++l)
        EnterState(l, static_cast<int>(l) == startLayer ? startState : m_ctrl->layers[l].defaultState, 0, 0);
}

int Animator::ParameterIndex(const std::string& name, const char* op) {
    if (!EnsureBound()) return -1;
    int p = m_ctrl->FindParameter(name);
    if (p < 0 && WarnOnce("parameter", name))
        LogWarning(Where() + ": " + op + ": no parameter \"" + name + "\" in " + controller);
    return p;
}

void Animator::SetBool(const std::string& name, bool value) {
    int p = ParameterIndex(name, "SetBool");
    if (p >= 0) m_params[static_cast<size_t>(p)] = value;
}

bool Animator::GetBool(const std::string& name) {
    int p = ParameterIndex(name, "GetBool");
    return p >= 0 && m_params[static_cast<size_t>(p)];
}

void Animator::SetTrigger(const std::string& name) {
    int p = ParameterIndex(name, "SetTrigger");
    // A trigger is a stored bool that stays set until a transition testing it fires, so two calls
    // before that count once.
    if (p >= 0) m_params[static_cast<size_t>(p)] = true;
}

void Animator::ResetTrigger(const std::string& name) {
    int p = ParameterIndex(name, "ResetTrigger");
    if (p >= 0) m_params[static_cast<size_t>(p)] = false;
}

std::string Animator::ParametersText() const {
    std::string r;
    if (!m_ctrl) return r;
    for (size_t p = 0; p < m_params.size(); ++p)
        r += (p ? "," : "") + m_ctrl->parameters[p].name + "=" + (m_params[p] ? "true" : "false");
    return r;
}

bool Animator::FindState(const std::string& name, int& layer, int& state) {
    if (!EnsureBound()) return false;
    for (size_t l = 0; l < m_ctrl->layers.size(); ++l) {
        int s = m_ctrl->layers[l].FindState(name);
        if (s >= 0) {
            layer = static_cast<int>(l);
            state = s;
            return true;
        }
    }
    return false;
}

bool Animator::HasState(const std::string& name) {
    int l, s;
    return FindState(name, l, s);
}

void Animator::Play(const std::string& state) { Play(state, 0); }

void Animator::Play(const std::string& state, float normalizedTime) {
    int l, s;
    if (!FindState(state, l, s)) {
        if (m_ctrl && WarnOnce("state", state))
            LogWarning(Where() + ": no state \"" + state + "\" in " + controller);
        return;
    }
    EnterState(static_cast<size_t>(l), s, normalizedTime, 0);
}

void Animator::CrossFade(const std::string& state, float duration) {
    if (duration <= 0) return Play(state, 0);
    int l, s;
    if (!FindState(state, l, s)) {
        if (m_ctrl && WarnOnce("state", state))
            LogWarning(Where() + ": no state \"" + state + "\" in " + controller);
        return;
    }
    EnterState(static_cast<size_t>(l), s, 0, duration);
}

// A fade's target counts as current from its first moment, because EnterState sets the state
// before the blend has run.
bool Animator::IsInState(const std::string& state) const {
    if (!m_ctrl) return false;
    for (size_t l = 0; l < m_layers.size(); ++l)
        if (m_layers[l].state >= 0 && m_ctrl->layers[l].states[static_cast<size_t>(m_layers[l].state)].name == state)
            return true;
    return false;
}

const std::string& Animator::GetCurrentStateName(int layer) const {
    static const std::string none;
    if (!m_ctrl || layer < 0 || static_cast<size_t>(layer) >= m_layers.size()) return none;
    int s = m_layers[static_cast<size_t>(layer)].state;
    return s < 0 ? none : m_ctrl->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(s)].name;
}

// In seconds. A state without a clip, or with a zero-length one, counts as 1 second long, so
// normalized time stays defined and an exit time of 0.5 passes after 0.5 s at normal speed.
double Animator::StateLength(size_t layer, int state) const {
    const AnimationClip* clip = m_ctrl->layers[layer].states[static_cast<size_t>(state)].clip.get();
    return clip && clip->length > 0 ? clip->length : 1.0;
}

float Animator::GetNormalizedTime(int layer) const {
    if (!m_ctrl || layer < 0 || static_cast<size_t>(layer) >= m_layers.size()) return 0;
    const Layer& L = m_layers[static_cast<size_t>(layer)];
    // Not wrapped or clamped: 1.35 s into a 0.9 s clip gives 1.5, looping or not.
    return L.state < 0 ? 0 : static_cast<float>(L.time / StateLength(static_cast<size_t>(layer), L.state));
}

bool Animator::IsInTransition(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= m_layers.size()) return false;
    const Layer& L = m_layers[static_cast<size_t>(layer)];
    return L.fading && L.fadeElapsed + kTimeSlack < L.fadeDuration;
}

void Animator::EnterState(size_t layer, int state, float normalizedTime, float fade) {
    Layer& L = m_layers[layer];
    L.fading = fade > 0;
    if (L.fading) {
        // Start values come from the live fields, not from the old clip, so a fade that interrupts
        // another goes on from the half-blended values without a jump.
        for (int b : L.used) Read(m_bindings[static_cast<size_t>(b)], L.from[static_cast<size_t>(b)]);
        L.fadeDuration = fade;
        L.fadeElapsed = 0;
    }
    L.state = state;
    L.time = std::max(0.0f, normalizedTime) * StateLength(layer, state);
    L.eventCursor = L.time - kTimeSlack;  // the start time itself fires on the first advance
    // Tells callers up the stack that the state they were working on has been replaced, even if
    // the same state is entered again.
    ++L.generation;
    for (int b : L.used) {
        Binding& bind = m_bindings[static_cast<size_t>(b)];
        // A lost target is looked up again only on entering a state, so a missing object doesn't
        // cost a search every frame.
        if (bind.lost && Resolve(bind, nullptr)) bind.lost = false;
    }
}

// ---- the frame --------------------------------------------------------------------------

void Animator::Advance(float dt) {
    if (!EnsureBound()) return;
    std::shared_ptr<const AnimatorController> keep = m_ctrl;  // an event may rebind
    const unsigned epoch = m_epoch;
    float d = std::max(0.0f, dt * std::max(0.0f, speed));
    // All layers step before any writes, so the poses show the states chosen this frame. They are
    // written in layer order, so a later layer wins on a field both animate.
    for (size_t l = 0; l < m_layers.size(); ++l)
        if (!StepLayer(l, d, epoch)) return;
    for (size_t l = 0; l < m_layers.size(); ++l)
        if (!ApplyLayer(l, epoch)) return;
}

// False when the animator changed under the step (rebound, disabled, re-enabled).
bool Animator::StepLayer(size_t layer, float dt, unsigned epoch) {
    Layer& L = m_layers[layer];
    if (L.state < 0) return true;
    const AnimatorStateDef& st = m_ctrl->layers[layer].states[static_cast<size_t>(L.state)];
    const unsigned generation = L.generation;
    // The state's speed scales its clip but not the fade: with speed 2 and dt 0.1, time grows by
    // 0.2 and fadeElapsed by 0.1.
    L.time += static_cast<double>(dt) * st.speed;
    if (L.fading) L.fadeElapsed += dt;
    if (st.clip && !st.clip->events.empty()) {
        // FireEvents stops for a new state or a changed animator. Only the second ends the whole
        // Advance; after the first, this layer just skips its transitions.
        if (!FireEvents(layer, *st.clip, epoch)) return m_epoch == epoch;  // else an event chose the state
    } else {
        L.eventCursor = L.time + kTimeSlack;
    }
    if (m_layers[layer].generation == generation) EvaluateTransitions(layer);
    return true;
}

// Fires the events in (cursor, time]. False when an event changed the state or the animator.
bool Animator::FireEvents(size_t layer, const AnimationClip& clip, unsigned epoch) {
    // Looping example: length 0.9, window 0.80001 to 1.00001. first is 0 and last is 1, so an
    // event at 0.85 fires in loop 0, and one at 0.05 fires in loop 1, at 0.95.
    const double lo = m_layers[layer].eventCursor;
    const double hi = m_layers[layer].time + kTimeSlack;
    if (hi <= lo) return true;
    const unsigned generation = m_layers[layer].generation;
    const double len = clip.length;
    if (clip.loop && len > 0) {
        // The cursor starts just below 0, which floor would put in loop -1.
        double first = std::max(0.0, std::floor(lo / len));
        double last = std::floor(hi / len);
        first = std::max(first, last - kMaxLoopsPerFrame);
        for (double k = first; k <= last; ++k)
            for (const AnimationEvent& e : clip.events) {
                double at = e.time + k * len;
                if (at > lo && at <= hi && !FireEvent(layer, e, generation, epoch)) return false;
            }
    } else {
        for (const AnimationEvent& e : clip.events)
            if (e.time > lo && e.time <= hi && !FireEvent(layer, e, generation, epoch)) return false;
    }
    // The next window opens exactly where this one closed, so an event on the border fires once.
    // An early return must not write it: EnterState has set a cursor for the new state, or a
    // rebind has replaced the layers.
    m_layers[layer].eventCursor = hi;
    return true;
}

bool Animator::FireEvent(size_t layer, const AnimationEvent& e, unsigned generation, unsigned epoch) {
    GameObject* go = gameObject();
    if (HasReceiver(go, e.function))
        go->SendMessage(e.function, e.arg, false);
    else if (WarnOnce("event", e.function))
        LogWarning(Where() + ": animation event " + e.function + " has no receiver");
    // The epoch comes first: after a rebind the layer may be gone, and indexing it would be out of
    // range.
    return m_epoch == epoch && m_layers[layer].generation == generation;
}

// At most one transition fires per layer and frame. Any-state transitions are tried before the
// state's own, each list in order, and the first that passes wins.
void Animator::EvaluateTransitions(size_t layer) {
    const AnimatorLayerDef& def = m_ctrl->layers[layer];
    Layer& L = m_layers[layer];
    auto tryFire = [&](int index) {
        const AnimatorTransitionDef& t = def.transitions[static_cast<size_t>(index)];
        // Without this, an any-state transition whose conditions stay true would restart its
        // target every frame.
        if (t.from == AnimatorTransitionDef::kAnyState && t.to == L.state && !t.canTransitionToSelf) return false;
        // Exit times are in clip lengths: 0.75 on a 0.9 s clip passes at 0.675 s, and 2 waits for
        // two full loops.
        if (t.hasExitTime && GetNormalizedTime(static_cast<int>(layer)) + kTimeSlack < t.exitTime) return false;
        for (const AnimatorConditionDef& c : t.conditions) {
            bool v = m_params[static_cast<size_t>(c.parameter)];
            if (c.mode == ConditionMode::IfNot ? v : !v) return false;
        }
        // Triggers are used up only when the transition really fires, so one set before the exit
        // time waits for it. Layers share the parameters, so a later layer no longer sees the
        // trigger this frame.
        for (const AnimatorConditionDef& c : t.conditions)
            if (m_ctrl->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
                m_params[static_cast<size_t>(c.parameter)] = false;
        EnterState(layer, t.to, 0, t.duration);
        return true;
    };
    for (int t : def.anyTransitions)
        if (tryFire(t)) return;
    for (int t : def.stateTransitions[static_cast<size_t>(L.state)])
        if (tryFire(t)) return;
}

// Writes the layer's pose. False when a write changed the animator (a clip that
// switches off its own object, say).
bool Animator::ApplyLayer(size_t layer, unsigned epoch) {
    Layer& L = m_layers[layer];
    if (L.state < 0) return true;
    float w = 1;
    if (L.fading) {
        // w stays 1 and blending is off, so this frame writes the exact clip values and the bool
        // curves held back during the fade.
        if (L.fadeElapsed + kTimeSlack >= L.fadeDuration)
            L.fading = false;
        else
            w = static_cast<float>(L.fadeElapsed / L.fadeDuration);
    }
    const bool blending = L.fading;
    const AnimationClip* clip = m_ctrl->layers[layer].states[static_cast<size_t>(L.state)].clip.get();
    if (!clip) return true;
    const float t = static_cast<float>(ClipTime(*clip, L.time));
    const unsigned generation = L.generation;
    const std::vector<int>& map = L.curveBindings[static_cast<size_t>(L.state)];
    // Only fields with a curve in the current clip are written; others the layer animated before
    // keep their last value.
    for (size_t i = 0; i < clip->curves.size(); ++i) {
        int b = map[i];
        if (b < 0) continue;
        const AnimationCurve& curve = clip->curves[i];
        Sample s;
        curve.Evaluate(t, s.v, s.flag);
        if (blending) {
            if (curve.dimension == 0) continue;  // flags switch when the fade ends
            const Sample& f = m_layers[layer].from[static_cast<size_t>(b)];
            // From -400 towards 0 with w at 0.25 gives -300.
            for (int k = 0; k < curve.dimension; ++k) s.v[k] = f.v[k] + (s.v[k] - f.v[k]) * w;
        }
        Write(m_bindings[static_cast<size_t>(b)], s, curve.dimension);
        if (m_epoch != epoch) return false;
        // The curves left belong to the replaced state. The new one is posed on the next Advance,
        // and the later layers still get their turn.
        if (m_layers[layer].generation != generation) return true;  // the write led to a Play
    }
    return true;
}

// ---- reading and writing targets --------------------------------------------------------

namespace {
// Returns a reference into v, so Write can change a part through it and Read can fetch one.
float& PartOf(Value& v, bool colour, int part) {
    if (colour) {
        switch (part) {
            case 0: return v.c.r;
            case 1: return v.c.g;
            case 2: return v.c.b;
            default: return v.c.a;
        }
    }
    switch (part) {
        case 0: return v.v.x;
        case 1: return v.v.y;
        default: return v.v.z;
    }
}
}  // namespace

// The live target of a binding; a dead one is looked up again by its path once.
Component* Animator::Target(Binding& b, GameObject** go) {
    *go = nullptr;
    if (b.broken || b.lost) return nullptr;
    bool alive = b.kind == TargetKind::Active ? static_cast<bool>(b.object) : static_cast<bool>(b.component);
    // Resolve can find a replacement at the same path, and the binding then carries on with it.
    // Otherwise lost stops further lookups until EnterState tries again.
    if (!alive && !Resolve(b, nullptr)) {
        b.lost = true;
        if (WarnOnce("lost", b.curve->Describe()))
            LogWarning(Where() + " (controller " + controller + ", clip " + b.clip->path + "): the target " +
                       b.curve->Describe() + " is gone");
        return nullptr;
    }
    *go = b.object.Get();
    return b.component.Get();
}

void Animator::Write(Binding& b, const Sample& s, int dimension) {
    GameObject* go = nullptr;
    Component* c = Target(b, &go);
    if (b.kind == TargetKind::Active) {
        // This may switch off the animator's own object; OnDisable then raises the epoch, which
        // ApplyLayer checks after each write.
        if (go) go->SetActive(s.flag);
        return;
    }
    if (!c) return;
    Value v;
    const bool colour = b.kind == TargetKind::Color;
    if (b.part >= 0) {
        // Read, change one part, write back: a curve on x leaves y as other code or curves set it.
        v = b.field->get(c);
        PartOf(v, colour, b.part) = s.v[0];
    } else {
        switch (b.kind) {
            case TargetKind::Bool: v = Value(s.flag); break;
            // lround rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3. A blended
            // int therefore moves in whole steps.
            case TargetKind::Int: v = Value(static_cast<int>(std::lround(s.v[0]))); break;
            case TargetKind::Float: v = Value(s.v[0]); break;
            case TargetKind::Vec2: v = Value(Vec2{s.v[0], s.v[1]}); break;
            case TargetKind::Vec3:
            case TargetKind::Color:
                if (dimension == (colour ? 4 : 3)) {
                    v = colour ? Value(Color{s.v[0], s.v[1], s.v[2], s.v[3]}) : Value(Vec3{s.v[0], s.v[1], s.v[2]});
                } else {  // [x, y] on a vector keeps z; [r, g, b] on a colour keeps alpha
                    v = b.field->get(c);
                    for (int k = 0; k < dimension; ++k) PartOf(v, colour, k) = s.v[k];
                }
                break;
            case TargetKind::Active: break;
        }
    }
    b.field->set(c, v, m_why);
}

// The mirror of Write: fills the same slots of s that Write takes from, so ApplyLayer can blend
// slot by slot. If the component is gone, s keeps what it held.
void Animator::Read(Binding& b, Sample& s) {
    GameObject* go = nullptr;
    Component* c = Target(b, &go);
    if (b.kind == TargetKind::Active) {
        s.flag = go && go->activeSelf();
        return;
    }
    if (!c) return;
    Value v = b.field->get(c);
    const bool colour = b.kind == TargetKind::Color;
    if (b.part >= 0) {
        s.v[0] = PartOf(v, colour, b.part);
        return;
    }
    switch (b.kind) {
        case TargetKind::Bool: s.flag = v.AsBool(); break;
        case TargetKind::Int:
        case TargetKind::Float: s.v[0] = v.AsFloat(); break;
        case TargetKind::Vec2:
        case TargetKind::Vec3:
        case TargetKind::Color:
            for (int k = 0; k < (colour ? 4 : 3); ++k) s.v[k] = PartOf(v, colour, k);
            break;
        case TargetKind::Active: break;
    }
}

}  // namespace engine
