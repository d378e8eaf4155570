// The stored unlock lists ("1,0,1,0,"), read back into each size the game keeps
// (9 ice cubes, 12 of most categories, 15 ice creams).
//
// Beyond not crashing, a list read from any text must survive a round trip:
// writing it and reading that back gives the same entries, whatever they were
// before the second read.
#include <array>

#include "fuzz/FuzzSupport.h"
#include "game/state/GameData.h"

namespace {

template <size_t N>
void ReadOne(const std::string& text) {
    std::array<int, N> list;
    list.fill(7);  // neither 0 nor 1, so entries the text leaves alone stand out
    GameData::TextToList(text, list.data(), N);

    const std::string written = GameData::ListToText(list.data(), N);
    std::array<int, N> again;
    again.fill(-7);
    GameData::TextToList(written, again.data(), N);
    if (again != list) fuzz::Violated("list of " + std::to_string(N) + " changed on a round trip through \"" + written + "\"");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    ReadOne<9>(text);
    ReadOne<12>(text);
    ReadOne<15>(text);
    return 0;
}
