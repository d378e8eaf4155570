// The grown-ups' question in front of every link out of the game.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "engine/platform/Application.h"
#include "game/ads/Rate.h"
#include "game/shell/ParentalGate.h"

using namespace engine;
using gametest::GameWorld;

namespace {

// Checks that a link stays closed until a sum asked in words is answered, and that a switched-off
// gate steps aside. Each fixture test starts a fresh home scene, runs it for two seconds and finds
// the gate in it. OpenLink then holds the address as pending, Type feeds the answer digit by
// digit, and Application's last opened address shows whether the link got out.
struct Gate : ::testing::Test {
    std::unique_ptr<GameWorld> w;
    ParentalGate* gate = nullptr;
    void SetUp() override {
        w = std::make_unique<GameWorld>("HomeScene");
        w->Seconds(2);
        gate = FindObjectOfType<ParentalGate>();
        ASSERT_NE(gate, nullptr);
    }
    // Takes decimal digits alone, since c - '0' turns '7' into 7. A frame passes after each one,
    // as between real taps.
    void Type(const std::string& digits) {
        for (char c : digits) {
            gate->Digit(c - '0');
            w->Frames(1);
        }
    }
    bool Up() const { return gate->gameObject()->activeInHierarchy(); }
};

}  // namespace

TEST(ParentalGateWords, SumsAreWrittenInWords) {
    struct Case {
        int n;
        const char* words;
    } cases[] = {{0, "zero"}, {7, "seven"}, {13, "thirteen"}, {20, "twenty"}, {21, "twenty-one"}, {38, "thirty-eight"}};
    for (auto& c : cases) EXPECT_EQ(ParentalGate::NumberWords(c.n), c.words);
    EXPECT_EQ(ParentalGate::Question(12, 9), "What is twelve plus nine?");
}

TEST_F(Gate, TheRightAnswerOpensTheLinkAndAWrongOneAsksAgain) {
    EXPECT_FALSE(ParentalGate::OpenLink("https://example.org/page"));
    w->Seconds(0.6f);
    ASSERT_TRUE(Up());
    EXPECT_EQ(Application::LastOpenedUrl(), "");
    // The range keeps each sum at two digits, so the wrong number below is also complete after
    // two: 12 becomes 13, 38 becomes 37.
    ASSERT_GE(gate->answer, 12);
    ASSERT_LE(gate->answer, 38);
    // A wrong answer: a new question, nothing opened.
    std::string wrong = std::to_string(gate->answer == 12 ? 13 : gate->answer - 1);
    Type(wrong);
    EXPECT_TRUE(Up());
    EXPECT_EQ(gate->entered, "");
    EXPECT_EQ(Application::LastOpenedUrl(), "");
    // Read again here, because the wrong answer brought a new sum.
    Type(std::to_string(gate->answer));
    EXPECT_EQ(Application::LastOpenedUrl(), "https://example.org/page");
    w->Seconds(0.6f);
    EXPECT_FALSE(Up());
}

TEST_F(Gate, ClosingItOpensNothingAndSwitchedOffLinksOpenAtOnce) {
    ParentalGate::OpenLink("https://example.org/page");
    w->Seconds(0.6f);
    ASSERT_TRUE(w->Script("key back\nwait 0.6"));
    EXPECT_FALSE(Up());
    EXPECT_EQ(gate->pendingLink, "");
    gate->Digit(1);
    gate->Digit(2);
    EXPECT_EQ(Application::LastOpenedUrl(), "") << "a closed gate takes no answer";

    // OpenLink now returns true and opens within the call; with the gate on it returned false.
    ParentalGate::enabled = false;
    EXPECT_TRUE(ParentalGate::OpenLink("https://example.org/other"));
    EXPECT_EQ(Application::LastOpenedUrl(), "https://example.org/other");
    EXPECT_FALSE(Up());
}

TEST_F(Gate, TheRatePromptsLinkWaitsForTheGrownUpAfterThePromptHasGone) {
    GameObject* rate = GameObject::Find("Canvas")->FindChild("PopUps/PopUpRate");
    ASSERT_NE(rate, nullptr);
    MenuManager::Instance->ShowPopUpMenu(rate);
    w->Seconds(0.6f);
    rate->GetComponent<Rate>()->RateClicked(5);
    w->Seconds(0.3f);
    EXPECT_FALSE(Up()) << "not while the stars light up";
    w->Seconds(0.5f);
    EXPECT_TRUE(Up());
    EXPECT_EQ(Application::LastOpenedUrl(), "");
    Type(std::to_string(gate->answer));
    EXPECT_FALSE(Application::LastOpenedUrl().empty());
}
