/*
 * Loads and saves the unlock lists as comma-separated text in the key-value store, one key per
 * list. Init reads every list through Read and TextToList, and each Set… method writes a single
 * list back through ListToText. Changing an entry in memory is not enough to keep it: the matching
 * writer has to be called.
 */
#include "game/state/GameData.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/storage/Prefs.h"

namespace {

template <size_t N>
void Read(std::array<int, N>& list, const char* key, const char* absentText) {
    // The default text applies only when the key is absent, and it is not stored here. A stored
    // text that is too short leaves the remaining entries at their values in memory, not at the
    // defaults.
    std::string text = engine::Prefs::HasKey(key) ? engine::Prefs::GetString(key, absentText) : absentText;
    GameData::TextToList(text, list.data(), N);
}

template <size_t N>
void Write(const std::array<int, N>& list, const char* key) {
    engine::Prefs::SetString(key, GameData::ListToText(list.data(), N));
}

// First-run defaults: items at even indexes start unlocked, those at odd indexes locked. Each text
// must have as many entries as the list it is used for.
constexpr const char* k12 = "1,0,1,0,1,0,1,0,1,0,1,0";
constexpr const char* k15 = "1,0,1,0,1,0,1,0,1,0,1,0,1,0,1";
constexpr const char* k9 = "1,0,1,0,1,0,1,0,1";

}  // namespace

std::string GameData::ListToText(const int* entries, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += std::to_string(entries[i]) + ",";
    return text;
}

// For example, "1,,x,0," sets entry 0 to 1, skips the empty piece, leaves entry 1 as it was
// because of "x", and sets entry 2 to 0.
void GameData::TextToList(const std::string& text, int* entries, size_t count) {
    size_t index = 0, start = 0;
    while (start <= text.size() && index < count) {
        size_t comma = text.find(',', start);
        std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Going one past the size ends the loop after the last piece, since start equal to the
        // size still passes the loop's test.
        start = comma == std::string::npos ? text.size() + 1 : comma + 1;
        if (piece.empty()) continue;  // a trailing or doubled comma
        // strtol sets errno on overflow but does not clear it on success, so an old error would
        // make a good number look unreadable.
        errno = 0;
        char* end = nullptr;
        long v = std::strtol(piece.c_str(), &end, 10);
        bool whole = end && *end == '\0' && errno == 0 && v >= INT_MIN && v <= INT_MAX;
        if (whole) entries[index] = static_cast<int>(v);
        ++index;  // an unreadable piece still holds its place, so later entries keep their index
    }
}

void GameData::Init() { GetAllData(); }

void GameData::GetAllData() {
    GetCupStickersList();
    GetCupPatternList();
    GetCupBackgroundsList();
    GetDecorationsJuiceList();
    GetDecorationsIcecreamList();
    GetDecorationsIceCubesList();
    GetDecorationsNutsList();
    GetDecorationsFruitsList();
    GetDecorationsVegetablesList();
}

// The key here must match the one in the list's Set… method below; the key numbers follow no order
// of the categories.
void GameData::GetCupStickersList() { Read(unlockedStickers, "Data5", k12); }
void GameData::GetCupPatternList() { Read(unlockedPatterns, "Data6", k12); }
void GameData::GetCupBackgroundsList() { Read(unlockedBackgrounds, "Data2", k12); }
void GameData::GetDecorationsJuiceList() { Read(unlockedJuice, "Data7", k12); }
void GameData::GetDecorationsIcecreamList() { Read(unlockedIcecream, "Data9", k15); }
void GameData::GetDecorationsIceCubesList() { Read(unlockedIceCubes, "Data10", k9); }
void GameData::GetDecorationsNutsList() { Read(unlockedNuts, "Data8", k12); }
void GameData::GetDecorationsFruitsList() { Read(unlockedFruits, "Data3", k12); }
void GameData::GetDecorationsVegetablesList() { Read(unlockedVegetables, "Data4", k12); }

void GameData::SetCupStickersList() { Write(unlockedStickers, "Data5"); }
void GameData::SetCupPatternList() { Write(unlockedPatterns, "Data6"); }
void GameData::SetCupBackgroundsList() { Write(unlockedBackgrounds, "Data2"); }
void GameData::SetDecorationsJuiceList() { Write(unlockedJuice, "Data7"); }
void GameData::SetDecorationsIcecreamList() { Write(unlockedIcecream, "Data9"); }
void GameData::SetDecorationsIceCubesList() { Write(unlockedIceCubes, "Data10"); }
void GameData::SetDecorationsNutsList() { Write(unlockedNuts, "Data8"); }
void GameData::SetDecorationsFruitsList() { Write(unlockedFruits, "Data3"); }
void GameData::SetDecorationsVegetablesList() { Write(unlockedVegetables, "Data4"); }

// Sets every entry to 1, not to the alternating defaults, which come in only when Init runs. The
// stored texts are not touched.
void GameData::ResetForNewProcess() {
    for (auto* l : {&unlockedJuice, &unlockedNuts, &unlockedFruits, &unlockedVegetables, &unlockedStickers,
                    &unlockedPatterns, &unlockedBackgrounds})
        l->fill(1);
    // These two have other lengths and so other array types, which is why they cannot join the
    // pointer list above.
    unlockedIcecream.fill(1);
    unlockedIceCubes.fill(1);
    SmoothieColor = {1, 1, 1, 1};
}
