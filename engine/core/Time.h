// Frame time, game time and the calendar clock.
//
// Headless and scripted runs step a fixed frame time, so `realtimeSinceStartup`
// advances with the frames there and every run gives the same numbers.
#pragma once
#include <cstdint>
#include <ctime>

namespace engine {

struct Time {
    static inline float deltaTime = 0;          // scaled by timeScale
    static inline float unscaledDeltaTime = 0;
    static inline float fixedDeltaTime = 0.02f;
    static inline float timeScale = 1;
    static inline double time = 0;              // game time since start (scaled)
    static inline double unscaledTime = 0;
    static inline double fixedTime = 0;
    static inline double realtimeSinceStartup = 0;
    static inline long frameCount = 0;
    static inline bool inFixedStep = false;

    static void Reset();
};

// The calendar clock: wall time unless set (tests, --clock, the driver's `clock`).
// When set, it keeps advancing with real time from the set value.
struct CalendarClock {
    static std::time_t Now();                // seconds since the epoch, local time fields via ToLocal
    static void Set(std::time_t value);      // value is taken as local time
    static void Clear();
    static bool Parse(const char* text, std::time_t& out);  // "YYYY-MM-DDTHH:MM:SS", local time
    static std::tm ToLocal(std::time_t t);
};

}  // namespace engine
