// The pop-up panels in content/templates/ as the game uses them: placed under
// Canvas/PopUps of a small scene (written to a temporary content folder that
// links the real templates, animations and art), opened and closed through
// MenuManager, tapped through the real event system.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/anim/Animator.h"
#include "engine/automation/ScriptDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/DailyRewards.h"
#include "game/ads/Rate.h"
#include "game/shell/ParentalGate.h"
#include "game/shell/Menu.h"
#include "game/shell/MenuManager.h"
#include "game/shell/SmoothieIdentity.h"
#include "tests/game/GameWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Stands in for the kitchen's camera, which answers the "go home?" question.
class HomeQuestionHost : public Behaviour {
    ENGINE_CLASS(HomeQuestionHost, Behaviour)
public:
    // Separate counters let a test tell which answer arrived and that it arrived once.
    int yes = 0, no = 0;
    void ButtonHomeYesClicked() { ++yes; }
    void ButtonHomeNoClicked() { ++no; }
};
// Registration is what lets the scene text below name this class as a component type.
ENGINE_REGISTER(HomeQuestionHost)
void HomeQuestionHost::Bind(ClassBuilder<HomeQuestionHost>& b) {
    // Binding gives the methods names that data can use: a button's click entry calls them by
    // name, and a script finds that button with @ButtonHomeYesClicked.
    ENGINE_METHOD(b, ButtonHomeYesClicked);
    ENGINE_METHOD(b, ButtonHomeNoClicked);
}

// The object names matter, since the tests look up Canvas and MainCamera as roots and reach the
// panels under PopUps by path. BlockAll is a child of Canvas beside PopUps, not inside it.
constexpr const char* kScene = R"({"objects": [
  {"name": "MainCamera", "components": [{"type": "Camera"}, {"type": "HomeQuestionHost"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "MenuManager"}],
   "children": [
     {"name": "PopUps", "rect": {"anchor": "stretch"},
      "children": [{"template": "PopUpMessage"}, {"template": "PopUpDialog"}, {"template": "PopUpRate"},
                   {"template": "PopUpAreYouSure"}, {"template": "DailyReward"}]},
     {"template": "BlockAll"}]}]})";

// Each test boots a whole headless Runtime on its own content folder and shuts it down afterwards.
// Nothing moves by itself: time passes when a test steps frames or when a script it runs waits.
class PopUpContent : public ::testing::Test {
protected:
    fs::path root;
    Runtime runtime;
    // Borrowed from the Canvas object; it is valid only until the runtime shuts down.
    MenuManager* menus = nullptr;

    void SetUp() override {
        // Statics outlive a Runtime, and tests here write some of them, such as
        // DailyRewards::LevelReward, so the reset comes before Start.
        gametest::ResetGameStatics();
        // ExpectNoAnimationTrouble reads the whole history, so a line left by an earlier test
        // would fail this one.
        LogSink::ClearHistory();
        root = gametest::FreshDataDir("popups");
        fs::path content = fs::path(SMOOTHIE_SOURCE_DIR) / "content";
        fs::create_directories(root / "content" / "scenes");
        // The folders are linked one by one and not as a single content link, so that scenes can
        // be a real folder. PopUps.json is then written there and not into the source tree.
        for (const char* dir : {"templates", "anim", "art", "fonts", "sounds", "ads", "settings", "Crosspromotion"})
            fs::create_directory_symlink(content / dir, root / "content" / dir);
        // Launches boot through Intro, which holds the objects that live for the whole run.
        fs::create_symlink(content / "scenes" / "Intro.json", root / "content" / "scenes" / "Intro.json");
        // The stream is a temporary, destroyed at the end of the statement, so the file is flushed
        // and closed before Start reads it.
        std::ofstream(root / "content" / "scenes" / "PopUps.json") << kScene;
        RuntimeOptions o;
        o.game = SmoothieIdentity();
        o.headless = true;
        o.quiet = true;
        o.scene = "PopUps";
        o.content = (root / "content").string();
        // Saved data goes under the same temporary root, so TearDown removes it with the rest.
        o.dataDir = (root / "data").string();
        std::string error;
        // A failed ASSERT in SetUp keeps the test body from running, but TearDown still runs.
        ASSERT_TRUE(runtime.Start(o, error)) << error;
        menus = runtime.engine().FindRootByName("Canvas")->GetComponent<MenuManager>();
        ASSERT_NE(menus, nullptr);
        // Two frames pass before the test body begins, so tests look at a scene already running
        // and not at one just loaded.
        Frames(2);
    }
    void TearDown() override {
        // The runtime stops before the folder it works in is deleted.
        runtime.Shutdown();
        // remove_all deletes the links themselves and does not follow them, so the real content
        // stays.
        fs::remove_all(root);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.StepFrame();
    }
    // Counts 60 frames to a second. The added half rounds to the nearest frame, because the cast
    // alone would cut 20.99 down to 20; 0.35 gives 21 frames and 0.15 gives 9.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    ::testing::AssertionResult Script(const std::string& text) {
        ScriptDriver d;
        std::string err;
        // A text that does not parse fails with the parser's message, and a run that returns
        // nonzero fails with all it printed, so EXPECT_TRUE(Script(...)) explains itself.
        if (!d.Parse(text, err)) return ::testing::AssertionFailure() << err;
        std::ostringstream out;
        if (d.Run(runtime, out) != 0) return ::testing::AssertionFailure() << out.str();
        return ::testing::AssertionSuccess();
    }
    // Paths here start below Canvas ("PopUps/PopUpRate"), while script targets include it
    // ("Canvas/PopUps/PopUpRate"). Switched-off objects are found too, which the tests need since
    // the panels start that way. A missing object gives null.
    GameObject* At(const std::string& path) {
        GameObject* canvas = runtime.engine().FindRootByName("Canvas");
        return canvas ? canvas->FindChild(path) : nullptr;
    }
    // True while the BlockAll cover takes the touches, which is the click guard the tests watch
    // during an opening or closing.
    bool Blocking() { return At("BlockAll")->GetComponent<CanvasGroup>()->blocksRaycasts; }
    // Dereferences without checks, as HolderScale does, so the panel passed in must have a Dim
    // child with a CanvasGroup.
    static float DimAlpha(GameObject* panel) { return panel->FindChild("Dim")->GetComponent<CanvasGroup>()->alpha; }
    static float HolderScale(GameObject* panel) { return panel->FindChild("AnimationHolder")->transform()->localScale.x; }
    // The cast is unchecked: pass only objects whose transform is a RectTransform, as UI objects
    // have.
    static Rect WorldRectOf(GameObject* go) { return static_cast<RectTransform*>(go->transform())->WorldRect(); }
    // Searches every line logged since SetUp cleared the history, for lower-case "error" and
    // "warning" anywhere in the line. It belongs at the end of a test, after the animations have
    // played.
    static void ExpectNoAnimationTrouble() {
        for (const auto& line : LogSink::History()) {
            EXPECT_EQ(line.find("error"), std::string::npos) << line;
            EXPECT_EQ(line.find("warning"), std::string::npos) << line;
        }
    }
};

std::string TextAt(GameObject* go) {
    // A missing object and an object without a Text both come out as "<no text>", so the caller
    // sees a readable mismatch and not a crash.
    auto* t = go ? go->GetComponent<Text>() : nullptr;
    return t ? t->text : "<no text>";
}

// The names the game code looks up, and the words each panel opens with.
TEST_F(PopUpContent, PanelsCarryTheObjectsTheCodeLooksUp) {
    struct Case {
        const char* path;
        const char* text;  // nullptr: not a text
    } cases[] = {
        {"PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader", "Message"},
        {"PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextMessage", ""},
        {"PopUps/PopUpMessage/AnimationHolder/Body/ButtonsHolder/ButtonOk/Text", "OK"},
        {"PopUps/PopUpDialog/AnimationHolder/Body/ContentHolder/TextBG/TextDialog", ""},
        {"PopUps/PopUpDialog/AnimationHolder/Body/ButtonsHolder/ButtonYes/Text", "Yes"},
        {"PopUps/PopUpDialog/AnimationHolder/Body/ButtonsHolder/ButtonNo/Text", "No"},
        {"PopUps/PopUpRate/AnimationHolder/Body/HeaderHolder/TextHeader", "Do you like this game?"},
        {"PopUps/PopUpRate/AnimationHolder/Body/ButtonsHolder/ButtonNoThanks/Text", "No, thanks"},
        {"PopUps/PopUpAreYouSure/AnimationHolder/Body/HeaderHolder/TextHeader", "Go home?"},
        {"PopUps/PopUpAreYouSure/AnimationHolder/Body/ContentHolder/TextBG/TextMessage",
         "Do you want to leave your drink and go home?"},
        {"PopUps/DailyReward/AnimationHolder/Body/HeaderHolder/TextHeader", "Daily Reward"},
        {"PopUps/DailyReward/AnimationHolder/Body/CoinCounter/Text", "0"},
    };
    // The rows with "" still prove something: the Text must exist and start empty, because a
    // missing one would read "<no text>".
    for (const auto& c : cases) {
        GameObject* go = At(c.path);
        ASSERT_NE(go, nullptr) << c.path;
        EXPECT_EQ(TextAt(go), c.text) << c.path;
    }
    // Every curve of every pop-up animation finds its object, component and field.
    std::vector<Animator*> animators;
    // The final true includes inactive objects. Four of the panels are switched off at this point,
    // and their animators would otherwise be left out of the count.
    At("PopUps")->GetComponentsInChildren<Animator>(animators, true);
    EXPECT_EQ(animators.size(), 4u + 5u + 1u + 6u + 1u) << "panels, stars, the reward, its days and its button";
    for (Animator* a : animators) EXPECT_TRUE(a->Rebind()) << a->gameObject()->Path();
    for (const char* panel : {"PopUpMessage", "PopUpDialog", "PopUpRate", "PopUpAreYouSure"}) {
        GameObject* go = At(std::string("PopUps/") + panel);
        EXPECT_FALSE(go->activeSelf()) << panel;
        ASSERT_NE(go->GetComponent<Menu>(), nullptr) << panel;
        // Unscaled time keeps a panel animating while the game's time scale is zero, as in a
        // pause.
        EXPECT_EQ(go->GetComponent<Animator>()->updateMode, AnimatorUpdateMode::UnscaledTime) << panel;
    }
    for (int i = 1; i <= 5; ++i) {
        std::string n = std::to_string(i);
        // The number appears twice in the path: star 3 is StarBG3/Star3. The background holds the
        // button, and the inner object is the lit star, off until a rating is given.
        GameObject* star = At("PopUps/PopUpRate/AnimationHolder/Body/ContentHolder/StarsHolder/StarBG" + n + "/Star" + n);
        ASSERT_NE(star, nullptr) << i;
        EXPECT_FALSE(star->activeSelf()) << i;
    }
    EXPECT_EQ(At("PopUps/PopUpRate")->GetComponent<Rate>()->rateUrlAndroid,
              "https://play.google.com/store/apps/details?id=com.Quillory.Tundra.Swirl.Kids");

    // The daily reward waits, active, above the screen; its tiles are found by name.
    GameObject* reward = At("PopUps/DailyReward");
    EXPECT_TRUE(reward->activeInHierarchy());
    auto* rewards = reward->GetComponent<DailyRewards>();
    ASSERT_NE(rewards, nullptr);
    // Compares pointers, so the reference stored in the template must have resolved to the counter
    // inside this very panel.
    EXPECT_EQ(rewards->moneyText.Get(), At("PopUps/DailyReward/AnimationHolder/Body/CoinCounter/Text")->GetComponent<Text>());
    EXPECT_EQ(reward->GetComponent<Animator>()->GetCurrentStateName(), "Hidden");
    // The canvas is 1280 high and centred on zero, so its top edge is at 640. A body whose lower
    // edge is at or above that is wholly out of view.
    EXPECT_GE(WorldRectOf(reward->FindChild("AnimationHolder/Body")).y, 640) << "the panel is off-screen";
    EXPECT_FALSE(reward->FindChild("Dim")->activeSelf()) << "a hidden panel blocks no touches";
    for (int i = 1; i <= 6; ++i) {
        GameObject* day = GameObject::Find("Day" + std::to_string(i));
        ASSERT_NE(day, nullptr) << i;
        EXPECT_NE(day->GetComponent<Animator>(), nullptr) << i;
        // Day i is labelled with ten times its number, so Day3 shows 30, the same sum the
        // collecting test waits for.
        EXPECT_EQ(TextAt(day->FindChild("NumberText")), std::to_string(10 * i));
    }
    ExpectNoAnimationTrouble();
}

// Every Menu panel: opens with its animation (MenuOpened frees the click guard at
// the end), takes its touches, and closes from its button (MenuClosed switches it off).
TEST_F(PopUpContent, MenuPanelsOpenAndCloseFromTheirButtons) {
    auto* host = runtime.engine().FindRootByName("MainCamera")->GetComponent<HomeQuestionHost>();
    struct Case {
        const char* panel;
        const char* button;
        bool closes;  // false: the button asks the camera, which closes the panel through MenuManager
    } cases[] = {
        {"PopUpMessage", "ButtonOk", true},
        {"PopUpDialog", "ButtonYes", true},
        {"PopUpDialog", "ButtonNo", true},
        {"PopUpRate", "ButtonNoThanks", true},
        {"PopUpAreYouSure", "ButtonNo", false},
    };
    // The panels are reused from row to row. PopUpDialog appears twice, so its second row also
    // covers opening a panel that was closed before.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.panel) + " " + c.button);
        GameObject* panel = At(std::string("PopUps/") + c.panel);
        std::string path = std::string("Canvas/PopUps/") + c.panel;
        menus->ShowPopUpMenu(panel);
        // Two frames in, the panel must have begun to grow but still be under half size, which
        // shows that the opening starts small and does not jump to its end.
        Frames(2);
        EXPECT_TRUE(panel->GetComponent<Animator>()->IsInState("Opening"));
        EXPECT_TRUE(Blocking());
        EXPECT_GT(HolderScale(panel), 0);
        EXPECT_LT(HolderScale(panel), 0.5f);
        // 21 more frames, enough for the opening to finish and for its last event to free the
        // click guard.
        Seconds(0.35f);
        EXPECT_TRUE(panel->GetComponent<Animator>()->IsInState("Open"));
        EXPECT_FLOAT_EQ(HolderScale(panel), 1);
        EXPECT_FLOAT_EQ(DimAlpha(panel), 1);
        EXPECT_FALSE(Blocking()) << "MenuOpened came";

        // Fingers reach the panel's buttons, and nothing behind the dim.
        std::vector<Button*> buttons;
        panel->GetComponentsInChildren<Button>(buttons);
        for (Button* b : buttons) {
            Rect r = WorldRectOf(b->gameObject());
            // The shorter side decides, so a wide but flat button fails: 300 by 80 gives 80, which
            // is under 90.
            EXPECT_GE(std::min(r.w, r.h), 90) << b->gameObject()->Path() << " is a big enough target";
        }
        // Right after the tap the panel must still be active, because closing takes an animation
        // and the object is switched off at its end.
        EXPECT_TRUE(Script("tap " + path + "/AnimationHolder/Body/ButtonsHolder/" + c.button + "\nexpect active " + path));
        // The test plays the camera's part here: HomeQuestionHost only counts the answer, so the
        // panel would stay open without this call.
        if (!c.closes) menus->ClosePopUpMenu(panel);
        EXPECT_TRUE(Script("wait-until inactive " + path + " within 0.4"));
        EXPECT_FALSE(Blocking()) << "MenuClosed came";
    }
    // One No in total, though two rows tap a button called ButtonNo: the dialog's own No must not
    // reach the camera.
    EXPECT_EQ(host->no, 1);
    EXPECT_EQ(host->yes, 0);
    ExpectNoAnimationTrouble();
}

// A close that comes while the panel is still opening still ends with MenuClosed,
// and the question's Yes answers the camera.
TEST_F(PopUpContent, CloseWhileOpeningEndsClosedAndYesReachesTheCamera) {
    GameObject* panel = At("PopUps/PopUpAreYouSure");
    menus->ShowPopUpMenu(panel);
    // Nine frames is partway through the opening, which the test above finds still running after 2
    // frames and finished after 23.
    Seconds(0.15f);
    menus->ClosePopUpMenu(panel);
    Frames(2);
    EXPECT_TRUE(panel->GetComponent<Animator>()->IsInState("Closing"));
    Seconds(0.3f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(Blocking());

    menus->ShowPopUpMenu(panel);
    Frames(2);
    // The earlier close cut the opening short, so this also shows that the reopened panel does not
    // resume from a leftover scale.
    EXPECT_LT(HolderScale(panel), 0.5f) << "a reopened panel starts closed";
    // Waits the opening out first, then finds the button by the method it calls and not by its
    // path.
    EXPECT_TRUE(Script("wait 0.4\ntap @ButtonHomeYesClicked"));
    EXPECT_EQ(runtime.engine().FindRootByName("MainCamera")->GetComponent<HomeQuestionHost>()->yes, 1);
    ExpectNoAnimationTrouble();
}

// Each star button rates with its own number: stars 1..n light up.
TEST_F(PopUpContent, EachStarRatesWithItsNumber) {
    // With the gate off, the tap goes straight to the rating and no parental question comes
    // between.
    ParentalGate::enabled = false;  // the stars, not the link behind them (ParentalGateTest)
    GameObject* panel = At("PopUps/PopUpRate");
    auto* rate = panel->GetComponent<Rate>();
    // A prefix only: the loops add the star number, and for the inner star the number again.
    const std::string stars = "AnimationHolder/Body/ContentHolder/StarsHolder/StarBG";
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        // The same Rate and stars serve all five rounds, so each round goes back to unrated first.
        // Without the reset, the round for star 3 would find stars 1 and 2 already lit and prove
        // nothing about them.
        rate->rateClicked = false;
        for (int i = 1; i <= 5; ++i) panel->FindChild(stars + std::to_string(i) + "/Star" + std::to_string(i))->SetActive(false);
        menus->ShowPopUpMenu(panel);
        Seconds(0.4f);
        // ASSERT, because the star checks and the wait below mean nothing if the tap did not land.
        ASSERT_TRUE(Script("tap Canvas/PopUps/PopUpRate/" + stars + std::to_string(n)));
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(panel->FindChild(stars + std::to_string(i) + "/Star" + std::to_string(i))->activeSelf(), i <= n) << i;
        // The panel closes by itself after a rating. Waiting for that lets the next round open it
        // from the closed state.
        EXPECT_TRUE(Script("wait-until inactive Canvas/PopUps/PopUpRate within 1.5"));
    }
    ExpectNoAnimationTrouble();
}

// The reward drops in with an overshoot while its dim stays on the screen,
// lights the days reached, counts the coins and goes back up.
TEST_F(PopUpContent, DailyRewardDropsInLightsItsDaysAndLeaves) {
    GameObject* reward = At("PopUps/DailyReward");
    auto* root = static_cast<RectTransform*>(reward->transform());
    GameObject* dim = reward->FindChild("Dim");
    // Set before ShowDailyReward, so the panel opens as if the third day had been reached.
    DailyRewards::LevelReward = 3;
    reward->GetComponent<DailyRewards>()->ShowDailyReward();
    // Starts at the panel's resting height, the 1970 that the script at the end expects again, so
    // that later minima can only go down from it.
    float lowest = 1970;
    for (int f = 0; f < 36; ++f) {
        Frames(1);
        lowest = std::min(lowest, root->anchoredPosition.y);
        // Dim is a child of the object that moves, so its own offset has to cancel the drop on
        // every frame. Its rectangle must stay at -640 with height 1280, which covers the whole
        // canvas.
        Rect r = WorldRectOf(dim);
        EXPECT_NEAR(r.y, -640, 1e-2) << "frame " << f;
        EXPECT_NEAR(r.h, 1280, 1e-2);
    }
    // The target height is 0, so a minimum below -10 means the panel went past its place and came
    // back.
    EXPECT_LT(lowest, -10) << "overshoots";
    Frames(2);
    EXPECT_TRUE(reward->GetComponent<Animator>()->IsInState("Open"));
    // Compared exactly, not within a tolerance: the overshoot must end on the origin itself.
    EXPECT_EQ(root->anchoredPosition, (Vec2{0, 0}));
    EXPECT_FLOAT_EQ(dim->GetComponent<CanvasGroup>()->alpha, 1);
    Seconds(0.4f);
    for (int i = 1; i <= 6; ++i) {
        GameObject* lit = GameObject::Find("Day" + std::to_string(i))->FindChild("Lit");
        // With LevelReward at 3, the Lit objects of Day1 to Day3 are on and those of Day4 to Day6
        // are off.
        EXPECT_EQ(lit->activeSelf(), i <= 3) << i;
        if (i <= 3) {
            // Being active is not enough, since a fade could have stopped halfway; the image must
            // be fully opaque.
            EXPECT_FLOAT_EQ(lit->GetComponent<Image>()->color.a, 1) << i;
        }
    }
    Rect collect = WorldRectOf(At("PopUps/DailyReward/AnimationHolder/Body/ButtonsHolder/ButtonCollect"));
    EXPECT_GE(std::min(collect.w, collect.h), 90);

    // The order follows the sequence: collect, let the counter reach 30, then wait for Hidden. The
    // last two lines do not wait, so the height and the dim must already be back at rest when that
    // state is reached.
    EXPECT_TRUE(Script("tap @Collect\n"
                       "wait-until text Canvas/PopUps/DailyReward/AnimationHolder/Body/CoinCounter/Text \"30\" within 2\n"
                       "wait-until field Canvas/PopUps/DailyReward Animator.currentState \"Hidden\" within 1\n"
                       "expect field Canvas/PopUps/DailyReward RectTransform.anchoredPosition 0,1970\n"
                       "expect inactive Canvas/PopUps/DailyReward/Dim"));
    ExpectNoAnimationTrouble();
}

}  // namespace
