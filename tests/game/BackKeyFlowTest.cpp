// The back key in the two playing scenes as a child reaches their states:
// the go-home question answered No, drink again, and the key's lock.
#include <gtest/gtest.h>

#include "GameWorld.h"

using gametest::GameWorld;
using Stack = std::vector<std::string>;

namespace {

constexpr const char* kAsksAgain = "key back\nwait 0.6\nexpect active Canvas/PopUps/PopUpAreYouSure\n";
constexpr const char* kEmptyCup =
    "tap @ButtonNextMenu\nwait 1.5\ntap @ButtonNextMenu\nwait 1.5\nhold Canvas/DrinkButton 7\nwait 4.5\n"
    "expect active Canvas/PopUps/PopupDrinkAgain\n";

TEST(BackKeyFlow, EveryStateLeavesTheEntryItsNextPressNeeds) {
    struct Row {
        const char* name;
        const char* scene;
        std::string steps;
        Stack stack;       // the back-key entries after the steps
        std::string then;  // checked next: most rows press the key again
    } rows[] = {
        {"kitchen, No after the back key asked", "MixSmoothie",
         "key back\nwait 0.6\nexpect active Canvas/PopUps/PopUpAreYouSure\ntap @ButtonHomeNoClicked\nwait 2",
         {"ButtonHomeClicked"}, kAsksAgain},
        {"kitchen, No after Home was tapped", "MixSmoothie", "tap @ButtonHomeClicked\nwait 0.6\ntap @ButtonHomeNoClicked\nwait 2",
         {"ButtonHomeClicked"}, kAsksAgain},
        {"cup, No after the back key asked", "CupDecoration",
         "key back\nwait 0.6\nexpect active Canvas/PopUps/PopUpAreYouSure\ntap @ButtonHomeNoClicked\nwait 2",
         {"ButtonHomeClicked"}, kAsksAgain},
        {"cup, No after Home was tapped", "CupDecoration", "tap @ButtonHomeClicked\nwait 0.6\ntap @ButtonHomeNoClicked\nwait 2",
         {"ButtonHomeClicked"}, kAsksAgain},
        {"cup, Yes to drink again", "CupDecoration",
         std::string(kEmptyCup) + "tap @ButtonDrinkAgainYesClicked\nwait 2\nexpect active Canvas/DrinkButton",
         {"ButtonHomeClicked"}, kAsksAgain},
        // One press opens the question; the lock of two seconds swallows a press
        // 1.5 s later and takes one 2.05 s later (Yes: home).
        {"a second press 1.5 s later is lost", "MixSmoothie", "key back\nwait 1.5\nkey back\nwait 0.6",
         {"ButtonHomeYesClicked"}, "expect scene MixSmoothie\nexpect active Canvas/PopUps/PopUpAreYouSure"},
        {"a second press 2.05 s later is taken", "MixSmoothie", "key back\nwait 2.05\nkey back\nwait-until scene HomeScene within 4",
         {"ExitGame"}, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        GameWorld w(r.scene);
        w.Seconds(3.2f);  // the start sequence is over
        ASSERT_EQ(EscapeButtonManager::EscapeButonFunctionStack, Stack{"ButtonHomeClicked"});
        ASSERT_TRUE(w.Script(r.steps));
        EXPECT_EQ(EscapeButtonManager::EscapeButonFunctionStack, r.stack);
        if (!r.then.empty()) {
            EXPECT_TRUE(w.Script(r.then));
        }
    }
}

}  // namespace
