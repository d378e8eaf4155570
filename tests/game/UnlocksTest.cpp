// Unlocks through the running game: what one video's unlock leaves in every
// list after a relaunch, and which of two waiting items a reward serves.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "game/decoration/CupDecorationScene.h"
#include "game/smoothie/MixSmoothie.h"

using namespace engine;
using gametest::GameWorld;

namespace {

GameObject* Camera() { return GameObject::Find("MainCamera"); }

// One category: its list in memory, the key it is stored under, the scene
// controller's pending index that a reward serves.
struct Category {
    const char* name;
    int* list;
    size_t length;
    const char* key;
    int MixSmoothie::*kitchenPending;
    int CupDecorationScene::*cupPending;
    const char* scene() const { return kitchenPending ? "MixSmoothie" : "CupDecoration"; }
};

const Category kJuice{"juice", GameData::unlockedJuice.data(), 12, "Data7", &MixSmoothie::videoJuiceInd, nullptr};
const Category kIceCream{"ice cream", GameData::unlockedIcecream.data(), 15, "Data9", &MixSmoothie::videoIceCreamInd,
                         nullptr};
const Category kIceCubes{"ice cubes", GameData::unlockedIceCubes.data(), 9, "Data10", &MixSmoothie::videoIceInd, nullptr};
const Category kNuts{"nuts", GameData::unlockedNuts.data(), 12, "Data8", &MixSmoothie::videoNutInd, nullptr};
const Category kFruits{"fruits", GameData::unlockedFruits.data(), 12, "Data3", &MixSmoothie::videoFruitInd, nullptr};
const Category kVegetables{"vegetables", GameData::unlockedVegetables.data(), 12, "Data4",
                           &MixSmoothie::videoVegetableInd, nullptr};
const Category kStickers{"stickers", GameData::unlockedStickers.data(), 12, "Data5", nullptr,
                         &CupDecorationScene::videoStickerInd};
const Category kPatterns{"patterns", GameData::unlockedPatterns.data(), 12, "Data6", nullptr,
                         &CupDecorationScene::videoPatternInd};
const Category kBackgrounds{"backgrounds", GameData::unlockedBackgrounds.data(), 12, "Data2", nullptr,
                            &CupDecorationScene::videoBGInd};

int& Pending(const Category& c) {
    if (c.kitchenPending) return Camera()->GetComponent<MixSmoothie>()->*c.kitchenPending;
    return Camera()->GetComponent<CupDecorationScene>()->*c.cupPending;
}
void Reward(const Category& c) {
    if (c.kitchenPending)
        Camera()->GetComponent<MixSmoothie>()->UnlockItem();
    else
        Camera()->GetComponent<CupDecorationScene>()->UnlockItem();
}
std::vector<int> Values(const Category& c) { return {c.list, c.list + c.length}; }
// A first run's list: the even items unlocked.
std::vector<int> FirstRun(size_t length) {
    std::vector<int> v(length);
    for (size_t i = 0; i < length; ++i) v[i] = i % 2 == 0;
    return v;
}

// Each launch unlocks one item of one list with a video's reward and first
// reads back all nine lists as the launches before it left them. A reader or
// writer on another list's key shows on the first launch where one of the two
// lists holds an unlock and the other does not.
TEST(UnlockStore, EachListKeepsItsOwnUnlockAcrossRelaunches) {
    struct Row {
        const Category& category;
        int item;
        const char* stored;  // the list's text once unlocked
    } rows[] = {
        {kJuice, 1, "1,1,1,0,1,0,1,0,1,0,1,0,"},
        {kIceCream, 13, "1,0,1,0,1,0,1,0,1,0,1,0,1,1,1,"},
        {kIceCubes, 7, "1,0,1,0,1,0,1,1,1,"},
        {kNuts, 3, "1,0,1,1,1,0,1,0,1,0,1,0,"},
        {kFruits, 5, "1,0,1,0,1,1,1,0,1,0,1,0,"},
        {kVegetables, 9, "1,0,1,0,1,0,1,0,1,1,1,0,"},
        {kStickers, 11, "1,0,1,0,1,0,1,0,1,0,1,1,"},
        {kPatterns, 1, "1,1,1,0,1,0,1,0,1,0,1,0,"},
        {kBackgrounds, 5, "1,0,1,0,1,1,1,0,1,0,1,0,"},
    };
    auto dir = gametest::FreshDataDir("lists");
    std::vector<std::vector<int>> expected;
    for (const Row& r : rows) expected.push_back(FirstRun(r.category.length));
    auto expectAllNine = [&](const std::string& when) {
        for (size_t k = 0; k < std::size(rows); ++k)
            EXPECT_EQ(Values(rows[k].category), expected[k]) << rows[k].category.name << ", " << when;
    };
    for (size_t k = 0; k < std::size(rows); ++k) {
        const Row& r = rows[k];
        GameWorld w(r.category.scene(), 60, dir);
        w.Seconds(0.5f);
        expectAllNine(std::string("launch before the ") + r.category.name + " unlock");
        ASSERT_EQ(r.category.list[r.item], 0) << r.category.name << " " << r.item << " starts locked";
        Pending(r.category) = r.item;
        Reward(r.category);
        expected[k][static_cast<size_t>(r.item)] = 1;
    }
    GameWorld w("Intro", 60, dir);
    w.Frames(2);
    expectAllNine("last launch");
    for (const Row& r : rows) EXPECT_EQ(Prefs::GetString(r.category.key), r.stored) << r.category.key;
}

// Two categories wait for a video and one reward comes: it serves the earlier
// in the scene's order, and the other stays locked and waiting. Neighbouring
// pairs pin the whole order.
void ExpectServedInOrder(const char* scene, const std::vector<const Category*>& order) {
    GameWorld w(scene, 60);
    w.Seconds(3.2f);
    ASSERT_NE(Camera(), nullptr);
    auto lockedItem = [](const Category& c) { return c.length == 15 ? 13 : 3; };
    for (size_t k = 0; k + 1 < order.size(); ++k) {
        const Category& first = *order[k];
        const Category& second = *order[k + 1];
        SCOPED_TRACE(std::string(first.name) + " before " + second.name);
        Pending(first) = lockedItem(first);
        Pending(second) = lockedItem(second);
        Reward(first);
        EXPECT_EQ(first.list[lockedItem(first)], 1);
        EXPECT_EQ(Pending(first), -1);
        EXPECT_EQ(second.list[lockedItem(second)], 0);
        EXPECT_EQ(Pending(second), lockedItem(second)) << "still waiting for the next reward";
    }
}

TEST(UnlockOrder, TheKitchenServesIceCubesJuiceIceCreamNutsFruitsVegetables) {
    ExpectServedInOrder("MixSmoothie", {&kIceCubes, &kJuice, &kIceCream, &kNuts, &kFruits, &kVegetables});
}

TEST(UnlockOrder, TheCupServesStickersPatternsBackgrounds) {
    ExpectServedInOrder("CupDecoration", {&kStickers, &kPatterns, &kBackgrounds});
}

}  // namespace
