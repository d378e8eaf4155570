// What an Ogg Vorbis file's pages say about its sound without decoding it: the
// channels and sample rate of its identification header and its length in
// sample frames (the granule position of its last page). The audio system of
// a window run gives a clip its length from this at once and decodes the
// samples after the first frame (AudioSystem::InitLate).
#pragma once
#include <cstdint>
#include <string>

namespace engine {

struct OggVorbisInfo {
    int channels = 0;
    long rate = 0;
    int64_t frames = 0;
};

// False when the file cannot be read, or is not one Ogg Vorbis stream whose
// first and last pages this can read (the caller then decodes it to know).
bool ReadOggVorbisInfo(const std::string& file, OggVorbisInfo& out);

}  // namespace engine
