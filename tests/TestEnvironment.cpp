// Every unit test runs on SDL's dummy video and audio drivers unless the
// environment names others, so `unit_tests` and `ctest` need no set-up of
// their own (a machine without a sound card or display is the usual case).
#include <cstdlib>

namespace {
const int kDummyDrivers = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return 0;
}();
}  // namespace
