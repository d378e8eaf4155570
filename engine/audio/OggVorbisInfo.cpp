/*
 * Reads an Ogg Vorbis file's channels, sample rate and length from its first and last pages,
 * decoding no sound. ReadOggVorbisInfo checks the identification header in the first 4096 bytes,
 * then searches the end of the file backwards for the last page. The output struct is written only
 * on success, so a false return leaves it as it was.
 */
#include "engine/audio/OggVorbisInfo.h"

#include <cstring>
#include <fstream>
#include <vector>

namespace engine {
namespace {
constexpr size_t kPageHeader = 27;       // bytes before a page's segment table
constexpr std::streamoff kTail = 65536;  // a page is at most 65307 bytes

uint32_t U32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
int64_t I64(const unsigned char* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
    return static_cast<int64_t>(v);
}
bool IsPage(const unsigned char* p) { return std::memcmp(p, "OggS", 4) == 0 && p[4] == 0; }
}  // namespace

bool ReadOggVorbisInfo(const std::string& file, OggVorbisInfo& out) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    std::vector<unsigned char> head(static_cast<size_t>(std::min<std::streamoff>(size, 4096)));
    in.seekg(0);
    if (head.size() < kPageHeader || !in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size())))
        return false;
    // The first page holds the identification header alone: 0x01 "vorbis",
    // version 0, channels, sample rate.
    const size_t packet = kPageHeader + head[26];
    // The packet starts after the page header and its segment table. Sixteen bytes must follow,
    // since the rate is read from packet bytes 12 to 15.
    if (!IsPage(head.data()) || packet + 16 > head.size() || std::memcmp(&head[packet], "\x01vorbis", 7) != 0 ||
        U32(&head[packet + 7]) != 0)
        return false;
    const uint32_t serial = U32(&head[14]);
    const int channels = head[packet + 11];
    const long rate = static_cast<long>(U32(&head[packet + 12]));

    const std::streamoff from = std::max<std::streamoff>(0, size - kTail);
    std::vector<unsigned char> tail(static_cast<size_t>(size - from));
    in.seekg(from);
    if (!in.read(reinterpret_cast<char*>(tail.data()), static_cast<std::streamsize>(tail.size()))) return false;
    // Starts at the last offset where a whole header fits, so the first match is the last page:
    // 100 tail bytes give i = 73 first, and 73 + 27 = 100.
    for (size_t i = tail.size() >= kPageHeader ? tail.size() - kPageHeader + 1 : 0; i-- > 0;) {
        const unsigned char* p = &tail[i];
        if (!IsPage(p)) continue;
        if (U32(p + 14) != serial) return false;  // a chained file: another stream ends it
        const int64_t granule = I64(p + 6);
        if (granule <= 0 || channels < 1 || rate < 1) return false;
        out = {channels, rate, granule};
        return true;
    }
    return false;
}

}  // namespace engine
