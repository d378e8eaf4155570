/*
 * Turns controller JSON into an AnimatorController whose states and parameters refer to each other
 * by index, and rejects content that could never play properly. Parse drives it: parameters are
 * read first, then each layer's states, then that layer's transitions, because every step resolves
 * names against the lists already filled. Index then sorts the transitions into the order they are
 * tried, and the ring check walks those lists. Helpers report a problem by throwing through Fail;
 * Parse and CheckExitWaits catch it and hand back false with the message.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/JsonCheck.h"

namespace engine {

using json = nlohmann::json;
using anim_json::Fail;

// Linear search returning the first match, or -1. ReadLayer relies on the -1 to detect a duplicate
// before it adds a state, so names in a parsed layer are unique.
int AnimatorLayerDef::FindState(const std::string& n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(const std::string& n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

// Safe to call again after the transitions change, since both lists are rebuilt from nothing. They
// hold indices into `transitions`, not copies, in file order: sources 0, Any, 0 give
// anyTransitions {1} and stateTransitions[0] {0, 2}. A `from` other than kAnyState must be a valid
// state index, as it is used unchecked.
void AnimatorController::Index() {
    for (auto& layer : layers) {
        layer.anyTransitions.clear();
        // Every state gets a list, even an empty one, so ForcedNext can index by any state.
        layer.stateTransitions.assign(layer.states.size(), {});
        for (size_t t = 0; t < layer.transitions.size(); ++t) {
            int from = layer.transitions[t].from;
            if (from == AnimatorTransitionDef::kAnyState)
                layer.anyTransitions.push_back(static_cast<int>(t));
            else
                layer.stateTransitions[static_cast<size_t>(from)].push_back(static_cast<int>(t));
        }
    }
}

namespace {

AnimatorParameterDef ReadParameter(const json& p, const std::string& where) {
    anim_json::CheckKeys(p, {"name", "type", "default"}, where);
    AnimatorParameterDef def;
    def.name = anim_json::Text(p, "name", where);
    std::string type = anim_json::Text(p, "type", where, "bool");
    if (type == "bool")
        def.type = AnimatorParameterType::Bool;
    else if (type == "trigger")
        def.type = AnimatorParameterType::Trigger;
    else
        Fail(where + " (" + def.name + "): type is \"bool\" or \"trigger\"");
    def.defaultValue = anim_json::Flag(p, "default", where, false);
    // A trigger stands for a pending request, so a default of true is refused rather than ignored.
    if (def.type == AnimatorParameterType::Trigger && def.defaultValue)
        Fail(where + " (" + def.name + "): a trigger cannot start set");
    return def;
}

// FindState for names that must exist: the -1 becomes a load error here, so callers can store the
// result without checking it.
int StateIndex(const AnimatorLayerDef& layer, const std::string& name, const std::string& where) {
    int s = layer.FindState(name);
    if (s < 0) Fail(where + ": no state \"" + name + "\" in the layer");
    return s;
}

// Needs the layer's full state list and the controller's full parameter list, because both are
// searched by name here.
AnimatorTransitionDef ReadTransition(const json& t, const AnimatorLayerDef& layer, const AnimatorController& ctrl,
                                     const std::string& where) {
    anim_json::CheckKeys(t, {"from", "to", "conditions", "duration", "hasExitTime", "exitTime", "canTransitionToSelf"},
                         where);
    AnimatorTransitionDef def;
    std::string from = anim_json::Text(t, "from", where);
    std::string to = anim_json::Text(t, "to", where);
    std::string named = where + " (" + from + " -> " + to + ")";
    // "Any" cannot hide a real state, since ReadLayer refuses that name. As a target it fails for
    // the same reason: StateIndex finds no such state.
    def.from = from == "Any" ? AnimatorTransitionDef::kAnyState : StateIndex(layer, from, named);
    def.to = StateIndex(layer, to, named);
    def.duration = anim_json::Seconds(t, "duration", named, 0);
    def.hasExitTime = anim_json::Flag(t, "hasExitTime", named, false);
    def.exitTime = anim_json::Number(t, "exitTime", named, 1);
    def.canTransitionToSelf = anim_json::Flag(t, "canTransitionToSelf", named, false);
    if (t.contains("conditions")) {
        if (!t["conditions"].is_array()) Fail(named + ": \"conditions\" must be a list");
        for (size_t c = 0; c < t["conditions"].size(); ++c) {
            const json& cj = t["conditions"][c];
            std::string cw = named + ": condition " + std::to_string(c);
            anim_json::CheckKeys(cj, {"param", "mode"}, cw);
            AnimatorConditionDef cond;
            std::string param = anim_json::Text(cj, "param", cw);
            cond.parameter = ctrl.FindParameter(param);
            if (cond.parameter < 0) Fail(cw + ": no parameter \"" + param + "\"");
            bool isTrigger = ctrl.parameters[static_cast<size_t>(cond.parameter)].type == AnimatorParameterType::Trigger;
            // The default mode follows the parameter's type, so a condition can name just its
            // parameter: a trigger is tested as "trigger", a bool as "if".
            std::string mode = anim_json::Text(cj, "mode", cw, isTrigger ? "trigger" : "if");
            if (mode == "if")
                cond.mode = ConditionMode::If;
            else if (mode == "ifNot")
                cond.mode = ConditionMode::IfNot;
            else if (mode == "trigger")
                cond.mode = ConditionMode::Trigger;
            else
                Fail(cw + ": mode is \"if\", \"ifNot\" or \"trigger\"");
            if (mode == "trigger" && !isTrigger) Fail(cw + ": \"" + param + "\" is a bool, not a trigger");
            if (mode == "ifNot" && isTrigger) Fail(cw + ": \"" + param + "\" is a trigger; ifNot needs a bool");
            def.conditions.push_back(cond);
        }
    }
    return def;
}

// Builds the same prefix that ReadLayer's messages carry, for checks that run after parsing. It
// reads ctrl.path, so that must be set first.
std::string LayerWhere(const AnimatorController& ctrl, size_t l) {
    const std::string& name = ctrl.layers[l].name;
    return ctrl.path + ": layer " + std::to_string(l) + (name.empty() ? "" : " (" + name + ")");
}

// Holds whatever the parameters and the state's time are.
bool AlwaysFires(const AnimatorTransitionDef& t) { return t.conditions.empty() && (!t.hasExitTime || t.exitTime <= 0); }

// The state a layer in `state` moves to on its next frame whatever the
// parameters are, or -1 when it may stay. Only the first transition the
// animator tries there counts: one before it could fire instead.
int ForcedNext(const AnimatorLayerDef& layer, int state) {
    for (int t : layer.anyTransitions) {
        const AnimatorTransitionDef& def = layer.transitions[static_cast<size_t>(t)];
        if (def.to == state && !def.canTransitionToSelf) continue;  // never tried in its own target
        return AlwaysFires(def) ? def.to : -1;
    }
    // Returns on the first pass, so only the state's first own transition is looked at. With a
    // conditional one ahead of an unconditional one the answer is -1: the parameters might pick
    // the first, so nothing is certain.
    for (int t : layer.stateTransitions[static_cast<size_t>(state)]) {
        const AnimatorTransitionDef& def = layer.transitions[static_cast<size_t>(t)];
        return AlwaysFires(def) ? def.to : -1;
    }
    return -1;
}

// Refuses a ring of states that each leave on the frame they begin: the layer
// would switch every frame for ever and no clip would play past its start.
void CheckForcedRings(const AnimatorController& ctrl, size_t l) {
    // Follows the forced moves from every state in turn. Each state has at most one forced
    // successor, so the walk either reaches -1 or meets a state already in the chain, and cannot
    // run longer than the number of states.
    const AnimatorLayerDef& layer = ctrl.layers[l];
    const int count = static_cast<int>(layer.states.size());
    for (int start = 0; start < count; ++start) {
        std::vector<int> chain{start};
        for (int next = ForcedNext(layer, start); next >= 0; next = ForcedNext(layer, next)) {
            auto seen = std::find(chain.begin(), chain.end(), next);
            if (seen == chain.end()) {
                chain.push_back(next);
                continue;
            }
            // The message starts at the repeated state, not at `start`. For A -> B -> C -> B
            // walked from A, the chain is A, B, C and the text reads "B -> C -> B", leaving out
            // the lead-in A.
            std::string ring;
            for (auto it = seen; it != chain.end(); ++it) ring += layer.states[static_cast<size_t>(*it)].name + " -> ";
            ring += layer.states[static_cast<size_t>(next)].name;
            Fail(LayerWhere(ctrl, l) + ": " + ring +
                 " never ends: the first transition each of these states tries has no conditions and no exit time "
                 "to wait for, so the layer switches on every frame and nothing plays");
        }
    }
}

void CheckExitWaitsOf(const AnimatorController& ctrl, size_t l) {
    const AnimatorLayerDef& layer = ctrl.layers[l];
    for (size_t t = 0; t < layer.transitions.size(); ++t) {
        const AnimatorTransitionDef& def = layer.transitions[t];
        // "Any" transitions have no single source state whose length could be measured, and an
        // exit time of 0 or less needs no waiting.
        if (def.from == AnimatorTransitionDef::kAnyState || !def.hasExitTime || def.exitTime <= 0) continue;
        const AnimatorStateDef& from = layer.states[static_cast<size_t>(def.from)];
        if (!from.clipPath.empty() && !from.clip) continue;  // not loaded yet
        std::string where = LayerWhere(ctrl, l) + ": transition " + std::to_string(t) + " (" + from.name + " -> " +
                            layer.states[static_cast<size_t>(def.to)].name + ")";
        // Must come before the division by from.speed below.
        if (from.speed <= 0)
            Fail(where + ": waits for exit time " + anim_json::Num(def.exitTime) +
                 " of a state that plays at speed 0, so it can never fire");
        // A state without a clip, or with a clip of length 0, counts as 1 s, matching how the
        // animator measures normalized time.
        double length = from.clip && from.clip->length > 0 ? from.clip->length : 1.0;
        // Exit time 2 on a 3 s clip at speed 0.5 waits 2 × 3 / 0.5 = 12 s. Only the state's speed
        // enters; the animator's own speed is not known here.
        double wait = def.exitTime * length / from.speed;
        if (wait > anim_json::kLongestSeconds)
            Fail(where + ": waits " + anim_json::Num(wait) + " s for exit time " + anim_json::Num(def.exitTime) +
                 ", longer than the " + anim_json::Num(anim_json::kLongestSeconds) + " s allowed");
    }
}

AnimatorLayerDef ReadLayer(const json& l, const AnimatorController& ctrl, const std::string& where) {
    anim_json::CheckKeys(l, {"name", "default", "states", "transitions"}, where);
    AnimatorLayerDef layer;
    layer.name = anim_json::Text(l, "name", where, "");
    std::string named = layer.name.empty() ? where : where + " (" + layer.name + ")";
    if (!l.contains("states") || !l["states"].is_array() || l["states"].empty())
        Fail(named + ": needs a non-empty \"states\" list");
    for (size_t s = 0; s < l["states"].size(); ++s) {
        const json& sj = l["states"][s];
        std::string sw = named + ": state " + std::to_string(s);
        anim_json::CheckKeys(sj, {"name", "clip", "speed"}, sw);
        AnimatorStateDef st;
        st.name = anim_json::Text(sj, "name", sw);
        st.clipPath = anim_json::Text(sj, "clip", sw, "");
        st.speed = anim_json::Number(sj, "speed", sw, 1);
        if (st.name == "Any") Fail(sw + ": \"Any\" is reserved for any-state transitions");
        if (st.speed < 0) Fail(sw + " (" + st.name + "): \"speed\" is negative");
        // Runs before the push, so the search sees only earlier states and cannot match the new
        // one.
        if (layer.FindState(st.name) >= 0) Fail(sw + ": a second state named \"" + st.name + "\"");
        layer.states.push_back(std::move(st));
    }
    // Resolved after all states are read, so the default may name any of them; without the key the
    // first state is used.
    layer.defaultState = l.contains("default") ? StateIndex(layer, anim_json::Text(l, "default", named), named) : 0;
    if (l.contains("transitions")) {
        if (!l["transitions"].is_array()) Fail(named + ": \"transitions\" must be a list");
        // Comes after the whole state list, so a transition may lead to a state listed later in
        // the file.
        for (size_t t = 0; t < l["transitions"].size(); ++t)
            layer.transitions.push_back(
                ReadTransition(l["transitions"][t], layer, ctrl, named + ": transition " + std::to_string(t)));
    }
    return layer;
}

}  // namespace

bool AnimatorController::Parse(const std::string& text, const std::string& source, AnimatorController& out,
                               std::string& error) {
    try {
        json j = anim_json::Parse(text, source);
        if (!j.is_object()) Fail(source + ": a controller is a JSON object");
        anim_json::CheckKeys(j, {"parameters", "layers"}, source);
        // Clears whatever the caller passed in. A later failure leaves `out` partly filled, so use
        // it only when Parse returns true.
        out = AnimatorController();
        out.path = source;
        if (j.contains("parameters")) {
            if (!j["parameters"].is_array()) Fail(source + ": \"parameters\" must be a list");
            for (size_t p = 0; p < j["parameters"].size(); ++p) {
                std::string where = source + ": parameter " + std::to_string(p);
                AnimatorParameterDef def = ReadParameter(j["parameters"][p], where);
                if (out.FindParameter(def.name) >= 0) Fail(where + ": a second parameter named \"" + def.name + "\"");
                out.parameters.push_back(std::move(def));
            }
        }
        if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty())
            Fail(source + ": needs a non-empty \"layers\" list");
        for (size_t l = 0; l < j["layers"].size(); ++l)
            out.layers.push_back(ReadLayer(j["layers"][l], out, source + ": layer " + std::to_string(l)));
        // Must precede the ring check, which reads the derived lists.
        out.Index();
        for (size_t l = 0; l < out.layers.size(); ++l) {
            CheckForcedRings(out, l);
            // No clip is loaded at this point, so this pass judges only states that name no clip;
            // the others wait for CheckExitWaits.
            CheckExitWaitsOf(out, l);
        }
    } catch (const anim_json::Error& e) {
        error = e.what();
        return false;
    } catch (const json::exception& e) {
        // The JSON library's own errors do not name the file, so the source is added here;
        // messages from Fail already carry it.
        error = source + ": " + e.what();
        return false;
    }
    return true;
}

// Stops at the first layer with a problem and leaves `error` untouched on success. True says
// nothing about states whose clip is still missing, as those are skipped.
bool AnimatorController::CheckExitWaits(std::string& error) const {
    try {
        for (size_t l = 0; l < layers.size(); ++l) CheckExitWaitsOf(*this, l);
    } catch (const anim_json::Error& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace engine
