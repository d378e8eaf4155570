// What comes from outside never stops the game: a damaged saved state is moved
// aside and the game starts with defaults; broken content files and scripts
// are refused by their reader with the file and the place, without a crash, a
// hang or an exception.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "GameWorld.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/storage/Prefs.h"
#include "game/gallery/DrinkGallery.h"
#include "game/shell/SplashScene.h"

using gametest::GameWorld;

namespace {

// Plants a file that is not a database where the store belongs, then starts a normal run on that
// folder. Three things must follow: a log line naming the file, a renamed copy beside it, and
// default settings written to a working store.
TEST(BadInput, CorruptStoreIsMovedAsideAndTheGameStartsWithDefaults) {
    auto dir = gametest::FreshDataDir("corrupt");
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // world below opens the folder.
    std::ofstream(dir / "prefs.sqlite") << "this is not a database, it is a child's drawing";
    GameWorld w("Intro", 60, dir);
    ASSERT_TRUE(w.started);
    EXPECT_TRUE(engine::LogSink::Contains("prefs.sqlite"));
    // The renamed file has a changing suffix after \"corrupt-\", so the loop accepts a name that
    // starts with the fixed part; rfind with position 0 matches only at the start.
    bool movedAside = false;
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0) movedAside = true;
    EXPECT_TRUE(movedAside);
    ASSERT_TRUE(w.UntilScene("Splash", 4));
    w.Frames(1);
    // The fallback of -1 separates a value that was really stored from a missing one: both keys
    // must exist and hold 1 after the first start.
    EXPECT_EQ(engine::Prefs::GetInt("appStartedNumber", -1), 1);
    EXPECT_EQ(engine::Prefs::GetInt("SoundOn", -1), 1);
}

// The gallery's stored next id at the ends of the int range: every save still
// gets an id the list can read back, and no count runs past an int.
TEST(BadInput, AGalleryNextIdAtEitherEndOfTheIntsStillSavesAListedPicture) {
    // The expected lists below rest on this bound. A stored next id of exactly this value is used
    // once and the following save goes to 1, while INT_MAX lies above it, so the first save
    // already takes 1 and the second takes 6, the number after the listed 5. INT_MIN is passed
    // over in the same way, giving 6 and 7.
    const int top = DrinkGallery::kLargestId;
    struct Case {
        const char* name;
        int stored;
        std::vector<int> after;  // the list after two saves
    } cases[] = {
        {"largest int", INT_MAX, {5, 1, 6}},
        {"largest id", top, {5, top, 1}},
        {"one below", top - 1, {5, top - 1, top}},
        {"smallest int", INT_MIN, {5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld w("HomeScene");
        engine::Prefs::SetString(DrinkGallery::kListKey, "5");
        // The list and the next id are set directly, before the first save, so each case starts
        // from a state that ordinary play would hardly reach.
        engine::Prefs::SetInt(DrinkGallery::kNextKey, c.stored);
        for (int i = 0; i < 2; ++i) {
            engine::PixelImage picture;
            picture.width = 4;
            picture.height = 4;
            // Four bytes for each of the 4 x 4 pixels, 64 in all; the buffer has to match the
            // width and height set above.
            picture.rgba.assign(4 * 4 * 4, 200);
            DrinkGallery::Save(std::move(picture));
            // Finishes each save before the next begins, so the ids are handed out in a fixed
            // order and both pictures are done when the lists are compared.
            DrinkGallery::Finish();
        }
        EXPECT_EQ(DrinkGallery::Ids(), c.after);
        // Three ids are listed but only two cups are expected, because id 5 was written into the
        // list without a picture.
        EXPECT_EQ(DrinkGallery::Cups().size(), 2u) << "both pictures are on disk under their listed ids";
    }
}

// ---- broken content and scripts ---------------------------------------------------------

enum class Reader { Scene, Template, Clip, Controller, Script };

// Reserves the full length first, since the cases below build texts of several hundred thousand
// characters. n must not be negative: the cast would turn it into an enormous size. Zero gives an
// empty string.
std::string Repeat(const std::string& s, int n) {
    std::string r;
    r.reserve(s.size() * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

// `depth` arrays, one inside the other, around `inner`.
std::string Arrays(int depth, const std::string& inner = "1") {
    // Arrays(2) gives \"[[1]]\", so depth counts the brackets around the inner value and not the
    // value itself.
    return Repeat("[", depth) + inner + Repeat("]", depth);
}

// Controllers up to their transitions list.
const std::string kOneState = R"({"layers": [{"states": [{"name": "A"}], "transitions": [)";
// The text stops inside the open transitions list. A case appends its transitions and then
// \"]}]}\" to close the list, the layer, the layers and the whole object. The layer is named here,
// so errors say \"layer 0 (Base)\", while kOneState has no name and gives plain \"layer 0\".
const std::string kTwoStates =
    R"({"layers": [{"name": "Base", "states": [{"name": "A"}, {"name": "B"}], "transitions": [)";

// A content folder of its own; every reader reads from it.
class BrokenInput : public ::testing::Test {
protected:
    std::filesystem::path root;
    void SetUp() override {
        engine::LogSink::SetQuiet(true);
        root = gametest::FreshDataDir("content");
        // Opening a file for writing does not create its folder, so all three must exist before
        // Write is called.
        for (const char* d : {"scenes", "templates", "anim"}) std::filesystem::create_directories(root / d);
        engine::AnimationLibrary::SetContentRoot(root.string());
    }
    void TearDown() override {
        // The content root is shared by the whole test program. It goes back to the real content
        // before the temporary folder is deleted, or later tests would look for animations in a
        // folder that is gone.
        engine::AnimationLibrary::SetContentRoot(std::string(SMOOTHIE_SOURCE_DIR) + "/content");
        std::filesystem::remove_all(root);
    }
    // The stream is a temporary, closed at the end of the statement, so a reader called next sees
    // the complete text.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }

    // The reader's error for `text`, or "" when it took it.
    std::string Refusal(Reader reader, const std::string& text) {
        std::string error;
        switch (reader) {
            case Reader::Template:
                Write("templates/Panel.json", text);
                // A template is reached only through a scene that names it, so this writes a
                // one-object scene and calls itself once as the scene reader. The error that comes
                // back still names the template's file.
                return Refusal(Reader::Scene, R"({"objects": [{"template": "Panel"}]})");
            case Reader::Scene: {
                Write("scenes/Bad.json", text);
                // Declared before the loader and the scene so that it is destroyed after them.
                engine::Engine e;
                engine::SceneLoader loader(root.string());
                engine::Scene s("Bad");
                bool ok = loader.Build("Bad", s, error);
                // The return value and the error text must agree: a refusal without a message, or
                // a success that leaves one behind, fails here whichever case is running.
                EXPECT_EQ(ok, error.empty());
                return ok ? "" : error;
            }
            case Reader::Clip:
                engine::AnimationLibrary::Clear();  // every case reads its file afresh
                Write("anim/bad.clip.json", text);
                return engine::AnimationLibrary::LoadClip("anim/bad.clip.json", error) ? "" : error;
            case Reader::Controller:
                // The controller cases share one file name too, so an earlier result must not be
                // reused. A clip named by a controller, such as hour.clip.json, stays on disk and
                // can be loaded again.
                engine::AnimationLibrary::Clear();
                Write("anim/bad.controller.json", text);
                return engine::AnimationLibrary::LoadController("anim/bad.controller.json", error) ? "" : error;
            case Reader::Script: {
                engine::ScriptDriver d;
                return d.Parse("frames 1\n" + text + "\n", error) ? "" : error;
            }
        }
        // Each case above returns, so this is reached only by a value outside the enum.
        return "";
    }
};

// Pairs each broken text with the parts its error must contain. The sizes are chosen to hit
// different checks: 1e400 does not fit a double and fails as a number, while 1e308 fits a double
// but not a float and fails at its field. Values such as 3600.5 and 601 sit just past a limit.
// Transitions that fire at once are refused when they lead back to their start, as with A to B and
// then B to A at exit time 0.
TEST_F(BrokenInput, EveryReaderRefusesWithTheFileAndThePlace) {
    const std::string cam = R"({"objects": [{"name": "Cam", "components": [{"type": "SplashScene", "timeout": )";
    // Used by the case with exit time 1.5: 1.5 x 3600 s is the 5400 s wait its error reports.
    // Refusal writes only to other names, so one copy serves the whole loop.
    Write("anim/hour.clip.json", R"({"length": 3600})");
    struct Case {
        const char* name;
        Reader reader;
        std::string text;
        std::vector<std::string> mustSay;
    } cases[] = {
        // A number beyond a double.
        {"scene number", Reader::Scene, cam + "\n1e400}]}]}",
         {"scenes/Bad.json: at objects[0].components[0].timeout: line 2: the number 1e400 is too large"}},
        {"template number", Reader::Template, R"({"name": "Panel", "rect": {"pos": [0, -1e400]}})",
         {"templates/Panel.json: at rect.pos[1]: line 1: the number -1e400 is too large"}},
        {"clip number", Reader::Clip, R"({"curves": [{"component": "P", "field": "f", "keys": [[0, 1e400]]}]})",
         {"anim/bad.clip.json: at curves[0].keys[0][1]: line 1: the number 1e400 is too large"}},
        {"controller number", Reader::Controller, R"({"layers": [{"states": [{"name": "A", "speed": 1e400}]}]})",
         {"anim/bad.controller.json: at layers[0].states[0].speed"}},
        {"script number", Reader::Script, "wait 1e400", {"line 2: wait 1e400: bad number '1e400'"}},
        // Nesting far past any real file or value.
        {"scene objects", Reader::Scene,
         R"({"objects": [)" + Repeat(R"({"name": "A", "children": [)", 20000) + Repeat("]}", 20000) + "]}",
         {"scenes/Bad.json: at objects[0].children[0].children[0]...", "nested deeper than 64 levels"}},
        {"scene arrays", Reader::Scene, R"({"objects": [], "notes": )" + Arrays(200000) + "}",
         {"scenes/Bad.json: at notes[0]", "nested deeper than 64 levels"}},
        {"template arrays", Reader::Template, R"({"name": "Panel", "rect": {"pos": )" + Arrays(20000) + "}}",
         {"templates/Panel.json: at rect.pos[0]", "nested deeper"}},
        {"clip arrays", Reader::Clip, R"({"events": )" + Arrays(20000) + "}", {"anim/bad.clip.json: at events[0]"}},
        {"controller objects", Reader::Controller, Repeat(R"({"layers": )", 20000) + "1" + Repeat("}", 20000),
         {"anim/bad.controller.json: at layers.layers", "nested deeper"}},
        {"script value", Reader::Script, "expect field MainCamera SplashScene.timeout " + Arrays(30000),
         {"line 2: expect field", "lists nest deeper than 16 levels"}},
        // Timing that never finishes.
        {"splash timeout", Reader::Scene, cam + "1e308}]}]}",
         {"scenes/Bad.json: object Cam: component SplashScene: field timeout: 1e+308 is too large for a float"}},
        {"clip length", Reader::Clip, R"({"length": 1e308})", {"anim/bad.clip.json: \"length\" 1e+308 is too large"}},
        {"clip length past an hour", Reader::Clip, R"({"length": 3600.5})",
         {"anim/bad.clip.json: \"length\" 3600.5 s is longer than the 3600 s allowed"}},
        {"key past an hour", Reader::Clip, R"({"curves": [{"component": "P", "field": "f", "keys": [[7200, 1]]}]})",
         {"anim/bad.clip.json: curve 0 ((self) P.f): key 0: time 7200 s is longer than the 3600 s allowed"}},
        {"cross-fade", Reader::Controller, kTwoStates + R"({"from": "A", "to": "B", "duration": 1e9}]}]})",
         {"anim/bad.controller.json: layer 0 (Base): transition 0 (A -> B): \"duration\" 1e+09 s is longer"}},
        {"exit time at speed 0", Reader::Controller,
         R"({"layers": [{"states": [{"name": "A", "speed": 0}, {"name": "B"}],
             "transitions": [{"from": "A", "to": "B", "hasExitTime": true, "exitTime": 1}]}]})",
         {"anim/bad.controller.json: layer 0: transition 0 (A -> B): waits for exit time 1 of a state that plays at "
          "speed 0, so it can never fire"}},
        {"exit time past an hour", Reader::Controller,
         R"({"layers": [{"states": [{"name": "A", "clip": "anim/hour.clip.json"}, {"name": "B"}],
             "transitions": [{"from": "A", "to": "B", "hasExitTime": true, "exitTime": 1.5}]}]})",
         {"anim/bad.controller.json: layer 0: transition 0 (A -> B): waits 5400 s for exit time 1.5"}},
        {"wait", Reader::Script, "wait 1e9", {"line 2: wait 1e9: bad number '1e9' (seconds, 0 to 600)"}},
        {"frames", Reader::Script, "frames 2147483647", {"line 2: frames 2147483647: bad number", "0 to 100000"}},
        {"hold", Reader::Script, "hold #Play 1e7", {"line 2: hold #Play 1e7: bad number '1e7' (seconds, 0 to 600)"}},
        {"hold for ever", Reader::Script, "hold #Play 1e308", {"line 2: hold #Play 1e308: bad number '1e308'"}},
        {"circle", Reader::Script, "circle #Play over 1e6", {"line 2: circle #Play over 1e6: bad number '1e6'"}},
        {"wait-until", Reader::Script, "wait-until scene Home within 601", {"bad number '601' (seconds, 0 to 600)"}},
        // States that switch on every frame for ever.
        {"self-loop", Reader::Controller, kOneState + R"({"from": "A", "to": "A"}]}]})",
         {"anim/bad.controller.json: layer 0: A -> A never ends"}},
        {"ring", Reader::Controller,
         kTwoStates + R"({"from": "A", "to": "B"}, {"from": "B", "to": "A", "hasExitTime": true, "exitTime": 0}]}]})",
         {"anim/bad.controller.json: layer 0 (Base): A -> B -> A never ends"}},
        {"any into itself", Reader::Controller,
         kTwoStates + R"({"from": "Any", "to": "B", "canTransitionToSelf": true}]}]})", {"B -> B never ends"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error = Refusal(c.reader, c.text);
        // An accepted text ends the whole test here, since there is no message left to search; the
        // remaining cases do not run.
        ASSERT_FALSE(error.empty()) << "taken";
        for (const std::string& part : c.mustSay) EXPECT_NE(error.find(part), std::string::npos) << error;
        // Written out in full, a place 20000 children deep would take about 240000 characters.
        EXPECT_LT(error.size(), 600u) << "a deep place is shortened";
    }
}

// The counterpart of the refusals: texts that sit exactly on a limit must load. For 64 levels, the
// outer object and its list make 2 and each of the 31 repeats adds an object and a list, 62 more.
// Exit time 1 of the 3600 s clip is a wait of exactly 3600 s. State B may stand at speed 0 because
// its exit time of 0 needs no playing. Moving a limit means changing this test and the one above
// together.
TEST_F(BrokenInput, TheLimitsThemselvesAreTaken) {
    // Written again because each test gets a new content folder and the old one is deleted with
    // its files.
    Write("anim/hour.clip.json", R"({"length": 3600})");
    struct Case {
        const char* name;
        Reader reader;
        std::string text;
    } cases[] = {
        {"64 levels", Reader::Scene,
         R"({"objects": [)" + Repeat(R"({"name": "A", "children": [)", 31) + Repeat("]}", 31) + "]}"},
        {"a float's largest", Reader::Scene, R"({"objects": [{"name": "Cam", "components": [{"type": "SplashScene",
             "timeout": 3.4e38, "appStartedNumber": 2147483647}]}]})"},
        {"an hour-long clip", Reader::Clip, R"({"length": 3600, "curves": [{"component": "P", "field": "f",
             "keys": [[3600, 1]]}]})"},
        {"an hour's wait and fade", Reader::Controller,
         R"({"layers": [{"states": [{"name": "A", "clip": "anim/hour.clip.json"}, {"name": "B", "speed": 0}],
             "transitions": [{"from": "A", "to": "B", "hasExitTime": true, "exitTime": 1, "duration": 3600},
                             {"from": "B", "to": "A", "hasExitTime": true, "exitTime": 0}]}]})"},
        // Each state's first transition waits for something, so these may rest.
        {"a clip that restarts itself", Reader::Controller,
         kOneState + R"({"from": "A", "to": "A", "hasExitTime": true}]}]})"},
        {"a condition before the loop", Reader::Controller,
         R"({"parameters": [{"name": "go"}], "layers": [{"states": [{"name": "A"}, {"name": "B"}], "transitions": [
             {"from": "A", "to": "B", "conditions": [{"param": "go"}]}, {"from": "A", "to": "A"}]}]})"},
        {"any into itself not tried there", Reader::Controller,
         R"({"layers": [{"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "Any", "to": "B"}]}]})"},
        {"script limits", Reader::Script,
         "wait 600\nframes 100000\nhold #Play 600\nexpect field MainCamera SplashScene.timeout " + Arrays(16)},
    };
    // Comparing with an empty string prints the reader's message when a case fails, and the loop
    // goes on to the other cases.
    for (const Case& c : cases) EXPECT_EQ(Refusal(c.reader, c.text), "") << c.name;
}

// The splash's timeout comes from its scene: one outside 0..3600 s is an error
// line, and the splash still ends after its usual 4 s.
TEST(BadInput, ASplashTimeoutOutsideItsRangeIsReportedAndTheSplashEnds) {
    // One value on each side of the range; both are valid floats, so the splash itself has to
    // catch them rather than the scene reader.
    for (float timeout : {1e30f, -1.0f}) {
        SCOPED_TRACE(timeout);
        GameWorld w("Splash");
        auto* splash = engine::GameObject::Find("MainCamera")->GetComponent<SplashScene>();
        ASSERT_NE(splash, nullptr);
        splash->timeout = timeout;  // as the scene file gives it, before the splash starts
        // Drops what was logged while the world was built and in the round before, so the line
        // found below comes from this run of the splash.
        engine::LogSink::ClearHistory();
        // Half a second more than the usual 4 s. A splash that waited for 1e30 s would miss it by
        // far.
        ASSERT_TRUE(w.UntilScene("HomeScene", 4.5f));
        // The number is formatted by the engine's own Value, so the test does not depend on how
        // 1e30 is spelled in the log.
        EXPECT_TRUE(engine::LogSink::Contains("SplashScene on 'MainCamera' in scene Splash: timeout " +
                                              engine::Value(timeout).ToString() + " s lies outside 0..3600 s"));
    }
}

}  // namespace
