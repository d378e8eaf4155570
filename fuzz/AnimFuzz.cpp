// The animation readers: each input is read as a clip and as a controller.
//
// Clip: AnimationClip::Parse on the text; a clip it takes is sampled across
// its length and past both ends, as an animator would sample it.
// Controller: AnimationLibrary::LoadController on the text saved as
// anim/input.controller.json in a scratch content root that holds the real
// clips, so states that name them load them and their exit waits are checked.
//
// What a taken file promises (AnimationClip.h, AnimatorController.h) is
// checked too, since an animator relies on it without looking again: curves
// have keys sorted by time, events are sorted, every index a controller
// holds names a state, a parameter or a transition that exists.
#include <cmath>

#include "engine/anim/AnimationLibrary.h"
#include "fuzz/FuzzSupport.h"

namespace {

using namespace engine;

void ReadClip(const std::string& text) {
    AnimationClip clip;
    std::string error;
    const bool taken = AnimationClip::Parse(text, "anim/input.clip.json", clip, error);
    fuzz::Verdict("clip", taken, error);
    if (!taken) return;
    for (const AnimationCurve& c : clip.curves) {
        if (c.keys.empty()) fuzz::Violated("a curve without keys: " + c.Describe());
        if (c.dimension < 0 || c.dimension > 4) fuzz::Violated("a curve of dimension " + std::to_string(c.dimension));
        for (size_t k = 1; k < c.keys.size(); ++k)
            if (c.keys[k].time < c.keys[k - 1].time) fuzz::Violated("keys out of order: " + c.Describe());
        const float samples[] = {-1, 0, clip.length * 0.25f, clip.length * 0.5f, clip.length, clip.length + 1};
        for (float t : samples) {
            float out[4] = {0, 0, 0, 0};
            bool flag = false;
            c.Evaluate(t, out, flag);
        }
    }
    for (size_t e = 1; e < clip.events.size(); ++e)
        if (clip.events[e].time < clip.events[e - 1].time) fuzz::Violated("events out of order");
}

void CheckIndex(int index, size_t count, const std::string& what) {
    if (index < 0 || static_cast<size_t>(index) >= count)
        fuzz::Violated(what + " " + std::to_string(index) + " of " + std::to_string(count));
}

void CheckController(const AnimatorController& ctrl) {
    if (ctrl.layers.empty()) fuzz::Violated("a controller without layers");
    for (const AnimatorLayerDef& layer : ctrl.layers) {
        const size_t states = layer.states.size();
        if (states == 0) fuzz::Violated("a layer without states");
        CheckIndex(layer.defaultState, states, "default state");
        for (const AnimatorTransitionDef& t : layer.transitions) {
            if (t.from != AnimatorTransitionDef::kAnyState) CheckIndex(t.from, states, "transition from state");
            CheckIndex(t.to, states, "transition to state");
            for (const AnimatorConditionDef& c : t.conditions)
                CheckIndex(c.parameter, ctrl.parameters.size(), "condition parameter");
        }
        if (layer.stateTransitions.size() != states) fuzz::Violated("transition lists not one per state");
        for (int t : layer.anyTransitions) CheckIndex(t, layer.transitions.size(), "any-state transition");
        for (const auto& list : layer.stateTransitions)
            for (int t : list) CheckIndex(t, layer.transitions.size(), "state transition");
        for (const AnimatorStateDef& s : layer.states)
            if (!s.clipPath.empty() && !s.clip) fuzz::Violated("state " + s.name + " taken without its clip");
    }
}

void ReadController(const std::string& text) {
    static const std::filesystem::path root = [] {
        const std::filesystem::path& r = fuzz::ScratchContent({"anim"});
        AnimationLibrary::SetContentRoot(r.string());
        return r;
    }();
    AnimationLibrary::Clear();  // read the input afresh; the real clips are small
    fuzz::WriteInput(root, "anim/input.controller.json", text);
    std::string error;
    auto ctrl = AnimationLibrary::LoadController("anim/input.controller.json", error);
    fuzz::Verdict("controller", ctrl != nullptr, error);
    if (ctrl) CheckController(*ctrl);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string text = fuzz::Text(data, size);
    ReadClip(text);
    ReadController(text);
    return 0;
}
