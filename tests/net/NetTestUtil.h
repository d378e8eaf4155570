// Helpers shared by the net tests: gzip, polling a pump until requests finish.
#pragma once
#include <unistd.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/net/WebRequest.h"

namespace nettest {

inline std::string Gzip(const std::string& in) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, in.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Polls as a frame loop would (a millisecond between frames) until every
// request has finished; a safety bound stops a hung test. Returns the frames polled.
inline int PollUntilFinished(engine::WebRequests& pump,
                             const std::vector<std::shared_ptr<engine::WebRequest>>& requests) {
    int frames = 0;
    auto allDone = [&] {
        for (auto& r : requests)
            if (!r->finished()) return false;
        return true;
    };
    while (!allDone() && frames < 60000) {
        pump.Poll();
        ++frames;
        usleep(1000);
    }
    return frames;
}

}  // namespace nettest
