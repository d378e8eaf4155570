/*
 * Resets the frame counters and keeps a calendar clock. The clock reads system time until Set
 * gives it a base, then adds the realtimeSinceStartup passed since that call.
 */
#include "engine/core/Time.h"

#include <cstdio>

namespace engine {
namespace {
bool g_clockSet = false;
std::time_t g_clockBase = 0;
double g_clockRealBase = 0;
}  // namespace

void Time::Reset() {
    deltaTime = unscaledDeltaTime = 0;
    fixedDeltaTime = 0.02f;
    timeScale = 1;
    time = unscaledTime = fixedTime = realtimeSinceStartup = 0;
    frameCount = 0;
    inFixedStep = false;
}

std::time_t CalendarClock::Now() {
    if (!g_clockSet) return std::time(nullptr);
    // Part seconds are dropped: set at 10.5 and read at 12.4, the clock has advanced by 1.
    return g_clockBase + static_cast<std::time_t>(Time::realtimeSinceStartup - g_clockRealBase);
}

void CalendarClock::Set(std::time_t value) {
    g_clockSet = true;
    g_clockBase = value;
    g_clockRealBase = Time::realtimeSinceStartup;
}

void CalendarClock::Clear() { g_clockSet = false; }

bool CalendarClock::Parse(const char* text, std::time_t& out) {
    int Y, M, D, h, m, s;
    char tail;
    // The seventh conversion catches trailing text: exactly 6 means that nothing follows the
    // seconds.
    if (!text || std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d%c", &Y, &M, &D, &h, &m, &s, &tail) != 6) return false;
    if (M < 1 || M > 12 || D < 1 || D > 31 || h > 23 || m > 59 || s > 60 || Y < 1970) return false;
    std::tm tm{};
    tm.tm_year = Y - 1900;
    tm.tm_mon = M - 1;
    tm.tm_mday = D;
    tm.tm_hour = h;
    tm.tm_min = m;
    tm.tm_sec = s;
    // A negative value lets mktime work out whether daylight saving applies.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return false;
    std::tm back = ToLocal(t);
    // mktime rolls surplus days into the next month instead of failing, so the result is converted
    // back and compared.
    if (back.tm_mday != D || back.tm_mon != M - 1) return false;  // e.g. February 30
    out = t;
    return true;
}

std::tm CalendarClock::ToLocal(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

}  // namespace engine
