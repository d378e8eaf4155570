// Strict readers for the clip and controller files (internal to engine/anim).
//
// Every reader throws anim_json::Error with a message that starts with `where`
// (the file and the item at fault), so a typo in a content file fails its
// load with a line that says where to look. Unknown keys are errors too.
#pragma once
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace engine::anim_json {

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void Fail(const std::string& message) { throw Error(message); }

inline void CheckKeys(const nlohmann::json& obj, std::initializer_list<const char*> allowed, const std::string& where) {
    if (!obj.is_object()) Fail(where + ": expects a JSON object");
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool known = false;
        for (const char* k : allowed) known = known || it.key() == k;
        if (!known) Fail(where + ": unknown key \"" + it.key() + "\"");
    }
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
    return obj[key].get<float>();
}

inline float Number(const nlohmann::json& obj, const char* key, const std::string& where, float fallback) {
    if (!obj.contains(key)) return fallback;
    return Number(obj, key, where);
}

inline bool Flag(const nlohmann::json& obj, const char* key, const std::string& where, bool fallback) {
    if (!obj.contains(key)) return fallback;
    if (!obj[key].is_boolean()) Fail(where + ": \"" + key + "\" must be true or false");
    return obj[key].get<bool>();
}

}  // namespace engine::anim_json
