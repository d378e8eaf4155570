// The automation driver's script reading, frame stepping, input and reports.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "DriverWorld.h"
#include "engine/automation/ScriptLexer.h"

using namespace engine;
using autotest::AutoInput;
using autotest::DriverWorld;

namespace {

// A '#' joined to a word names an object, while one standing alone, doubled or at the start of the
// line begins a comment. Inside quotes it is plain text. The brackets added to quoted tokens let
// the table tell an empty quoted string, "[]", from no token at all.
TEST(AutomationScript, LexerKeepsQuotesAndTellsCommentsFromNames) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"tap #Play", {"tap", "#Play"}},
        {"tap #Play # the big button", {"tap", "#Play"}},
        {"tap #Play ## note", {"tap", "#Play"}},
        {"# a whole comment line", {}},
        {"#tap #Play", {}},
        {"text #Title \"Rate us # now\"", {"text", "#Title", "[Rate us # now]"}},
        {"text #T \"say \\\"hi\\\"\"", {"text", "#T", "[say \"hi\"]"}},
        {"text #T \"\"", {"text", "#T", "[]"}},
        {"tap @Pick(\"a b\")", {"tap", "@Pick(\"a b\")"}},
        {"  frames\t3  ", {"frames", "3"}},
    };
    for (auto& [line, want] : cases) {
        std::vector<ScriptToken> tokens;
        std::string why;
        ASSERT_TRUE(ScriptLexer::Split(line, tokens, why)) << line << ": " << why;
        std::vector<std::string> got;
        for (auto& t : tokens) got.push_back(t.quoted ? "[" + t.text + "]" : t.text);  // [..]: quoted
        EXPECT_EQ(got, want) << line;
    }
}

// Parsing runs here without an engine or scene, so unknown classes and fields are caught from the
// class information alone, before a frame is played. Expected values are typed by how they are
// written: a bare word such as hi counts as a bad number even for a string field.
TEST(AutomationScript, BadLinesAreReportedWithTheirNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"wait", "missing argument: wait SECONDS"},
        {"wait soon", "bad number 'soon'"},
        {"wait -1", "bad number '-1'"},
        {"frames 2.5", "bad number '2.5'"},
        {"frames 1 2", "unexpected argument '2'"},
        {"tap \"Canvas/Menu", "unterminated quote"},
        {"tap", "missing argument: tap TARGET"},
        {"tap Canvas//Play", "empty path segment"},
        {"tap Canvas/[x]", "bad child index '[x]'"},
        {"tap MainCamera:AutoProbe", "expected Component.field"},
        {"tap MainCamera:Nope.target", "unknown component class 'Nope'"},
        {"tap @Pick(3", "missing ')'"},
        {"tap #/Title", "'#' needs an object name"},
        {"hold #Play", "missing argument: hold TARGET SECONDS"},
        {"drag #Play 1,2", "missing argument"},
        {"drag #Play at 1,2", "expected 'to', got 'at'"},
        {"drag #Play to 1;2", "bad number in point '1;2'"},
        {"drag #Play to 1,2 over", "missing argument"},
        {"drag #Play to 1,2 during 3", "expected 'over', got 'during'"},
        {"circle #Play over x", "bad number 'x'"},
        {"key home", "unknown key 'home'"},
        {"app sleep", "unknown app event 'sleep'"},
        {"app focus", "unknown app event 'focus'"},
        {"clock 2024-02-30T10:00:00", "bad date"},
        {"clock tomorrow", "bad date"},
        {"screenshot shot.jpg", "bad file name 'shot.jpg'"},
        {"dump a b", "unexpected argument 'b'"},
        {"expect", "missing check"},
        {"expect not", "missing check"},
        {"expect sky blue", "unknown check 'sky'"},
        {"expect scene", "missing argument: scene NAME"},
        {"expect quit now", "unexpected argument 'now'"},
        {"wait-until scene Home within x", "bad number 'x'"},
        {"expect field MainCamera AutoProbe.label hi", "bad number 'hi'"},
        {"expect field MainCamera AutoProbe.spot 1,x", "bad number 'x'"},
        {"expect field MainCamera AutoProbe.numbers [1,2", "missing ']'"},
        {"expect field MainCamera AutoProbe 1", "expected Component.field"},
        {"expect field MainCamera Nope.count 1", "unknown component class 'Nope'"},
        {"expect field MainCamera AutoProbe.nope 1", "AutoProbe has no field 'nope'"},
        {"expect pref coins five", "bad number 'five'"},
        {"press", "missing argument: press TARGET|X,Y"},
        {"move-to #Play over", "missing argument"},
        {"move-to 10,10 during 1", "expected 'over', got 'during'"},
        {"release #Play", "unexpected argument '#Play'"},
    };
    for (auto& [bad, why] : cases) {
        ScriptDriver d;
        std::string error;
        // The comment and the blank line count as lines, which puts the bad one at 4. The valid
        // commands around it show that one bad line empties the whole script.
        std::string script = std::string("# header\n\nframes 1\n") + bad + "\nframes 1\n";
        EXPECT_FALSE(d.Parse(script, error)) << bad;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(error.rfind(std::string("line 4: ") + bad + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(why), std::string::npos) << error;
        EXPECT_EQ(d.CommandCount(), 0u);  // nothing of a bad script is kept
    }
}

TEST(AutomationScript, EveryCommandParses) {
    DriverWorld w;
    ScriptDriver d;
    std::string error;
    ASSERT_TRUE(d.Parse(R"(
# a play-through
wait 0.5
frames 3              # comments may follow
wait-until active #Play within 2
wait-until not scene Shop
tap @ButtonSelect(3)
tap "Canvas/Menu/Play"
hold #Play 1
drag #Play to 360,640
drag #Play to 360,640 over 1.5
drag 10,20 to 360,640 over 0.5
circle #Play
circle #Play over 2
key back
app pause
app resume
app focus off
app focus on
app quit
clock 2024-05-01T09:30:00
expect text #Title "Rate us"
expect field MainCamera:AutoProbe.items/[0] Behaviour.enabled true
screenshot out/shots/home.png
dump
dump #Menu
)",
                        error))
        << error;
    // Counts the commands above; the comment line and the blank first line add nothing. A command
    // added to the script has to be added here too.
    EXPECT_EQ(d.CommandCount(), 24u);
    EXPECT_FALSE(d.LoadFile("/nonexistent/script.txt", error));
    EXPECT_NE(error.find("/nonexistent/script.txt"), std::string::npos);
}

TEST(AutomationRun, FailureNamesLineReasonAndSceneAndStopsTheScript) {
    DriverWorld w;
    std::string out;
    int rc = w.Run("frames 1\n\n  expect scene Shop   # wrong\nframes 5\n", &out);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(out,
              "FAILED line 3: expect scene Shop   # wrong\n"
              "  reason: active scene is Home\n"
              "  active scene: Home\n");
    EXPECT_EQ(w.Frame(), 1);  // the frames after the failure never ran
}

// These lines parse and fail only when run, because the answer depends on the scene or the host.
// Title is found although its pop-up is inactive, and fails for want of an entry in the rect
// table.
TEST(AutomationRun, CommandFailures) {
    const std::pair<const char*, const char*> cases[] = {
        {"tap #Ghost", "reason: no object for #Ghost"},
        {"tap MainCamera", "reason: MainCamera has no screen rect"},
        {"tap #Title", "reason: #Title (Canvas/PopUps/PopUpRate/Title) has no screen rect"},
        {"hold @btnGone 1", "reason: no object for @btnGone (no active button calls btnGone)"},
        {"dump #Ghost", "reason: no object for #Ghost"},
        {"screenshot shot.png", "reason: screenshot shot.png failed: disk full"},
    };
    for (auto& [line, reason] : cases) {
        DriverWorld w;
        // Affects the screenshot case alone, so it can be set for every case.
        w.host.failScreenshot = true;
        std::string out;
        EXPECT_EQ(w.Run(line, &out), 1) << line;
        EXPECT_NE(out.find(reason), std::string::npos) << out;
        // A command that cannot start must fail before it steps a frame. The new world for each
        // case makes 0 the right count.
        EXPECT_EQ(w.Frame(), 0) << line;
    }
}

// A frame is 1/60 s and advances game time by that times the scale, so one second takes 60 frames
// at scale 1, 120 at 0.5 and 30 at 2. Short waits round to the nearest frame: 0.01 s is 0.6 of a
// frame and gives 1, while 0.008 s is 0.48 and gives 0.
TEST(AutomationRun, WaitStepsGameTimeToTheNearestFrame) {
    struct Case {
        float timeScale;
        const char* wait;
        long frames;
    } cases[] = {
        {1, "1", 60}, {0.5f, "1", 120}, {2, "1", 30}, {0, "1", 60},  // paused: frame time instead
        {1, "0.01", 1}, {1, "0.008", 0}, {1, "0", 0},
    };
    for (const Case& c : cases) {
        DriverWorld w;
        Time::timeScale = c.timeScale;
        EXPECT_EQ(w.Run(std::string("wait ") + c.wait), 0);
        EXPECT_EQ(w.Frame(), c.frames) << "timeScale " << c.timeScale << " wait " << c.wait;
    }
}

TEST(AutomationRun, WaitUntilChecksBeforeEachFrameAndTimesOutExactly) {
    {
        DriverWorld w;
        // The flag turns true in the 30th Update, and 0.5 s is exactly 30 frames, so the condition
        // must be looked at once more after the last frame allowed.
        w.probe->flipAfterFrames = 30;
        EXPECT_EQ(w.Run("wait-until field MainCamera AutoProbe.bFlag true within 0.5"), 0);
        EXPECT_EQ(w.Frame(), 30);
        EXPECT_EQ(w.Run("wait-until field MainCamera AutoProbe.bFlag true within 0"), 0);  // holds: no frame
        EXPECT_EQ(w.Frame(), 30);
    }
    {
        DriverWorld w;
        w.probe->flipAfterFrames = 30;
        std::string out;
        // 0.45 s allows 27 frames, three short of the flip, so the wait has to give up with the
        // flag still false. The report carries both the condition and the last reason it did not
        // hold.
        EXPECT_EQ(w.Run("wait-until field MainCamera AutoProbe.bFlag true within 0.45", &out), 1);
        EXPECT_EQ(w.Frame(), 27);
        EXPECT_NE(out.find("  reason: timed out after 0.45 s waiting for: field MainCamera AutoProbe.bFlag true "
                           "(last: field AutoProbe.bFlag is false, expected true)\n"),
                  std::string::npos)
            << out;
    }
    {
        DriverWorld w;  // the default limit is 10 s of frames, whatever the time scale
        Time::timeScale = 0;
        // A missing object counts as a condition not yet met, so the wait runs to its limit
        // instead of failing at once. Ten seconds at 60 frames each make the 600 below.
        EXPECT_EQ(w.Run("wait-until active #Ghost"), 1);
        EXPECT_EQ(w.Frame(), 600);
    }
}

TEST(AutomationRun, TapPressesAtTheCentreAndReleasesOnTheNextFrame) {
    DriverWorld w;
    std::string out;
    // The button's method resolves to Play, whose rect of 200 by 80 at (100, 100) has its centre
    // at (200, 140). The two frames before the tap put the press in frame 3 and the release in
    // frame 4.
    ASSERT_EQ(w.Run("frames 2\ntap @btnPlayClick", &out), 0);
    EXPECT_EQ(out, "tap @btnPlayClick → press reached Canvas/Menu/Play\n");
    const auto& ev = w.input->events;
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].kind, 'd');
    EXPECT_EQ(ev[0].frame, 3);
    EXPECT_EQ(ev[0].pos, (Vec2{200, 140}));
    EXPECT_EQ(ev[1].kind, 'u');
    EXPECT_EQ(ev[1].frame, 4);
    EXPECT_EQ(ev[1].pos, (Vec2{200, 140}));
    EXPECT_EQ(w.Frame(), 4);
}

TEST(AutomationRun, APressReachesWhatIsOnTopNotTheTarget) {
    DriverWorld w;
    // Cover spans y 280 to 400 and comes after Shop in the rect table, so it takes a press at
    // Shop's centre, (200, 340).
    w.Obj("Cover")->SetActive(true);
    std::string out;
    // Both taps succeed though neither reaches its target: the driver reports what was hit and
    // leaves the judgement to the script. PopUpRate's centre, (250, 250), falls in the gap between
    // Play, which ends at y 180, and Cover, which starts at 280.
    ASSERT_EQ(w.Run("tap Canvas/Menu/Shop\ntap #PopUpRate", &out), 0);
    EXPECT_EQ(out,
              "tap Canvas/Menu/Shop → press reached Cover\n"
              "tap #PopUpRate → press reached nothing\n");  // hidden: the press lands on empty space
}

TEST(AutomationRun, HoldDragAndCircleMoveTheFingerFrameByFrame) {
    DriverWorld w;
    std::string out;
    ASSERT_EQ(w.Run("hold #Play 0.5\ndrag #Play to 400,400 over 0.25\ncircle #Play over 0.5\n"
                    "drag 100,200 to 400,400 over 0.25",
                    &out),
              0);
    EXPECT_EQ(out,
              "hold #Play for 0.5 s → press reached Canvas/Menu/Play\n"
              "drag #Play to 400,400 → press reached Canvas/Menu/Play\n"
              "circle #Play → press reached Canvas/Menu/Play\n"
              "drag 100,200 to 400,400 → press reached nothing\n");
    const Vec2 centre{200, 140};
    // The recorded events are cut into gestures after each release. The list starts with one empty
    // gesture, and the last release always opens another, which is dropped after the loop.
    std::vector<std::vector<AutoInput::Event>> gestures(1);
    for (auto& e : w.input->events) {
        gestures.back().push_back(e);
        if (e.kind == 'u') gestures.emplace_back();
    }
    gestures.pop_back();
    ASSERT_EQ(gestures.size(), 4u);

    // hold: down, still for 30 frames, up where it went down.
    const auto& hold = gestures[0];
    // No move events may appear while the finger rests, so a hold is just a press and a release,
    // 0.5 s or 30 frames apart.
    ASSERT_EQ(hold.size(), 2u);
    EXPECT_EQ(hold[1].frame - hold[0].frame, 30);
    EXPECT_EQ(hold[1].pos, centre);

    // drag: 15 evenly spaced moves, one a frame, to canvas (400,400) = screen (300,300).
    const auto& drag = gestures[1];
    // One press, 15 moves for 0.25 s at 60 frames a second, and one release.
    ASSERT_EQ(drag.size(), 17u);
    EXPECT_EQ(drag[0].pos, centre);
    for (size_t k = 1; k <= 15; ++k) {
        EXPECT_EQ(drag[k].kind, 'm');
        EXPECT_EQ(drag[k].frame, drag[0].frame + static_cast<long>(k));
        // The first move is already a fifteenth of the way along and the last lands on the end
        // point. For k = 3 the finger is a fifth of the way, at (220, 172).
        Vec2 want = Vec2::Lerp(centre, {300, 300}, k / 15.f);
        EXPECT_NEAR(drag[k].pos.x, want.x, 1e-3);
        EXPECT_NEAR(drag[k].pos.y, want.y, 1e-3);
    }
    // The release is a separate event in a later frame than the last move, since AutoInput records
    // at most one pointer event a frame.
    EXPECT_EQ(drag[16].kind, 'u');
    EXPECT_EQ(drag[16].pos, (Vec2{300, 300}));

    // circle: starts at centre + radius (half of 200), half a turn in 30 moves, all on the circle.
    const auto& circle = gestures[2];
    // One press, 30 moves for 0.5 s and one release. Half a turn in that time makes the speed one
    // full turn a second.
    ASSERT_EQ(circle.size(), 32u);
    EXPECT_EQ(circle[0].pos, (Vec2{300, 140}));
    for (const auto& e : circle) EXPECT_NEAR(Vec2::Distance(e.pos, centre), 100, 1e-3);
    EXPECT_NEAR(circle[15].pos.x, 200, 1e-3);  // a quarter turn after 15 frames
    EXPECT_NEAR(circle[30].pos.x, 100, 1e-3);  // half a turn after 30
    EXPECT_EQ(circle[31].pos, circle[30].pos);

    // a drag from a canvas point: canvas (100,200) is screen (75,150).
    const auto& fromPoint = gestures[3];
    // The start at x 75 lies left of Play's edge at 100, which is why the report above says that
    // this press reached nothing.
    ASSERT_EQ(fromPoint.size(), 17u);
    EXPECT_EQ(fromPoint[0].pos, (Vec2{75, 150}));
    EXPECT_EQ(fromPoint[16].pos, (Vec2{300, 300}));
}

TEST(AutomationRun, AFingerInStepsLetsOtherCommandsRunBetween) {
    DriverWorld w;
    std::string out;
    // The finger's state lasts from press to release across commands, so waits, checks and app
    // events can run while it is down. Losing focus does not lift it here, as the moves after it
    // show.
    ASSERT_EQ(w.Run("press #Play\nwait 0.5\nexpect scene Home\nmove-to 400,400 over 0.25\napp focus off\n"
                    "move-to #Play over 0.1\nrelease\ntap 40,40",
                    &out),
              0)
        << out;
    EXPECT_NE(out.find("press #Play → press reached Canvas/Menu/Play"), std::string::npos) << out;
    const Vec2 centre{200, 140};
    const auto& ev = w.input->events;
    // One press, 15 moves for 0.25 s, 6 moves for 0.1 s, one release, and the two events of the
    // final tap. The indices below follow from this: 15 is the end of the first move and 21 the
    // end of the second.
    ASSERT_EQ(ev.size(), 1u + 15 + 6 + 1 + 2);
    EXPECT_EQ(ev[0].kind, 'd');
    EXPECT_EQ(ev[0].pos, centre);
    // The press takes one frame and the wait 30 more, so the first move comes 31 frames after the
    // press.
    EXPECT_EQ(ev[1].frame - ev[0].frame, 31) << "held still for half a second first";
    EXPECT_EQ(ev[15].pos, (Vec2{300, 300}));
    EXPECT_EQ(ev[21].pos, centre) << "back to where the target is";
    EXPECT_EQ(ev[22].kind, 'u');
    EXPECT_EQ(ev[22].pos, centre);
    // Canvas points are scaled by 0.75 in this host, so (40, 40) becomes (30, 30) on screen.
    EXPECT_EQ(ev[23].pos, (Vec2{30, 30})) << "a tap at a canvas point";
    EXPECT_EQ(w.host.appEvents, (std::vector<std::string>{"focus off"}));

    const std::pair<const char*, const char*> misuse[] = {
        {"release", "no finger is down (press first)"},
        {"move-to #Play", "no finger is down (press first)"},
        {"press #Play\npress #Play", "a finger is down already (release it first)"},
    };
    for (auto& [lines, reason] : misuse) {
        // A new world for each case, so no finger or recorded input is carried over from the one
        // before.
        DriverWorld m;
        EXPECT_EQ(m.Run(lines, &out), 1) << lines;
        EXPECT_NE(out.find(reason), std::string::npos) << out;
    }
}

TEST(AutomationRun, KeyAppAndClockCommands) {
    DriverWorld w;
    std::string out;
    // After quit the host steps no more frames, yet the remaining commands still end without an
    // error and the script returns 0. A wait that counted only engine frames would never finish
    // here.
    ASSERT_EQ(w.Run("key back\napp pause\napp resume\nclock 2024-05-01T09:30:00\napp quit\nexpect quit\nwait 3\ntap #Play",
                    &out),
              0)
        << out;
    // The tap after quit leaves no trace, because no frame runs to deliver it; the back key is the
    // only input recorded.
    ASSERT_EQ(w.input->events.size(), 1u);
    EXPECT_EQ(w.input->events[0].kind, 'b');
    EXPECT_EQ(w.host.appEvents, (std::vector<std::string>{"pause", "resume", "quit"}));
    // Pause and resume go through the engine to the probe, so this checks the delivery and its
    // order, while the host's own list above shows just the requests.
    EXPECT_EQ(w.probe->pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(w.Frame(), 3);  // one frame after key back, pause and resume; none after quit
    std::time_t want;
    // The expected value goes through CalendarClock::Parse, so the test needs no assumption about
    // how a date maps to a time_t.
    ASSERT_TRUE(CalendarClock::Parse("2024-05-01T09:30:00", want));
    EXPECT_EQ(CalendarClock::Now(), want);
}

TEST(AutomationRun, ScreenshotCreatesItsFolders) {
    DriverWorld w;
    auto dir = std::filesystem::temp_directory_path() / ("auto_shot_" + std::to_string(::getpid()));
    // Removed first so that folders from an earlier run cannot hide a driver that fails to create
    // them. The host's Screenshot just opens a file stream, which creates no folders.
    std::filesystem::remove_all(dir);
    std::string file = (dir / "a" / "b" / "home.png").string();
    std::string out;
    // Quoting keeps a temporary path with spaces in one token; the report prints it without the
    // quotes.
    EXPECT_EQ(w.Run("screenshot \"" + file + "\"", &out), 0);
    EXPECT_EQ(out, "screenshot " + file + "\n");
    EXPECT_TRUE(std::filesystem::exists(file));
    std::filesystem::remove_all(dir);
}

TEST(AutomationRun, DumpShowsTheTreeWithFieldsAndRects) {
    DriverWorld w;
    std::string out;
    ASSERT_EQ(w.Run("dump Canvas/Menu", &out), 0);
    auto j = nlohmann::json::parse(out);
    EXPECT_EQ(j["name"], "Menu");
    EXPECT_EQ(j["activeSelf"], true);
    // Children appear in the order they were added: Play, Shop, Label.
    ASSERT_EQ(j["children"].size(), 3u);
    EXPECT_EQ(j["children"][0]["screenRect"], nlohmann::json({100, 100, 200, 80}));
    // Label has no entry in the host's rect table, and the dump leaves the key out instead of
    // writing an empty rect.
    EXPECT_FALSE(j["children"][2].contains("screenRect"));
    EXPECT_EQ(j["children"][2]["components"][1]["class"], "Text");
    EXPECT_EQ(j["children"][2]["components"][1]["fields"]["text"], "Hello");
    // Field values are printed as strings, so a bool is "true" here, while activeSelf above is a
    // real JSON boolean.
    EXPECT_EQ(j["children"][2]["components"][1]["fields"]["enabled"], "true");

    ASSERT_EQ(w.Run("dump #Title", &out), 0);
    j = nlohmann::json::parse(out);
    EXPECT_EQ(j["activeSelf"], true);
    EXPECT_EQ(j["activeInHierarchy"], false);

    ASSERT_EQ(w.Run("dump", &out), 0);
    j = nlohmann::json::parse(out);
    EXPECT_EQ(j["activeScene"], "Home");
    // With no target the dump covers the active scene and the persistent objects, which appear as
    // a second scene of their own.
    ASSERT_EQ(j["scenes"].size(), 2u);
    EXPECT_EQ(j["scenes"][1]["name"], "DontDestroyOnLoad");
    EXPECT_EQ(j["scenes"][1]["roots"][0]["children"][0]["name"], "Curtain");
    // MainCamera is the second root of Home, and AutoProbe, the first component added to it,
    // stands at index 1. Changing the order in which the scene is built breaks these lookups.
    const auto& probe = j["scenes"][0]["roots"][1]["components"][1];
    EXPECT_EQ(probe["class"], "AutoProbe");
    EXPECT_EQ(probe["fields"]["label"], "hi");
    // References are written as the path of the object they point to, a list as those paths in
    // brackets, and an unset one as null.
    EXPECT_EQ(probe["fields"]["target"], "Canvas/Menu/Shop");
    EXPECT_EQ(probe["fields"]["items"], "[Canvas/Menu/Play,Canvas/PopUps/PopUpRate]");
    EXPECT_EQ(probe["fields"]["empty"], "null");
    EXPECT_EQ(probe["fields"]["sharedLevel"], "7");
}

}  // namespace
