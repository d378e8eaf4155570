// Which items of the nine categories are unlocked, and the drink's colour
// handed from the kitchen to the cup. Process-wide; the lists are loaded from
// the key-value store by Init and written back by their writers.
//
// Stored text of a list: every entry's decimal text followed by a comma
// ("1,0,1,1,"). Reading splits at commas and drops empty pieces; entries past
// the text keep their value; pieces that are not whole numbers and surplus
// entries are ignored without touching the rest.
#pragma once
#include <array>
#include <string>

#include "engine/core/Math.h"

namespace gamedata_detail {
template <size_t N>
constexpr std::array<int, N> Filled() {
    std::array<int, N> a{};
    a.fill(1);
    return a;
}
}  // namespace gamedata_detail

class GameData {
public:
    static inline std::array<int, 12> unlockedJuice = gamedata_detail::Filled<12>();
    static inline std::array<int, 15> unlockedIcecream = gamedata_detail::Filled<15>();
    static inline std::array<int, 9> unlockedIceCubes = gamedata_detail::Filled<9>();
    static inline std::array<int, 12> unlockedNuts = gamedata_detail::Filled<12>();
    static inline std::array<int, 12> unlockedFruits = gamedata_detail::Filled<12>();
    static inline std::array<int, 12> unlockedVegetables = gamedata_detail::Filled<12>();
    static inline std::array<int, 12> unlockedStickers = gamedata_detail::Filled<12>();
    static inline std::array<int, 12> unlockedPatterns = gamedata_detail::Filled<12>();
    static inline std::array<int, 12> unlockedBackgrounds = gamedata_detail::Filled<12>();

    static inline engine::Color SmoothieColor{1, 1, 1, 1};
    // The blended drink as both scenes show it: paler and creamier than the
    // juice poured in (lightened 0.3 towards white), opaque.
    static engine::Color MixedDrinkColor(engine::Color juice) {
        engine::Color c = engine::Color::Lerp(juice, engine::Color::White(), 0.3f);
        return {c.r, c.g, c.b, 1};
    }

    static void Init();
    static void GetAllData();

    static void GetCupStickersList();
    static void GetCupPatternList();
    static void GetCupBackgroundsList();
    static void GetDecorationsJuiceList();
    static void GetDecorationsIcecreamList();
    static void GetDecorationsIceCubesList();
    static void GetDecorationsNutsList();
    static void GetDecorationsFruitsList();
    static void GetDecorationsVegetablesList();

    static void SetCupStickersList();
    static void SetCupPatternList();
    static void SetCupBackgroundsList();
    static void SetDecorationsJuiceList();
    static void SetDecorationsIcecreamList();
    static void SetDecorationsIceCubesList();
    static void SetDecorationsNutsList();
    static void SetDecorationsFruitsList();
    static void SetDecorationsVegetablesList();

    // The text form of a list, and reading one into a list (shared by every reader and writer).
    static std::string ListToText(const int* entries, size_t count);
    static void TextToList(const std::string& text, int* entries, size_t count);

    // Back to the state of a freshly started process (every entry 1, white drink).
    static void ResetForNewProcess();
};
