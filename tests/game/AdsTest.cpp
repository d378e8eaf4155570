// The ads manager and the loading overlay in the running game: the rewarded
// unlock in both playing scenes, the "no video" message, the banner's height
// and the overlay's timings.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "engine/ads/HouseAdNetwork.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsManager.h"
#include "game/ads/FakeLoading.h"
#include "game/decoration/CupDecorationScene.h"
#include "game/smoothie/MixSmoothie.h"

using namespace engine;
using gametest::GameWorld;

namespace {

// Paths from the root of the scene. The "no video" message and the question before a video are
// separate pop-ups, so a test can check that one is up while the other is not.
constexpr const char* kDialog = "Canvas/PopUps/PopUpDialog";
constexpr const char* kMessage = "Canvas/PopUps/PopUpMessage";
constexpr const char* kYes = "Canvas/PopUps/PopUpDialog/AnimationHolder/Body/ButtonsHolder/ButtonYes";
constexpr const char* kNo = "Canvas/PopUps/PopUpDialog/AnimationHolder/Body/ButtonsHolder/ButtonNo";

// A game started in one scene, its ads initialised as the splash scene would,
// with what the ad network answers set by script lines.
struct AdsWorld {
    GameWorld w;
    explicit AdsWorld(const std::string& scene, const std::string& answers = "ads rewarded ready\nads interstitial ready",
                      Vec2 size = {540, 960})
        : w(scene, 60, {}, gametest::DailyRewardToday::Collected, size) {
        // The answers are set before the manager is initialised, since that is when its first
        // loads go out. A constructor cannot use ASSERT, so a bad script line is reported and the
        // set-up goes on.
        EXPECT_TRUE(w.Script(answers));
        AdsManager::Instance()->Initialize();
        w.Seconds(3.5f);  // the scene's start sequence, and the loads answered
    }
    AdsManager& ads() { return *AdsManager::Instance(); }
    ::testing::AssertionResult Run(const std::string& lines) { return w.Script(lines); }
};

// The locked item of each playing scene that a test asks a video for, and a second one.
struct LockedItem {
    const char* scene;
    const char* open;     // the tap that opens its pop-up
    const char* choose;   // the tap on the locked item
    const char* open2;    // another category
    const char* choose2;
    const char* close2;   // closes that category's pop-up
};
// Gives the test framework the scene's name to print for a parameter in place of its raw bytes.
void PrintTo(const LockedItem& i, std::ostream* os) { *os << i.scene; }

// The tapped items have index 1, the same entry that PendingOf reads from the unlock lists. The
// order of the two categories matters: the first is the one the scene serves first when both are
// waiting.
const LockedItem kKitchen{"MixSmoothie", "tap @ButtonShowPopClicked(1)", "tap @ButtonSelectJuiceClicked(1)",
                          "tap @ButtonShowPopClicked(0)", "tap @ButtonSelectIceCreamClicked(1)",
                          "tap @ButtonClosePopClicked(0)"};
const LockedItem kCup{"CupDecoration", "tap @ButtonShowPopUpStickerClicked", "tap @ButtonSelectStickerClicked(1)",
                      "tap @ButtonShowPopUpPatternClicked", "tap @ButtonSelectPatternClicked(1)",
                      "tap @ButtonClosePopUpPatternClicked"};

// Pending indices of the scene's first and second category, and their list entries.
struct Pending {
    // An index of -1 means that nothing in that category waits for a video. A list entry is 0
    // while its item is locked and 1 once it is unlocked.
    int first, second, firstEntry, secondEntry;
    bool operator==(const Pending&) const = default;
};
// Reads both scenes into one shape, so the same test body serves either. Juice and stickers come
// first, ice cream and patterns second, matching the order in the two items above.
Pending PendingOf(const std::string& scene) {
    GameObject* cam = GameObject::Find("MainCamera");
    if (scene == "MixSmoothie") {
        auto* m = cam->GetComponent<MixSmoothie>();
        return {m->videoJuiceInd, m->videoIceCreamInd, GameData::unlockedJuice[1], GameData::unlockedIcecream[1]};
    }
    auto* c = cam->GetComponent<CupDecorationScene>();
    return {c->videoStickerInd, c->videoPatternInd, GameData::unlockedStickers[1], GameData::unlockedPatterns[1]};
}

// Builds the script lines that open the category, tap the locked item and check the question that
// comes up. The opening tap is the first line, so a test that finds the pop-up already open can
// cut the text after the first line break. The text ends with a line break, so more lines can be
// added directly.
std::string AskFor(const LockedItem& item) {
    return std::string(item.open) + "\nwait 0.6\n" + item.choose + "\nwait 0.6\nexpect active " + kDialog +
           "\nexpect text Canvas/PopUps/PopUpDialog/AnimationHolder/Body/HeaderHolder/TextHeader \"Video reward\"" +
           "\nexpect text Canvas/PopUps/PopUpDialog/AnimationHolder/Body/ContentHolder/TextBG/TextDialog "
           "\"Do you want to watch a video to unlock this item?\"\n";
}

}  // namespace

// ---- the rewarded unlock ----------------------------------------------------------------

struct Unlock : ::testing::TestWithParam<LockedItem> {};

TEST_P(Unlock, AWatchedVideoUnlocksThePendingItemAndAnEarlyCloseUnlocksNothing) {
    const LockedItem& item = GetParam();
    AdsWorld a(item.scene);
    // Closed during its countdown: nothing unlocked, the item stays pending.
    ASSERT_TRUE(a.Run(AskFor(item) + "ads next close-early\ntap " + kYes +
                      "\nexpect ad rewarded\nwait-until ad none within 5\nwait 1"));
    // Item 1 of the first category still waits, the second category was never asked for, and
    // neither list entry has changed.
    EXPECT_EQ(PendingOf(item.scene), (Pending{1, -1, 0, 0}));
    // The next video, watched to the end, unlocks it; the lock badge goes.
    ASSERT_TRUE(a.Run("wait 1.5\n" + AskFor(item).substr(AskFor(item).find('\n') + 1) +
                      "ads next complete\ntap " + kYes + "\nwait-until ad none within 12\nwait 1"));
    // The pending index is back at -1 and the entry is 1: the unlock both marks the item and ends
    // the wait.
    EXPECT_EQ(PendingOf(item.scene), (Pending{-1, -1, 1, 0}));
    EXPECT_TRUE(LogSink::Contains("HandleRewardBasedVideoRewarded event received for 1 coins"));
}

// Two items wait at once here, so a reward that is counted twice would show up as a second unlock.
// The reward may come after the close or come twice, and the result must still be one item; an
// early close gives none.
TEST_P(Unlock, OneVideoUnlocksOneItemWhateverItsEventsDo) {
    const LockedItem& item = GetParam();
    struct Case {
        const char* ending;
        int unlocked;  // how many of the two pending items end up unlocked
    } cases[] = {{"complete", 1}, {"reward-after-close", 1}, {"duplicate-reward", 1}, {"close-early", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        // A new game for each ending, so the pending indices and the ad network start from the
        // same state every time.
        AdsWorld a(item.scene);
        // Two categories wait: the second answered No, the first Yes.
        ASSERT_TRUE(a.Run(std::string(item.open2) + "\nwait 0.6\n" + item.choose2 + "\nwait 0.6\ntap " + kNo +
                          "\nwait 1\n" + item.close2 + "\nwait 1\n" + AskFor(item) + "ads next " + c.ending + "\ntap " + kYes +
                          "\nwait-until ad none within 12\nwait 1"));
        Pending p = PendingOf(item.scene);
        // The sum catches both a missing unlock and a double one, whichever category it lands in.
        EXPECT_EQ(p.firstEntry + p.secondEntry, c.unlocked);
        // The index is cleared exactly when the item was unlocked; after an early close it still
        // waits.
        EXPECT_EQ(p.first == -1 ? 1 : 0, c.unlocked) << "the first category in the scene's order goes first";
        EXPECT_EQ(p.second, 1) << "the other item still waits";
    }
}

TEST_P(Unlock, TwoLockedTapsInARowLeaveOneVideoOnYes) {
    const LockedItem& item = GetParam();
    AdsWorld a(item.scene);
    // The second tap on the locked item comes while the question is already up, so the unlock is
    // asked for twice before any answer.
    ASSERT_TRUE(a.Run(AskFor(item) + item.choose + "\nwait 0.3\n"));
    // The log may already hold lines about earlier ads, so only those after this position are
    // counted.
    size_t mark = LogSink::History().size();
    // FindChild takes a path relative to the canvas, so the 7 characters of "Canvas/" are cut off.
    auto* yes = GameObject::Find("Canvas")->FindChild(std::string(kYes).substr(7))->GetComponent<Button>();
    // The second request must replace the button's handler; a second listener would start two
    // videos with one tap.
    EXPECT_EQ(yes->onClick.listenerCount(), 1);
    ASSERT_TRUE(a.Run("ads next complete\ntap " + std::string(kYes) + "\nexpect ad rewarded\nwait-until ad none within 12"));
    const auto& log = LogSink::History();
    EXPECT_EQ(std::count(log.begin() + static_cast<long>(mark), log.end(), "HandleRewardBasedVideoOpened event received"), 1);
}

// The scene's name becomes part of the test's name, so a failure shows which scene it came from.
INSTANTIATE_TEST_SUITE_P(BothScenes, Unlock, ::testing::Values(kKitchen, kCup),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST(AdsManagerTest, NoVideoSaysSoInThePlayingScenesAndNothingElsewhere) {
    for (const LockedItem& item : {kKitchen, kCup}) {
        SCOPED_TRACE(item.scene);
        AdsWorld a(item.scene, "ads rewarded none");
        ASSERT_TRUE(a.Run(std::string(item.open) + "\nwait 0.6\n" + item.choose + "\nwait 0.6\nexpect active " + kMessage +
                          "\nexpect text Canvas/PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader "
                          "\"Video not ready\"\nexpect inactive " + kDialog));
    }
    // In the home scene neither answer may raise a pop-up: no message when there is no video, and
    // no question when there is one.
    for (const char* answers : {"ads rewarded none", "ads rewarded ready"}) {
        AdsWorld a("HomeScene", answers);
        // The result is not looked at; what counts is whether the call puts anything on the
        // screen.
        a.ads().IsVideoRewardAvailable();
        a.w.Seconds(0.5f);
        EXPECT_TRUE(a.Run(std::string("expect inactive ") + kMessage + "\nexpect inactive " + kDialog)) << answers;
    }
}

// ---- the banner -------------------------------------------------------------------------

TEST(AdsManagerTest, BannerHeightInReferenceUnitsMovesTheTopButtons) {
    // Heights go from screen pixels to the canvas's reference units and lose their fraction. On
    // 1080 x 1920 the factor is 2/3, so 168 px give 112 and 100 px give 66. On 540 x 960 it is
    // 4/3, so 84 px give 112 again. A failed load leaves a height of 0.
    struct Case {
        Vec2 screen;
        const char* answer;
        float height;
    } cases[] = {
        {{1080, 1920}, "ads banner ready 168", 112},
        {{1080, 1920}, "ads banner ready 100", 66},  // 66.67 truncates
        {{540, 960}, "ads banner ready", 112},       // the adaptive 84 px
        {{1080, 1920}, "ads banner fail \"No fill\"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        AdsWorld a("HomeScene", c.answer, c.screen);
        EXPECT_FLOAT_EQ(AdsManager::bannerHeight, c.height);
        auto* bar = static_cast<RectTransform*>(GameObject::Find("Canvas/Menus/TopButtonsHolder")->transform());
        // The bar moves down by the banner's height. Without a banner the offset is minus zero,
        // which compares equal to zero.
        EXPECT_EQ(bar->anchoredPosition, (Vec2{0, -c.height}));
        Rect strip;
        // The network reports a rectangle only while a banner is showing, so its answer has to
        // agree with the height.
        EXPECT_EQ(a.w.runtime.ads()->BannerRect(strip), c.height > 0);
    }
    EXPECT_TRUE(LogSink::Contains("HandleFailedToReceiveAd event received with message: No fill"));
    EXPECT_TRUE(LogSink::Contains("Banner Screen height ratio: 0.6666667"));
}

TEST(AdsManagerTest, ABannerLoadedAfterTheMoreGamesButtonStaysHiddenUntilShownAgain) {
    // No banner is there at the start, so the hide request comes before the load it has to affect.
    AdsWorld a("HomeScene", "ads banner none", {1080, 1920});
    a.ads().HideBanner(true);
    ASSERT_TRUE(a.Run("ads banner ready 168\nwait 1.5"));
    Rect strip;
    // The banner has loaded by now but must respect the earlier request: nothing on screen, and no
    // height taken from the layout.
    EXPECT_FALSE(a.w.runtime.ads()->BannerRect(strip));
    EXPECT_FLOAT_EQ(AdsManager::bannerHeight, 0);
    a.ads().ShowBanner(true);
    a.w.Frames(1);
    EXPECT_TRUE(a.w.runtime.ads()->BannerRect(strip));
    EXPECT_FLOAT_EQ(AdsManager::bannerHeight, 112);
    // A later visit of the home scene hides it again, as the promotion takes the screen.
    ASSERT_TRUE(a.Run("ads banner ready 168"));
    engine::SceneManager::LoadScene("HomeScene");
    // A scene load waits for the end of a frame, so a few frames pass before the new home scene
    // has had its say.
    a.w.Frames(3);
    EXPECT_FALSE(a.w.runtime.ads()->BannerRect(strip));
    EXPECT_FALSE(AdsManager::allowBannerShowing);
}

// ---- the loading overlay ----------------------------------------------------------------

struct Overlay : ::testing::Test {
    // Held by pointer because the world needs its arguments and is built in SetUp, afresh for each
    // test.
    std::unique_ptr<AdsWorld> a;
    void SetUp() override { a = std::make_unique<AdsWorld>("HomeScene", "ads interstitial ready"); }
    // One test sets the scale to 0. Restoring it here also covers a test that a failed ASSERT ends
    // early.
    void TearDown() override { Time::timeScale = 1; }
    bool Up() const { return FakeLoading::Instance()->IsShowing(); }
};

TEST_F(Overlay, TheFirstAdArmsItAndTheNextCoversTheReturnUntilItCloses) {
    ASSERT_TRUE(a->Run("ads next complete"));
    // The first ad pauses the game as any ad does, but the overlay is not armed yet, so nothing
    // covers the return.
    a->ads().ShowAdMob();
    ASSERT_TRUE(a->Run("frames 1\nexpect ad interstitial\nwait-until ad none within 6"));
    EXPECT_FALSE(Up()) << "not armed before the first close";
    ASSERT_TRUE(a->Run("wait 0.5"));
    // The first ad's close is what arms the overlay; being armed does not show it, that takes the
    // next pause.
    EXPECT_TRUE(FakeLoading::showFakeLoading);
    EXPECT_FALSE(Up());
    ASSERT_TRUE(a->Run("wait 1.5\nads next complete"));
    a->ads().ShowAdMob();
    ASSERT_TRUE(a->Run("frames 1\nexpect ad interstitial"));
    EXPECT_TRUE(Up()) << "the pause raised it";
    ASSERT_TRUE(a->Run("wait-until ad none within 6\nframes 2"));
    // The ad has left the screen two frames ago, but its closed event comes a little later, and
    // the overlay bridges that gap.
    EXPECT_TRUE(Up()) << "it covers the return until the ad's closed event";
    ASSERT_TRUE(a->Run("wait 0.5"));
    EXPECT_FALSE(Up()) << "the closed event removed it";
}

TEST_F(Overlay, WithoutAnAdItGoesTwoSecondsAfterTheReturn) {
    FakeLoading::Instance()->SetShowFakeLoading("");  // armed
    struct Case {
        float timeScale;
        const char* name;
    } cases[] = {{1, "game time"}, {0, "real time"}};
    // The second case stops game time, which shows that the two seconds are counted in real time;
    // a wait in game time would leave the overlay up for good.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time::timeScale = c.timeScale;
        // The five seconds away are longer than the delay, yet the overlay is still up on return:
        // the count starts at the resume.
        ASSERT_TRUE(a->Run("app pause\nwait 5\napp resume"));
        EXPECT_TRUE(Up());
        ASSERT_TRUE(a->Run("wait 1.9"));
        EXPECT_TRUE(Up());
        // 1.9 s are short of the two seconds and 2.1 s are past them, which pins the delay from
        // both sides.
        ASSERT_TRUE(a->Run("wait 0.2"));
        EXPECT_FALSE(Up());
    }
}

TEST_F(Overlay, ASecondPauseRestartsTheRemovalAndAnAdCloseRemovesItAtOnce) {
    FakeLoading::Instance()->SetShowFakeLoading("");
    // The first return had used up 1.5 s of its delay. Had that count gone on, the overlay would
    // be gone 0.5 s after the second return, well before this check at 1.9 s.
    ASSERT_TRUE(a->Run("app pause\napp resume\nwait 1.5\napp pause\nwait 3\napp resume\nwait 1.9"));
    EXPECT_TRUE(Up()) << "counted from the second return";
    ASSERT_TRUE(a->Run("wait 0.2"));
    EXPECT_FALSE(Up());
    ASSERT_TRUE(a->Run("app pause\napp resume\nwait 0.5"));
    EXPECT_TRUE(Up());
    // The call that arms the overlay also takes it down when it is up, at once and without a
    // frame.
    FakeLoading::Instance()->SetShowFakeLoading("");
    EXPECT_FALSE(Up());
    // The delayed removal has to be cancelled too, or it would fire later and could hide an
    // overlay raised by the next pause too early.
    EXPECT_FALSE(FakeLoading::Instance()->IsInvoking("DisableFakeLoadingPopup"));
    FakeLoading::Instance()->SetShowFakeLoading("soon");  // not a number of seconds: nothing stays up
    EXPECT_FALSE(Up());
}
