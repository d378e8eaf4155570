// The pop-up controller: stacked pop-ups, their back-key entries and guard,
// the text pop-ups, and the first home visit's offer.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "game/shell/ParentalGate.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using namespace engine;
using gametest::GameWorld;
using Stack = std::vector<std::string>;

namespace {

// Checks how pop-ups open, stack and close through MenuManager, and which of them the first home
// visit offers. Opening a panel pushes a back-key entry onto EscapeButtonManager's static stack
// and names the panel in activeMenu; closing takes an entry off, and the panel itself is hidden
// later, when its animation ends. The tests therefore look at the stack right after a call but
// wait 0.6 s before they look at the panel. The first-visit tests start from the Intro scene with
// preferences stored beforehand.
GameObject* PopUp(const char* name) { return GameObject::Find("Canvas")->FindChild(std::string("PopUps/") + name); }
// BlockAll holds touches back through its canvas group's raycast flag, so that flag is read and
// not whether the object is active.
bool Guarding() { return GameObject::Find("Canvas/BlockAll")->GetComponent<CanvasGroup>()->blocksRaycasts; }
std::string TextAt(GameObject* panel, const char* path) {
    return panel->FindChild(path)->GetComponent<Text>()->text;
}

TEST(PopUps, TwoStackedPopUpsPushTwoEntriesAndCloseIndependently) {
    GameWorld w("HomeScene");
    w.Seconds(2);
    MenuManager* mm = MenuManager::Instance.Get();
    ASSERT_NE(mm, nullptr);
    mm->ShowPopUpMessage("Hello", "A message");
    EXPECT_TRUE(Guarding()) << "touches are off while it opens";
    w.Seconds(0.6f);
    EXPECT_FALSE(Guarding()) << "the opening animation's end released the guard";
    mm->ShowPopUpDialog("Question", "Yes or no?");
    w.Seconds(0.6f);
    GameObject* message = PopUp("PopUpMessage");
    GameObject* dialog = PopUp("PopUpDialog");
    EXPECT_EQ(TextAt(message, "AnimationHolder/Body/HeaderHolder/TextHeader"), "Hello");
    EXPECT_EQ(TextAt(message, "AnimationHolder/Body/ContentHolder/TextBG/TextMessage"), "A message");
    EXPECT_EQ(TextAt(dialog, "AnimationHolder/Body/ContentHolder/TextBG/TextDialog"), "Yes or no?");
    // An entry is a function name, with the panel's name after a '*' where it needs one. ExitGame
    // lies at the bottom for the home scene, so an extra pop would cost the back key its way to
    // quit.
    EXPECT_EQ(EscapeButtonManager::EscapeButonFunctionStack,
              (Stack{"ExitGame", "ClosePopUpMenuEsc*PopUpMessage", "ClosePopUpMenuEsc*PopUpDialog"}));
    EXPECT_EQ(MenuManager::activeMenu, "PopUpDialog");

    mm->ClosePopUpMenu(message);  // the lower one: pops the top entry, whichever it is
    // Three entries become two. Their count is compared and not their names, since the entry taken
    // off need not be that of the panel being closed.
    EXPECT_EQ(EscapeButtonManager::EscapeButonFunctionStack.size(), 2u);
    EXPECT_EQ(MenuManager::activeMenu, "PopUpDialog") << "only closing the last opened clears it";
    w.Seconds(0.6f);
    EXPECT_FALSE(message->activeSelf()) << "hidden at the end of its closing animation";
    EXPECT_FALSE(Guarding());
    mm->ClosePopUpMenu(dialog);
    // No frame runs between the close and these checks: the name and the entry go within the call,
    // ahead of the animation.
    EXPECT_EQ(MenuManager::activeMenu, "");
    EXPECT_EQ(EscapeButtonManager::EscapeButonFunctionStack, (Stack{"ExitGame"}));
}

TEST(PopUps, TheBackKeyClosesThePopUpOnTopAndItsButtonPopsTheSameWay) {
    GameWorld w("HomeScene");
    w.Seconds(2);
    MenuManager::Instance->ShowPopUpMessage("Title", "Text");
    w.Seconds(0.6f);
    ASSERT_TRUE(w.Script("key back\nwait 0.6\nexpect inactive Canvas/PopUps/PopUpMessage"));
    EXPECT_EQ(EscapeButtonManager::EscapeButonFunctionStack, (Stack{"ExitGame"}));
    // One press runs one entry. Had ExitGame underneath run as well, the game would be asking to
    // quit here.
    EXPECT_FALSE(w.runtime.QuitRequested());
    MenuManager::Instance->ShowPopUpMessage("Title", "Text");
    w.Seconds(0.6f);
    ASSERT_TRUE(w.Script("tap Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ButtonsHolder/ButtonOk\nwait 0.6\n"
                         "expect inactive Canvas/PopUps/PopUpMessage"));
    EXPECT_EQ(EscapeButtonManager::EscapeButonFunctionStack, (Stack{"ExitGame"}));
}

TEST(PopUps, ClosingAPanelThatIsClosingOrHiddenPopsNothing) {
    GameWorld w("HomeScene");
    w.Seconds(2);
    MenuManager* mm = MenuManager::Instance.Get();
    GameObject* message = PopUp("PopUpMessage");
    // The panel was never opened, so it has no entry; a pop here would remove ExitGame.
    mm->ClosePopUpMenu(message);
    EXPECT_EQ(EscapeButtonManager::EscapeButonFunctionStack, (Stack{"ExitGame"})) << "hidden";
    mm->ShowPopUpMessage("Title", "Text");
    w.Seconds(0.6f);
    mm->ClosePopUpMenu(message);
    // Comes in the same frame as the first close, while the panel is still active, so being active
    // is not enough to allow a pop.
    mm->ClosePopUpMenu(message);
    EXPECT_EQ(EscapeButtonManager::EscapeButonFunctionStack, (Stack{"ExitGame"})) << "closing";
    mm->ShowPopUpMenu(message);  // opened again while it closes: open, and closable again
    w.Seconds(0.6f);
    // The end of the interrupted close must not hide the panel that was opened again meanwhile.
    EXPECT_TRUE(message->activeSelf());
    mm->ClosePopUpMenu(message);
    w.Seconds(0.6f);
    EXPECT_FALSE(message->activeSelf());
    EXPECT_EQ(EscapeButtonManager::EscapeButonFunctionStack, (Stack{"ExitGame"}));
}

// The star's delayed close comes half a second after the star, while the
// panel the back key began to close a moment before is still closing: it must
// leave "ExitGame" on the stack.
TEST(PopUps, AStarThenTheBackKeyCloseTheRatePromptOnceAndTheBackKeyStillQuits) {
    GameWorld w("HomeScene");
    ParentalGate::enabled = false;  // the link's own question would take the next back key
    w.Seconds(2);
    // The back key comes 0.35 s after the star was tapped, so the star's own close follows about
    // 0.15 s later, inside the closing animation. The rating must be stored all the same.
    ASSERT_TRUE(w.Script(R"(
        tap @ButtonRateUsClicked
        wait 0.6
        tap Canvas/PopUps/PopUpRate/AnimationHolder/Body/ContentHolder/StarsHolder/StarBG2
        expect active Canvas/PopUps/PopUpRate/AnimationHolder/Body/ContentHolder/StarsHolder/StarBG2/Star2
        wait 0.35
        key back
        wait 1
        expect inactive Canvas/PopUps/PopUpRate
        expect pref alreadyRated 1
    )"));
    EXPECT_EQ(EscapeButtonManager::EscapeButonFunctionStack, (Stack{"ExitGame"}));
    ASSERT_TRUE(w.Script("wait 1.1\nkey back\nexpect quit"));
}

TEST(PopUps, LoadSceneWritesItsErrorLines) {
    GameWorld w("HomeScene");
    // Emptied first, so lines logged while the scene started cannot satisfy the checks below.
    LogSink::ClearHistory();
    MenuManager::Instance->LoadScene("");
    EXPECT_TRUE(LogSink::Contains("Can't load scene: Level name to set"));
    MenuManager::Instance->LoadSceneAsync("Atlantis");
    EXPECT_TRUE(LogSink::Contains("Can't load scene: "));
    // A few frames give a wrongly started load the time to show itself.
    w.Frames(3);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "HomeScene");
}

TEST(FirstVisit, RatePromptWinsOverTheDailyRewardAndLaterVisitsOfferNothing) {
    auto dir = gametest::FreshDataDir("offer");
    // The preferences are written and closed before the world starts, and the world gets the same
    // folder, so the splash counts on from 9.
    Prefs::Open(dir.string());
    Prefs::SetInt("appStartedNumber", 9);  // the splash makes it 10
    Prefs::Close();
    GameWorld w("Intro", 60, dir, gametest::DailyRewardToday::Due);
    ASSERT_TRUE(w.UntilScene("HomeScene", 9));
    w.Seconds(1);
    EXPECT_TRUE(PopUp("PopUpRate")->activeSelf());
    // The tenth start brings the prompt, and showing it sets the count back to 0.
    EXPECT_EQ(Prefs::GetInt("appStartedNumber", -1), 0);
    auto* reward = PopUp("DailyReward")->GetComponent<Animator>();
    EXPECT_TRUE(reward->IsInState("Hidden")) << "never both on one visit";
    EXPECT_FALSE(MenuManager::bFirstLoadMainScene);
    // A later visit in the same run, by the kitchen and its Home button: the reward
    // is still due, yet neither offer comes and the reward is not even looked at.
    ASSERT_TRUE(w.Script(R"(
        key back
        wait 2.1
        tap @btnPlayClick
        wait-until scene MixSmoothie within 4
        wait 3.2
        tap @ButtonHomeClicked
        wait 0.6
        tap @ButtonHomeYesClicked
        wait-until scene HomeScene within 4
        wait 2.5
        expect inactive Canvas/PopUps/PopUpRate
        expect field Canvas/PopUps/DailyReward Animator.currentState "Hidden"
    )"));
    EXPECT_EQ(MenuManager::activeMenu, "");
    // The reward test leaves this key behind whatever its result, as RewardsTest checks, so a
    // missing key shows that it never ran.
    EXPECT_FALSE(Prefs::HasKey("LevelReward")) << "no reward test on a later visit";
    EXPECT_EQ(Prefs::GetInt("appStartedNumber", -1), 0);
}

TEST(FirstVisit, AlreadyRatedNeverPromptsButTheRewardMayShow) {
    auto dir = gametest::FreshDataDir("rated");
    Prefs::Open(dir.string());
    // The count is already past the ten that brings the prompt in the test above, while
    // alreadyRated says it has been dealt with.
    Prefs::SetInt("appStartedNumber", 20);
    Prefs::SetInt("alreadyRated", 1);
    Prefs::Close();
    GameWorld w("Intro", 60, dir, gametest::DailyRewardToday::Due);
    ASSERT_TRUE(w.UntilScene("HomeScene", 9));
    w.Seconds(1.5f);
    EXPECT_FALSE(PopUp("PopUpRate")->activeSelf());
    EXPECT_EQ(MenuManager::activeMenu, "DailyReward");
    // The daily reward has a back-key function of its own, with no panel name after it.
    EXPECT_EQ(EscapeButtonManager::EscapeButonFunctionStack, (Stack{"ExitGame", "CloseDailyReward"}));
    ASSERT_TRUE(w.Script("key back\nwait 2"));
    // With no earlier exit time the streak begins at day 1, and leaving by the back key still
    // collects and stores that day.
    EXPECT_EQ(Prefs::GetInt("LevelReward", -1), 1);
    EXPECT_EQ(EscapeButtonManager::EscapeButonFunctionStack, (Stack{"ExitGame"}));
    EXPECT_EQ(MenuManager::activeMenu, "");
}

}  // namespace
