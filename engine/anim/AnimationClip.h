// Animation clips: keyed curves over registered fields, plus timed events.
//
// Contents:
//   Interpolation   how a curve moves into a key
//   AnimationKey    one key of a curve
//   AnimationCurve  keys for one field of one object below the animator
//   AnimationEvent  a named operation called on the animator's object at a time
//   AnimationClip   the curves and events of one clip file
//
// File format (content/anim/NAME.clip.json, full reference in engine/anim/FORMAT.md):
//
//   {"length": 0.9, "loop": false,
//    "curves": [{"path": "Left", "component": "RectTransform", "field": "anchoredPosition.x",
//                "keys": [[0, -400], [0.5, 0, "easeInOut"]]},
//               {"path": "", "component": "CanvasGroup", "field": "alpha", "keys": [[0, 0], [0.3, 1]]},
//               {"path": "Star", "component": "GameObject", "field": "active", "keys": [[0, false], [0.5, true]]}],
//    "events": [{"time": 0, "function": "AnimEventHideSceneAnimStarted"}, {"time": 0.9, "function": "Foo", "int": 3}]}
//
// A key is [time, value] or [time, value, interpolation]; the interpolation
// shapes the stretch from the previous key into this one. Values are a number,
// [x, y], [x, y, z], [r, g, b, a], "#RRGGBB(AA)" or a bool; every key of a curve
// has the same shape. Bool curves always hold (step). Before its first key a
// curve holds the first value, after its last key the last value.
//
// Clips are immutable once loaded and shared by every animator that uses them
// (AnimationLibrary owns them).
#pragma once
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

enum class Interpolation { Linear, Step, EaseIn, EaseOut, EaseInOut, Smooth };

// The eased fraction for u in 0..1. Step gives 0 (the previous key holds).
float Ease(Interpolation mode, float u);
// "linear", "step", "easeIn", "easeOut", "easeInOut", "smooth"; false for anything else.
bool ParseInterpolation(const std::string& name, Interpolation& out);

struct AnimationKey {
    float time = 0;
    float value[4] = {0, 0, 0, 0};  // the first `dimension` entries are used
    bool flag = false;              // the value of a bool curve
    Interpolation interpolation = Interpolation::Linear;
};

struct AnimationCurve {
    std::string path;       // object below the animator's object ("" = itself, "A/B")
    std::string component;  // registered class name, or "GameObject" for "active"
    std::string field;      // registered field, optionally one part of it: "anchoredPosition.x"
    int dimension = 1;      // 1..4 numbers; 0 for a bool curve
    std::vector<AnimationKey> keys;  // sorted by time, never empty

    // Samples the curve at clip time t: `dimension` numbers into out, or the flag.
    void Evaluate(float t, float out[4], bool& flag) const;
    // "Left RectTransform.anchoredPosition.x" (for messages).
    std::string Describe() const;
};

struct AnimationEvent {
    float time = 0;
    std::string function;  // named operation sent to the animator's object
    Value arg;             // the "int", "float", "string" or "bool" given, or none
};

class AnimationClip {
public:
    std::string path;  // the content path it was loaded from
    float length = 0;  // seconds; defaults to the last key or event time
    bool loop = false;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;  // sorted by time (stable for equal times)

    // Parses clip JSON. On failure returns false with a message that names
    // `source` and the curve, key or event at fault; `out` is then unspecified.
    static bool Parse(const std::string& text, const std::string& source, AnimationClip& out, std::string& error);
};

}  // namespace engine
