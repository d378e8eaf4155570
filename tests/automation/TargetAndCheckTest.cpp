// Target resolution and checks, against the DriverWorld scene.
#include <gtest/gtest.h>

#include "DriverWorld.h"
#include "engine/automation/ScriptCheck.h"
#include "engine/automation/TargetSpec.h"

using namespace engine;
using autotest::DriverWorld;

namespace {

// Exercises the script language's two layers on the DriverWorld scene: finding an object from
// target text, and judging `expect` lines about it. The target tests parse text into a TargetSpec
// and resolve it against w.host, comparing either the object's path or the reason given for
// finding none. The check test skips TargetSpec and passes whole script lines to DriverWorld::Run,
// reading the return code and the printed output. GoogleTest builds a new fixture for each target
// test, so a test may rewire or destroy objects in its own world, while the check test shares one
// world among its rows.
struct AutomationTarget : ::testing::Test {
    DriverWorld w;
    // Parses and resolves in one go, with `why` carrying the message of whichever step spoke. A
    // parse failure is recorded with EXPECT, so the helper still goes on to resolve. A null result
    // is not a failure here, because some callers want exactly that.
    GameObject* Resolve(const std::string& text, std::string& why) {
        TargetSpec t;
        EXPECT_TRUE(TargetSpec::Parse(text, t, why)) << text << ": " << why;
        return t.Resolve(w.host, why);
    }
};

TEST_F(AutomationTarget, EveryFormFindsItsObjectInactiveOnesToo) {
    // The left column is the target text and the right one the path it must lead to. An empty path
    // means the target must resolve to nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"Canvas/Menu/Play", "Canvas/Menu/Play"},
        {"Canvas/PopUps/PopUpRate/Title", "Canvas/PopUps/PopUpRate/Title"},  // under an inactive parent
        {"Canvas/Curtain", "Canvas/Curtain"},  // the persistent Canvas, after the scene's has no Curtain
        {"#Title", "Canvas/PopUps/PopUpRate/Title"},
        {"#PopUpRate/ButtonRate", "Canvas/PopUps/PopUpRate/ButtonRate"},
        {"Canvas/[1]/[0]", "Canvas/Menu/Play"},
        {"#Menu/[2]", "Canvas/Menu/Label"},
        {"[1]", "MainCamera"},
        {"MainCamera:AutoProbe.target", "Canvas/Menu/Shop"},
        {"#MainCamera:AutoProbe.compRef", "Canvas/PopUps/PopUpRate/Title"},  // a component reference
        {"MainCamera:AutoProbe.items/[0]", "Canvas/Menu/Play"},
        {"MainCamera:AutoProbe.items/[1]/Title", "Canvas/PopUps/PopUpRate/Title"},
        {"@btnPlayClick", "Canvas/Menu/Play"},
        {"@ButtonSelect(3)", "Canvas/Menu/Shop"},
        {"@ButtonOpen(\"a b\")", "Canvas/Menu/Shop"},
        {"@ButtonSelect(3):AutoProbe.target", ""},  // Shop carries no AutoProbe
    };
    for (auto& [text, path] : cases) {
        std::string why;
        GameObject* go = Resolve(text, why);
        // Tests the first character, not the pointer: "" is a valid pointer to a terminator, so it
        // takes the else branch.
        if (*path) {
            // Has to be an ASSERT, because the next line dereferences go. It also ends the whole
            // test, so the rows after a miss do not run.
            ASSERT_NE(go, nullptr) << text << ": " << why;
            EXPECT_EQ(go->Path(), path) << text;
        } else {
            EXPECT_EQ(go, nullptr) << text;
        }
    }
    // The persistent Canvas really is the other root.
    std::string why;
    // Both roots are named Canvas, so the path comparison above cannot tell them apart; the owning
    // scene can. Dereferencing without a null check relies on the Canvas/Curtain row, which ends
    // the test if that object is not found.
    EXPECT_EQ(Resolve("Canvas/Curtain", why)->scene(), &w.engine.persistentScene());
}

TEST_F(AutomationTarget, MissesSayWhatStoppedTheSearch) {
    // The right column is a fragment of the message, so the wording around it may change without
    // breaking a row.
    const std::pair<const char*, const char*> cases[] = {
        {"Canvas/Nope", "no object for Canvas/Nope"},
        {"#Nope/Title", "no object for #Nope/Title"},
        {"Canvas/Menu/[9]", "(Canvas/Menu has no child [9])"},
        {"MainCamera:AutoProbe.items", "(AutoProbe.items is a list: name an entry with /[i])"},
        {"MainCamera:AutoProbe.items/[5]", "(AutoProbe.items has no entry [5] (it has 2))"},
        {"MainCamera:AutoProbe.empty", "(AutoProbe.empty on MainCamera is null)"},
        {"MainCamera:AutoProbe.count", "(AutoProbe.count is not an object reference)"},
        {"Cover:AutoProbe.target", "(Cover has no AutoProbe)"},
        {"@btnGone", "(no active button calls btnGone)"},
        {"@ButtonSelect(4)", "(no active button calls ButtonSelect(4))"},
        {"@ButtonRateClick", "(no active button calls ButtonRateClick)"},  // its pop-up is hidden
    };
    for (auto& [text, reason] : cases) {
        // A new string for each row, so a reason left by the previous target cannot satisfy this
        // one.
        std::string why;
        EXPECT_EQ(Resolve(text, why), nullptr) << text;
        EXPECT_NE(why.find(reason), std::string::npos) << text << ": " << why;
    }
}

TEST_F(AutomationTarget, ResolvedEachTimeItIsUsed) {
    // One spec is parsed once and resolved three times, which is what separates this test from the
    // ones that go through Resolve.
    TargetSpec t;
    std::string why;
    ASSERT_TRUE(TargetSpec::Parse("MainCamera:AutoProbe.target", t, why));
    EXPECT_EQ(t.Resolve(w.host, why)->name(), "Shop");
    // Repoints the field between two uses of the same spec. Had the spec kept the object it found
    // first, the next line would still read Shop.
    w.probe->target = w.Obj("Canvas/Menu/Play");
    EXPECT_EQ(t.Resolve(w.host, why)->name(), "Play");
    Destroy(w.Obj("Canvas/Menu/Play"));
    // A frame runs between Destroy and the last lookup, so the expectation covers the state after
    // that frame and not the moment of the call. The probe's field is not cleared by hand.
    w.engine.Frame(1 / 60.f);
    EXPECT_EQ(t.Resolve(w.host, why), nullptr);  // a dead reference reads as null
}

// Each case runs as `expect CHECK` and as `expect not CHECK`: a check that holds
// or not flips under `not`; one that cannot be made fails both ways.
enum class Is { Held, NotHeld, Error };
// The check is written without its leading `expect`. The reason is looked for in the failing form:
// for Held that is the negated run, for NotHeld the plain run, for Error both. An empty reason
// matches whatever is printed, since find("") returns 0.
struct CheckCase {
    const char* check;
    Is is;
    const char* reason;  // part of the failure reason of the failing form ("" when held)
};

TEST(AutomationCheck, EachKindHoldsFailsAndNegates) {
    DriverWorld w;
    // These are the values the pref and url rows read. One is an int and one a string, so the rows
    // can show that the text "5" does not equal the number 5.
    w.host.prefs = {{"coins", Value(5)}, {"name", Value("Ann")}};
    w.host.url = "https://example.org/app";
    // Must be logged before the rows run, because the log rows search for this line.
    Log("player chose mango");

    // Some rows work in pairs. Against 3 the value 3.0005 holds, but against 0.25 the value 0.252
    // does not, so a gap of 0.0005 is accepted and one of 0.002 is not. A missing object makes
    // `active` merely not hold, so `not active #Ghost` passes, while `inactive #Ghost` fails both
    // ways. The row that already begins with `not` runs as `expect not not scene Shop` in its
    // second form, and the two negations must cancel.
    const CheckCase cases[] = {
        {"scene Home", Is::Held, "active scene is Home"},
        {"scene Shop", Is::NotHeld, "active scene is Home"},
        {"not scene Shop", Is::Held, "active scene is Home"},
        {"active Canvas/Menu/Play", Is::Held, "Canvas/Menu/Play is active"},
        {"active #Title", Is::NotHeld,
         "Canvas/PopUps/PopUpRate/Title is inactive (Canvas/PopUps/PopUpRate is switched off)"},
        {"active #Ghost", Is::NotHeld, "no object for #Ghost"},
        {"inactive #PopUpRate", Is::Held, "Canvas/PopUps/PopUpRate is inactive"},
        {"inactive Canvas/Menu", Is::NotHeld, "Canvas/Menu is active"},
        {"inactive #Ghost", Is::Error, "no object for #Ghost"},
        {"text #Title \"Rate us\"", Is::Held, "text of Canvas/PopUps/PopUpRate/Title is \"Rate us\""},
        {"text #Label \"Bye\"", Is::NotHeld, "text of Canvas/Menu/Label is \"Hello\", expected \"Bye\""},
        {"text #Play \"Play\"", Is::Error, "Canvas/Menu/Play has no Text"},
        {"field MainCamera AutoProbe.count 3", Is::Held, "field AutoProbe.count is 3"},
        {"field MainCamera AutoProbe.count 3.0005", Is::Held, ""},
        {"field MainCamera AutoProbe.count 4", Is::NotHeld, "field AutoProbe.count is 3, expected 4"},
        {"field MainCamera AutoProbe.ratio 0.25", Is::Held, ""},
        {"field MainCamera AutoProbe.ratio 0.252", Is::NotHeld, "is 0.25, expected 0.252"},
        {"field MainCamera AutoProbe.bFlag false", Is::Held, ""},
        {"field MainCamera AutoProbe.bFlag true", Is::NotHeld, "field AutoProbe.bFlag is false, expected true"},
        {"field MainCamera AutoProbe.bFlag 0", Is::NotHeld, ""},  // flags are true/false, not numbers
        {"field MainCamera AutoProbe.label \"hi\"", Is::Held, ""},
        {"field MainCamera AutoProbe.label \"Hi\"", Is::NotHeld, "is \"hi\", expected \"Hi\""},
        {"field MainCamera AutoProbe.spot 1,2", Is::Held, ""},
        {"field MainCamera AutoProbe.spot 2,1", Is::NotHeld, "is 1,2, expected 2,1"},
        {"field MainCamera AutoProbe.spot 1,2,0", Is::NotHeld, ""},
        {"field MainCamera AutoProbe.where 1,2,3", Is::Held, ""},
        {"field MainCamera AutoProbe.where 1,2", Is::Held, ""},
        {"field MainCamera AutoProbe.where 1,2,4", Is::NotHeld, ""},
        {"field MainCamera AutoProbe.tint 1,0,0,1", Is::Held, ""},
        {"field MainCamera AutoProbe.tint 1,0,0", Is::Held, ""},
        {"field MainCamera AutoProbe.tint 1,0,0,0.5", Is::NotHeld, "is 1,0,0,1, expected 1,0,0,0.5"},
        {"field MainCamera AutoProbe.numbers [1,2,3]", Is::Held, ""},
        {"field MainCamera AutoProbe.numbers [1,2]", Is::NotHeld, "is [1,2,3], expected [1,2]"},
        {"field MainCamera AutoProbe.numbers [1,2,4]", Is::NotHeld, ""},
        {"field MainCamera AutoProbe.items [null,null]", Is::NotHeld,
         "is [Canvas/Menu/Play,Canvas/PopUps/PopUpRate]"},
        {"field MainCamera AutoProbe.empty null", Is::Held, ""},
        {"field MainCamera AutoProbe.target null", Is::NotHeld, "is Canvas/Menu/Shop, expected null"},
        {"field Canvas AutoProbe.sharedLevel 7", Is::Held, ""},  // static: no AutoProbe needed
        {"field #Label Behaviour.enabled true", Is::Held, ""},   // any component that IsA Behaviour
        {"field Canvas AutoProbe.count 3", Is::Error, "Canvas has no AutoProbe"},
        {"field #Ghost AutoProbe.count 3", Is::Error, "no object for #Ghost"},
        {"pref coins 5", Is::Held, "pref coins is 5"},
        {"pref coins 6", Is::NotHeld, "pref coins is 5, expected 6"},
        {"pref name \"Ann\"", Is::Held, ""},
        {"pref name \"Bob\"", Is::NotHeld, "pref name is \"Ann\", expected \"Bob\""},
        {"pref coins \"5\"", Is::NotHeld, ""},  // an int is not a text
        {"pref lives 1", Is::NotHeld, "pref lives is not set, expected 1"},
        {"no-pref lives", Is::Held, ""},
        {"no-pref coins", Is::NotHeld, "pref coins is 5"},
        {"log \"chose mango\"", Is::Held, "a log line contains \"chose mango\""},
        {"log \"chose kiwi\"", Is::NotHeld, "no log line contains \"chose kiwi\""},
        {"url \"https://example.org/app\"", Is::Held, ""},
        {"url \"https://example.org\"", Is::NotHeld, "last opened link is \"https://example.org/app\""},
        {"quit", Is::NotHeld, "the game has not asked to quit"},
    };
    for (const CheckCase& c : cases) {
        for (bool negated : {false, true}) {
            std::string script = std::string("expect ") + (negated ? "not " : "") + c.check;
            // Held passes only in the plain form and NotHeld only in the negated one, while Error
            // passes in neither. For `scene Shop`, which is NotHeld, the plain run must return 1
            // and `expect not scene Shop` must return 0.
            bool shouldPass = c.is == Is::Held ? !negated : c.is == Is::NotHeld ? negated : false;
            std::string out;
            int rc = w.Run(script, &out);
            EXPECT_EQ(rc, shouldPass ? 0 : 1) << script << "\n" << out;
            // The reason is checked for failing runs alone; what a passing run prints is left
            // open.
            if (!shouldPass) {
                EXPECT_NE(out.find(c.reason), std::string::npos) << script << "\n" << out;
            }
        }
    }

    // Set after the loop because the table's `quit` row needs the flag still off.
    w.host.quit = true;
    EXPECT_EQ(w.Run("expect quit"), 0);
}

}  // namespace
