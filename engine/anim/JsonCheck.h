// Strict readers for the clip and controller files (internal to engine/anim).
//
// Every reader throws anim_json::Error with a message that starts with `where`
// (the file and the item at fault), so a typo in a content file fails its
// load with a line that says where to look. Unknown keys are errors too, and
// so are numbers that do not fit a float and times outside 0..kLongestSeconds.
#pragma once
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/SceneLoader.h"

namespace engine::anim_json {

// The longest time a file may give: a clip's length, a key's time, a
// cross-fade, the wait for an exit time. Anything longer is a typo, and one
// too large for a float would never finish.
inline constexpr float kLongestSeconds = 3600;

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void Fail(const std::string& message) { throw Error(message); }

inline std::string Num(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", x);
    return buf;
}

// The whole document, read with the content depth and number limits.
inline nlohmann::json Parse(const std::string& text, const std::string& source) {
    nlohmann::json j;
    std::string error;
    if (!ParseContentJson(text, source, j, error)) Fail(error);
    return j;
}

// A JSON number as a float; `what` names it in the message.
inline float Float(const nlohmann::json& v, const std::string& where, const std::string& what) {
    double d = v.get<double>();
    if (std::fabs(d) > std::numeric_limits<float>::max()) Fail(where + ": " + what + " " + Num(d) + " is too large");
    return static_cast<float>(d);
}

// A time of `what` in seconds, within 0..kLongestSeconds.
inline float CheckSeconds(float seconds, const std::string& where, const std::string& what) {
    if (seconds < 0) Fail(where + ": " + what + " is negative");
    if (seconds > kLongestSeconds)
        Fail(where + ": " + what + " " + Num(seconds) + " s is longer than the " + Num(kLongestSeconds) + " s allowed");
    return seconds;
}

inline void CheckKeys(const nlohmann::json& obj, std::initializer_list<const char*> allowed, const std::string& where) {
    if (!obj.is_object()) Fail(where + ": expects a JSON object");
    if (std::string key = UnknownContentKey(obj, allowed); !key.empty()) Fail(where + ": unknown key \"" + key + "\"");
}

inline std::string Text(const nlohmann::json& obj, const char* key, const std::string& where) {
    if (!obj.contains(key) || !obj[key].is_string()) Fail(where + ": needs a text \"" + key + "\"");
    return obj[key].get<std::string>();
}

inline std::string Text(const nlohmann::json& obj, const char* key, const std::string& where, const std::string& fallback) {
    if (!obj.contains(key) || obj[key].is_null()) return fallback;
    return Text(obj, key, where);
}

inline float Number(const nlohmann::json& obj, const char* key, const std::string& where) {
    if (!obj.contains(key) || !obj[key].is_number()) Fail(where + ": needs a number \"" + key + "\"");
    return Float(obj[key], where, std::string("\"") + key + "\"");
}

inline float Number(const nlohmann::json& obj, const char* key, const std::string& where, float fallback) {
    if (!obj.contains(key)) return fallback;
    return Number(obj, key, where);
}

// Seconds under `key`, within 0..kLongestSeconds.
inline float Seconds(const nlohmann::json& obj, const char* key, const std::string& where, float fallback) {
    if (!obj.contains(key)) return fallback;
    return CheckSeconds(Number(obj, key, where), where, std::string("\"") + key + "\"");
}

inline bool Flag(const nlohmann::json& obj, const char* key, const std::string& where, bool fallback) {
    if (!obj.contains(key)) return fallback;
    if (!obj[key].is_boolean()) Fail(where + ": \"" + key + "\" must be true or false");
    return obj[key].get<bool>();
}

}  // namespace engine::anim_json
