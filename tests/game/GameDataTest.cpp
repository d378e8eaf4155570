// The nine item-unlock lists: their stored text, first-run defaults and bad text.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "game/state/GameData.h"

namespace {

// Both the store and the lists in GameData are process-wide, so both are put back before each
// test; otherwise an unlock from one test would show in the next.
struct GameDataTest : ::testing::Test {
    void SetUp() override {
        engine::LogSink::SetQuiet(true);
        engine::Prefs::Close();  // values in memory: a store of its own for each case
        engine::Prefs::DeleteAll();
        GameData::ResetForNewProcess();
    }
};

// The lists have different lengths (12, 15 and 9) and so different array types. As vectors they
// can all be compared with a plain list of numbers.
template <size_t N>
std::vector<int> V(const std::array<int, N>& a) {
    return {a.begin(), a.end()};
}

TEST_F(GameDataTest, FirstRunUnlocksTheEvenItems) {
    EXPECT_EQ(V(GameData::unlockedJuice), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1})) << "before Init";
    // Nothing is stored yet, so Init replaces the ones with the default: entries 0, 2, 4 and so on
    // unlocked, the others locked.
    GameData::Init();
    EXPECT_EQ(V(GameData::unlockedJuice), (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(V(GameData::unlockedIcecream), (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(V(GameData::unlockedIceCubes), (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0, 1}));
    EXPECT_FALSE(engine::Prefs::HasKey("Data7")) << "nothing is written until an unlock";
    EXPECT_EQ(GameData::SmoothieColor, (engine::Color{1, 1, 1, 1}));
}

TEST_F(GameDataTest, AnUnlockIsWrittenWithTrailingCommasAndReadsBack) {
    GameData::Init();
    GameData::unlockedJuice[3] = 1;
    GameData::SetDecorationsJuiceList();
    EXPECT_EQ(engine::Prefs::GetString("Data7"), "1,0,1,1,1,0,1,0,1,0,1,0,");
    // Sets every entry back to 1, so the zeros found after reading can only come from the stored
    // text.
    GameData::ResetForNewProcess();
    GameData::GetDecorationsJuiceList();
    EXPECT_EQ(V(GameData::unlockedJuice), (std::vector<int>{1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 0}));
}

TEST_F(GameDataTest, EveryListHasItsOwnKey) {
    struct Case {
        void (*writer)();
        const char* key;
        size_t length;
    } cases[] = {
        {GameData::SetDecorationsJuiceList, "Data7", 12},     {GameData::SetDecorationsIcecreamList, "Data9", 15},
        {GameData::SetDecorationsIceCubesList, "Data10", 9},  {GameData::SetDecorationsNutsList, "Data8", 12},
        {GameData::SetDecorationsFruitsList, "Data3", 12},    {GameData::SetDecorationsVegetablesList, "Data4", 12},
        {GameData::SetCupStickersList, "Data5", 12},          {GameData::SetCupPatternList, "Data6", 12},
        {GameData::SetCupBackgroundsList, "Data2", 12},
    };
    for (const auto& c : cases) {
        c.writer();
        std::string text = engine::Prefs::GetString(c.key);
        // Each entry is followed by a comma, the last one too, so the commas count the entries: 9
        // under Data10.
        EXPECT_EQ(std::count(text.begin(), text.end(), ','), static_cast<long>(c.length)) << c.key;
    }
}

TEST_F(GameDataTest, StoredTextVariants) {
    struct Case {
        const char* stored;
        // Expected list after Init. The reset leaves every entry at 1, so a 1 may also mean the
        // entry was not touched. Doubled commas take up no entry: "0,,1,,,0," fills entries 0 to 2
        // with 0, 1, 0. Text that is no number does take one: in "0,x,0,1a,0" entries 1 and 3 keep
        // their 1.
        std::vector<int> juice;
    } cases[] = {
        {"0,1,0,1,0,1,0,1,0,1,0,1,", {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}},
        {"0,1,0,1,0,1,0,1,0,1,0,1", {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}},    // no trailing comma
        {"0,0,0,0,0", {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1}},                  // short: the rest keep their value
        {"0,,1,,,0,", {0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}},                  // doubled commas
        {"0,x,0,1a,0", {0, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1}},                 // letters: that entry keeps its value
        {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  // surplus ignored
        {"", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"99999999999,-1", {1, -1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},           // out of range: ignored
    };
    for (const auto& c : cases) {
        GameData::ResetForNewProcess();
        engine::Prefs::SetString("Data7", c.stored);
        // A second, short list beside the one under test: entries 0 and 1 become 0, and entry 2
        // keeps the 1 from the reset.
        engine::Prefs::SetString("Data8", "0,0,");
        GameData::Init();
        EXPECT_EQ(V(GameData::unlockedJuice), c.juice) << '"' << c.stored << '"';
        EXPECT_EQ(GameData::unlockedNuts[0], 0) << "the other lists are untouched";
        EXPECT_EQ(GameData::unlockedNuts[2], 1);
        EXPECT_EQ(GameData::unlockedFruits[1], 0) << "absent: the default text";
    }
}

}  // namespace
