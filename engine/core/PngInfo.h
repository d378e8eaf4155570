// The size of a picture from the network, read before anything decodes it.
//
// Pictures that come in packages or downloads must be PNG. ReadPngInfo reads
// the signature and the IHDR header only; anything that is not a PNG, and a
// PNG larger than the cap either way, is refused with the reason, so a
// hostile header never reaches a decoder. Pure data, no engine calls.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

struct PngInfo {
    static constexpr uint32_t kMaxSide = 4096;
    uint32_t width = 0;
    uint32_t height = 0;
};

// False with the reason when the bytes are not a PNG whose sides are 1..maxSide.
bool ReadPngInfo(const unsigned char* data, size_t size, PngInfo& out, std::string& error,
                 uint32_t maxSide = PngInfo::kMaxSide);

}  // namespace engine
