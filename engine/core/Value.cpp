/*
 * Converts a Value to bool, int, float or text by switching on its type tag, which decides which
 * member is read. Types with no sensible conversion give false or zero instead of failing. Hex
 * colour parsing is here too, and it does report bad input.
 */
#include "engine/core/Value.h"

#include <cstdio>
#include <cctype>
#include <cstdlib>

#include "engine/core/Object.h"

namespace engine {

bool Value::AsBool() const {
    switch (type) {
        case Type::Bool: return b;
        case Type::Int: return i != 0;
        case Type::Float: return f != 0;
        // An exact match: "TRUE" and "yes" are false.
        case Type::String: return s == "true" || s == "1";
        case Type::Object: return o != nullptr;
        // Vectors, colours and lists land here too, so even a filled list is false.
        default: return false;
    }
}

int Value::AsInt() const {
    switch (type) {
        case Type::Bool: return b ? 1 : 0;
        case Type::Int: return i;
        // Truncates toward zero: -1.9 becomes -1.
        case Type::Float: return static_cast<int>(f);
        // Reads leading digits only: "12px" gives 12, and text without a number gives 0.
        case Type::String: return std::atoi(s.c_str());
        default: return 0;
    }
}

float Value::AsFloat() const {
    switch (type) {
        case Type::Bool: return b ? 1.f : 0.f;
        case Type::Int: return static_cast<float>(i);
        case Type::Float: return f;
        case Type::String: return std::strtof(s.c_str(), nullptr);
        default: return 0;
    }
}

static std::string Num(float x) {
    char buf[32];
    // %g keeps six significant digits and drops trailing zeros: 1.5 stays "1.5", but 1234567
    // becomes "1.23457e+06".
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(x));
    return buf;
}

std::string Value::ToString() const {
    switch (type) {
        case Type::None: return "none";
        case Type::Bool: return b ? "true" : "false";
        case Type::Int: return std::to_string(i);
        case Type::Float: return Num(f);
        case Type::String: return s;
        case Type::Vec2: return Num(v.x) + "," + Num(v.y);
        case Type::Vec3: return Num(v.x) + "," + Num(v.y) + "," + Num(v.z);
        case Type::Color: return Num(c.r) + "," + Num(c.g) + "," + Num(c.b) + "," + Num(c.a);
        case Type::Object: return o ? "object" : "null";
        case Type::List: {
            std::string r = "[";
            // Items convert recursively, so nested lists come out as "[1,[2,3]]".
            for (size_t k = 0; k < list.size(); ++k) r += (k ? "," : "") + list[k].ToString();
            return r + "]";
        }
    }
    return "";
}

const char* TypeName(Value::Type t) {
    switch (t) {
        case Value::Type::None: return "nothing";
        case Value::Type::Bool: return "bool";
        case Value::Type::Int: return "int";
        case Value::Type::Float: return "float";
        case Value::Type::String: return "string";
        case Value::Type::Vec2: return "vec2";
        case Value::Type::Vec3: return "vec3";
        case Value::Type::Color: return "color";
        case Value::Type::Object: return "object";
        case Value::Type::List: return "list";
    }
    return "?";
}

// Takes '#' and six or eight hex digits; without the last pair alpha is 1. "#FF8000" gives about
// (1, 0.502, 0, 1). On failure out is left untouched.
bool Color::FromHex(const char* text, Color& out) {
    if (!text || text[0] != '#') return false;
    std::string hex(text + 1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    for (char ch : hex)
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
    auto byte = [&](size_t at) { return std::strtol(hex.substr(at, 2).c_str(), nullptr, 16) / 255.0f; };
    out = {byte(0), byte(2), byte(4), hex.size() == 8 ? byte(6) : 1.0f};
    return true;
}

}  // namespace engine
