// Picture headers are read and refused before any decoder sees them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/PngInfo.h"

using namespace engine;

namespace {

// A PNG signature and IHDR chunk claiming the given size (no picture data follows).
std::string PngHeader(uint32_t w, uint32_t h, const char* chunk = "IHDR") {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    // Appends a number with its highest byte first, as PNG stores them: 13 becomes 00 00 00 0D.
    auto be = [&](uint32_t v) {
        for (int k = 3; k >= 0; --k) s += static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    // The chunk's data length: four bytes each for width and height, plus the five appended after
    // them.
    be(13);
    s += chunk;
    be(w);
    be(h);
    // The explicit length is needed because the literal holds zero bytes; without it the string
    // would end at the first of them.
    s += std::string("\x08\x06\x00\x00\x00", 5);
    be(0);  // CRC, not checked here
    return s;
}

// A row with an empty error text must be accepted, any other refused with that message. The
// "signature only" row keeps 12 bytes, the signature and the chunk length, and so ends just before
// the chunk's name.
TEST(NetPngInfoTest, ReadsTheSizeAndRefusesWhatIsNotASmallEnoughPng) {
    struct Case {
        const char* what;
        std::string bytes;
        uint32_t w, h;
        std::string error;
    } cases[] = {
        {"small", PngHeader(120, 80), 120, 80, ""},
        {"at the cap", PngHeader(4096, 4096), 4096, 4096, ""},
        {"huge", PngHeader(20000, 20000), 0, 0, "PNG picture of 20000 x 20000 pixels is larger than 4096 x 4096"},
        {"too wide", PngHeader(4097, 1), 0, 0, "PNG picture of 4097 x 1 pixels is larger than 4096 x 4096"},
        {"too tall", PngHeader(1, 4097), 0, 0, "PNG picture of 1 x 4097 pixels is larger than 4096 x 4096"},
        {"largest claim", PngHeader(0xFFFFFFFF, 1), 0, 0, "PNG picture of 4294967295 x 1 pixels is larger"},
        {"empty", PngHeader(0, 10), 0, 0, "PNG picture of 0 x 10 pixels is empty"},
        {"first chunk not IHDR", PngHeader(10, 10, "IDAT"), 0, 0, "PNG picture without a valid IHDR header"},
        {"signature only", PngHeader(10, 10).substr(0, 12), 0, 0, "PNG picture without a valid IHDR header"},
        {"GIF", "GIF89a\x01\x00\x01\x00", 0, 0, "not a PNG picture"},
        {"SVG", "<svg xmlns='http://www.w3.org/2000/svg'/>", 0, 0, "not a PNG picture"},
        {"nothing", "", 0, 0, "not a PNG picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PngInfo info;
        std::string error;
        bool ok = ReadPngInfo(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), info, error);
        EXPECT_EQ(ok, c.error.empty());
        if (!ok) {
            // Only the start of the message is compared, which lets the "largest claim" row leave
            // out the limit at the end.
            EXPECT_EQ(error.substr(0, c.error.size()), c.error);
        }
        // A refused picture must report 0 x 0, so a caller that ignores the result does not pick
        // up the claimed size.
        EXPECT_EQ(info.width, c.w);
        EXPECT_EQ(info.height, c.h);
    }
}

}  // namespace
