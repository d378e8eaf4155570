// Animator controllers: parameters, layers of states, transitions between them.
//
// File format (content/anim/NAME.controller.json, full reference in engine/anim/FORMAT.md):
//
//   {"parameters": [{"name": "bClose", "type": "bool", "default": false}, {"name": "tOpen", "type": "trigger"}],
//    "layers": [{"name": "Base", "default": "Open",
//      "states": [{"name": "Open", "clip": "anim/curtain_opened.clip.json"},
//                 {"name": "Closing", "clip": "anim/curtain_close.clip.json", "speed": 1}],
//      "transitions": [{"from": "Open", "to": "Closing", "conditions": [{"param": "bClose", "mode": "if"}]},
//                      {"from": "Closing", "to": "Closed", "hasExitTime": true, "exitTime": 1},
//                      {"from": "Any", "to": "Open", "conditions": [{"param": "tOpen", "mode": "trigger"}],
//                       "duration": 0.2}]}]}
//
// The definition structs below are what a parsed file holds; code may build
// them the same way. Indices (states, parameters) are resolved at load, so an
// animator never looks a name up in its frame loop.
//
// A controller that provably never finishes is refused at load (FORMAT.md,
// "Endless controllers"): states that switch on every frame in a ring whatever
// the parameters are, and a state's exit-time wait that is longer than
// anim_json::kLongestSeconds of state time or can never come (speed 0).
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AnimationClip;

enum class AnimatorParameterType { Bool, Trigger };

struct AnimatorParameterDef {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultValue = false;  // triggers always start unset
};

enum class ConditionMode { If, IfNot, Trigger };

struct AnimatorConditionDef {
    int parameter = -1;  // index into AnimatorController::parameters
    ConditionMode mode = ConditionMode::If;
};

struct AnimatorTransitionDef {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // state index, or kAnyState
    int to = 0;
    std::vector<AnimatorConditionDef> conditions;  // all must hold
    float duration = 0;       // seconds of cross-fade from the current pose
    bool hasExitTime = false; // also wait until the source state's normalized time reaches exitTime
    float exitTime = 1;
    bool canTransitionToSelf = false;  // for "Any" transitions
};

struct AnimatorStateDef {
    std::string name;
    std::string clipPath;                       // empty: a state that animates nothing
    std::shared_ptr<const AnimationClip> clip;  // filled by AnimationLibrary
    float speed = 1;
};

struct AnimatorLayerDef {
    std::string name;
    int defaultState = 0;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransitionDef> transitions;  // in file order
    // Derived at load: the order transitions are tried in. "Any" ones first, then the state's own.
    std::vector<int> anyTransitions;
    std::vector<std::vector<int>> stateTransitions;  // by source state

    int FindState(const std::string& name) const;
};

class AnimatorController {
public:
    std::string path;  // the content path it was loaded from
    std::vector<AnimatorParameterDef> parameters;
    std::vector<AnimatorLayerDef> layers;  // never empty; later layers write after earlier ones

    int FindParameter(const std::string& name) const;

    // Parses controller JSON (clip paths are kept, not loaded). On failure
    // returns false with a message naming `source` and the item at fault.
    static bool Parse(const std::string& text, const std::string& source, AnimatorController& out, std::string& error);
    // Fills the derived transition lists of every layer (Parse calls it).
    void Index();
    // The exit-time waits of every state's own transitions, with the clips
    // loaded so far (a state whose clip is named but not loaded is skipped;
    // one without a clip counts 1 s). Parse checks them once, AnimationLibrary
    // again once the clips are in. False with a message naming `path`.
    bool CheckExitWaits(std::string& error) const;
};

}  // namespace engine
