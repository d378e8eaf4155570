/*
 * Checks the fixed leading bytes of a picture, then takes its size from two big-endian fields
 * without touching pixel data. `out` is zeroed first and filled only after the last check, so a
 * refusal leaves 0 x 0.
 */
#include "engine/core/PngInfo.h"

#include <cstring>

namespace engine {
namespace {
constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
}  // namespace

bool ReadPngInfo(const unsigned char* data, size_t size, PngInfo& out, std::string& error, uint32_t maxSide) {
    out = {};
    // Signature, then the first chunk: length (13), "IHDR", width, height, ...
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) {
        error = "not a PNG picture";
        return false;
    }
    // Signature, chunk length and type, data and checksum make 33 bytes. The size test must come
    // first: it keeps the reads below, up to offset 23, inside the buffer.
    if (size < 8 + 8 + 13 + 4 || BigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        error = "PNG picture without a valid IHDR header";
        return false;
    }
    uint32_t w = BigEndian32(data + 16), h = BigEndian32(data + 20);
    std::string sides = std::to_string(w) + " x " + std::to_string(h);
    if (w == 0 || h == 0) {
        error = "PNG picture of " + sides + " pixels is empty";
        return false;
    }
    if (w > maxSide || h > maxSide) {
        error = "PNG picture of " + sides + " pixels is larger than " + std::to_string(maxSide) + " x " +
                std::to_string(maxSide);
        return false;
    }
    out.width = w;
    out.height = h;
    return true;
}

}  // namespace engine
