// Clip and controller files: curve sampling, and load errors that say where to look.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/AnimationLibrary.h"

using namespace engine;

namespace {

// Uses EXPECT because the ASSERT macros can't be used in a function that returns a value. On a bad
// text the test is marked failed and the clip is returned as the parser left it.
AnimationClip ParseClip(const std::string& text) {
    AnimationClip clip;
    std::string error;
    EXPECT_TRUE(AnimationClip::Parse(text, "anim/t.clip.json", clip, error)) << error;
    return clip;
}

// For curves of plain numbers, whose value comes back in the first slot. The flag is filled for
// bool curves and is ignored here.
float At(const AnimationCurve& c, float t) {
    float v[4];
    bool flag;
    c.Evaluate(t, v, flag);
    return v[0];
}

// The mode written on a key shapes the way from the previous key to it. With keys 0 and 10 a
// quarter of the way, easeIn gives 10 * 0.25^3 = 0.15625, easeOut 10 * (1 - 0.75^3) = 5.78125,
// easeInOut 10 * 4 * 0.25^3 = 0.625 and smooth 10 * (3 * 0.25^2 - 2 * 0.25^3) = 1.5625.
TEST(AnimationCurve, EasingShapesTheStretchIntoTheKey) {
    struct Case {
        const char* mode;
        float quarter, half;
    } cases[] = {
        {"linear", 2.5f, 5},         {"step", 0, 0},           {"easeIn", 0.15625f, 1.25f},
        {"easeOut", 5.78125f, 8.75f}, {"easeInOut", 0.625f, 5}, {"smooth", 1.5625f, 5},
    };
    for (const Case& c : cases) {
        AnimationClip clip = ParseClip(R"({"curves": [{"component": "P", "field": "amount",
            "keys": [[0, 0], [1, 10, ")" + std::string(c.mode) + R"("]]}]})");
        const AnimationCurve& curve = clip.curves[0];
        EXPECT_NEAR(At(curve, 0.25f), c.quarter, 1e-4) << c.mode;
        EXPECT_NEAR(At(curve, 0.5f), c.half, 1e-4) << c.mode;
        // Every mode has to arrive at the key's own value, including step, which stays at 0 right
        // up to this time.
        EXPECT_FLOAT_EQ(At(curve, 1), 10) << c.mode;
    }
}

TEST(AnimationCurve, HoldsOutsideItsKeysAndPerSegmentModes) {
    AnimationClip clip = ParseClip(R"({"curves": [
        {"component": "P", "field": "offset", "keys": [[0.5, [0, 0]], [1, [10, 20], "step"], [2, [20, 40]]]},
        {"component": "P", "field": "flag", "keys": [[0, false], [0.5, true], [1, false]]},
        {"component": "P", "field": "tint", "keys": [[0, "#FF000080"]]}]})");
    const AnimationCurve& vec = clip.curves[0];
    // Time 0 lies before the first key at 0.5 and takes its value. At 0.99 the step into the
    // second key still holds (0, 0), and at 1 it jumps. The third key names no mode, so 1.5 is the
    // linear midpoint (15, 30), and 3 holds the last key.
    struct {
        float t, x, y;
    } vecCases[] = {{0, 0, 0}, {0.99f, 0, 0}, {1, 10, 20}, {1.5f, 15, 30}, {3, 20, 40}};
    for (auto& c : vecCases) {
        float v[4];
        bool flag;
        vec.Evaluate(c.t, v, flag);
        EXPECT_NEAR(v[0], c.x, 1e-4) << "t=" << c.t;
        EXPECT_NEAR(v[1], c.y, 1e-4) << "t=" << c.t;
    }
    const AnimationCurve& flag = clip.curves[1];
    // Dimension 0 marks a curve of flags, which has no numbers to blend; its result comes back
    // through the last argument of Evaluate.
    EXPECT_EQ(flag.dimension, 0);
    for (auto [t, want] : {std::pair{0.49f, false}, {0.5f, true}, {0.9f, true}, {1.0f, false}}) {
        float v[4];
        // Starts as the opposite of the wanted value, so an Evaluate that left it untouched would
        // fail.
        bool got = !want;
        flag.Evaluate(t, v, got);
        EXPECT_EQ(got, want) << "t=" << t;
    }
    EXPECT_EQ(clip.curves[2].dimension, 4);
    // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(clip.curves[2].keys[0].value[3], 128 / 255.0f, 1e-4);
    // The three curves end at 2, 1 and 0 s, and the longest one decides.
    EXPECT_FLOAT_EQ(clip.length, 2) << "length defaults to the last key or event";
}

// Each text has a single mistake. The message must begin with the file's path and contain the
// given fragment, which in the fullest cases names the curve or event, its target and the key.
TEST(AnimationClipFile, ErrorsNameTheFileAndTheItem) {
    struct Case {
        const char* json;
        const char* expect;
    } cases[] = {
        {R"({"curves": [{"component": "P", "field": "f", "keys": [[1, 0], [0.5, 1]]}]})",
         "curve 0 ((self) P.f): key 1: keys must be in time order"},
        {R"({"curves": [{"component": "P", "field": "f", "keys": [[0, 0], [1, [1, 2]]]}]})", "same kind of value"},
        {R"({"curves": [{"component": "P", "field": "f", "keys": [[0, 0], [1, 1, "bouncy"]]}]})", "interpolation is one of"},
        {R"({"curves": [{"component": "P", "field": "f", "keys": []}]})", "non-empty \"keys\""},
        {R"({"curves": [{"component": "P", "field": "f", "keys": [[0, "red"]]}]})", "colour"},
        {R"({"lenght": 1})", "unknown key \"lenght\""},
        {R"({"length": 1, "events": [{"time": 2, "function": "F"}]})", "event 0 (F): time is outside the clip"},
        {R"({"events": [{"time": 0, "function": "F", "int": 1, "string": "x"}]})", "at most one"},
        {R"({"curves": [)", "parse error"},
    };
    for (const Case& c : cases) {
        AnimationClip clip;
        std::string error;
        EXPECT_FALSE(AnimationClip::Parse(c.json, "anim/t.clip.json", clip, error)) << c.json;
        // rfind with position 0 tries a match at the very start and nowhere else, so this tests
        // for a prefix.
        EXPECT_EQ(error.rfind("anim/t.clip.json", 0), 0u) << error;
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
}

// Events are sorted by time, and the sort must be stable: A at 0.2 moves ahead of B, while B and
// C, both at 0.5, keep the order of the file.
TEST(AnimationClipFile, EventsKeepFileOrderAtEqualTimesAndCarryTheirArgument) {
    AnimationClip clip = ParseClip(R"({"length": 1, "events": [
        {"time": 0.5, "function": "B", "int": 3}, {"time": 0.2, "function": "A"},
        {"time": 0.5, "function": "C", "string": "x"}]})");
    // Fatal, because the lines below index the list.
    ASSERT_EQ(clip.events.size(), 3u);
    EXPECT_EQ(clip.events[0].function, "A");
    EXPECT_EQ(clip.events[1].function, "B");
    EXPECT_EQ(clip.events[1].arg.type, Value::Type::Int);
    EXPECT_EQ(clip.events[1].arg.i, 3);
    EXPECT_EQ(clip.events[2].function, "C");
    EXPECT_EQ(clip.events[2].arg.s, "x");
    // An event written without an argument carries an empty value, not a zero or an empty string.
    EXPECT_TRUE(clip.events[0].arg.IsNone());
}

TEST(AnimatorControllerFile, ErrorsNameTheFileLayerAndTransition) {
    // Shared by most cases below: one bool and one trigger, so that a condition's mode can be set
    // against the wrong kind of parameter.
    const std::string params = R"("parameters": [{"name": "b", "type": "bool"}, {"name": "t", "type": "trigger"}],)";
    // The first state listed is the default unless the layer names another.
    const std::string states = R"("states": [{"name": "A"}, {"name": "B"}])";
    struct Case {
        std::string json;
        const char* expect;
    } cases[] = {
        {"{" + params + R"("layers": [{)" + states + R"(, "transitions": [{"from": "A", "to": "Nope"}]}]})",
         "layer 0: transition 0 (A -> Nope): no state \"Nope\""},
        {"{" + params + R"("layers": [{)" + states +
             R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "x"}]}]}]})",
         "condition 0: no parameter \"x\""},
        {"{" + params + R"("layers": [{)" + states +
             R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "t", "mode": "ifNot"}]}]}]})",
         "ifNot needs a bool"},
        {"{" + params + R"("layers": [{)" + states +
             R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "b", "mode": "trigger"}]}]}]})",
         "is a bool, not a trigger"},
        {"{" + params + R"("layers": [{)" + states +
             R"(, "transitions": [{"from": "A", "to": "B", "exitTme": 1}]}]})",
         "unknown key \"exitTme\""},
        {R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})", "a second state named \"A\""},
        {R"({"layers": [{"default": "C", "states": [{"name": "A"}]}]})", "no state \"C\""},
        {R"({"parameters": []})", "non-empty \"layers\""},
    };
    for (const Case& c : cases) {
        AnimatorController ctrl;
        std::string error;
        EXPECT_FALSE(AnimatorController::Parse(c.json, "anim/t.controller.json", ctrl, error)) << c.json;
        // The same prefix test as for clips; the fragment then points to the layer, the transition
        // or the condition.
        EXPECT_EQ(error.rfind("anim/t.controller.json", 0), 0u) << error;
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
}

// Gives the library a content folder of its own, so a test can decide which files exist at the
// moment of a load.
struct Library : ::testing::Test {
    std::filesystem::path root;
    void SetUp() override {
        root = std::filesystem::temp_directory_path() / ("animlib_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "anim");
        AnimationLibrary::SetContentRoot(root.string());
    }
    void TearDown() override {
        // The root is static and would otherwise keep pointing at the folder deleted on the next
        // line.
        AnimationLibrary::SetContentRoot(std::string(SMOOTHIE_SOURCE_DIR) + "/content");
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& name, const std::string& text) { std::ofstream(root / "anim" / name) << text; }
};

// A controller counts as loaded only when its clips load too. The first attempt fails for want of
// the clip, and that failure must not be remembered.
TEST_F(Library, SharesLoadedFilesAndRetriesFailedOnes) {
    Write("c.controller.json", R"({"layers": [{"states": [{"name": "S", "clip": "anim/k.clip.json"}]}]})");
    std::string error;
    EXPECT_EQ(AnimationLibrary::LoadController("anim/c.controller.json", error), nullptr);
    EXPECT_NE(error.find("anim/c.controller.json: state \"S\": clip anim/k.clip.json couldn't be loaded"),
              std::string::npos)
        << error;

    // Just the clip is added; the controller file is unchanged and the library isn't cleared in
    // between, so the next load succeeds only if it really tries again.
    Write("k.clip.json", R"({"length": 1})");
    auto first = AnimationLibrary::LoadController("anim/c.controller.json", error);
    ASSERT_NE(first, nullptr) << error;
    // Comparing pointers shows that the second request got the same object, not an equal copy.
    EXPECT_EQ(AnimationLibrary::LoadController("anim/c.controller.json", error), first);
    // The clip is shared as well: asking for it directly gives the very one that the controller's
    // state holds.
    EXPECT_EQ(first->layers[0].states[0].clip, AnimationLibrary::LoadClip("anim/k.clip.json", error));
}

}  // namespace
