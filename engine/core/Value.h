// A loosely typed value: what scene files, messages, animation events and the
// automation driver hand to named operations and fields.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Object;

struct Value {
    enum class Type { None, Bool, Int, Float, String, Vec2, Vec3, Color, Object, List };
    Type type = Type::None;
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    Vec3 v;
    Color c;
    Object* o = nullptr;
    std::vector<Value> list;

    Value() = default;
    Value(bool x) : type(Type::Bool), b(x) {}
    Value(int x) : type(Type::Int), i(x) {}
    Value(float x) : type(Type::Float), f(x) {}
    Value(double x) : type(Type::Float), f(static_cast<float>(x)) {}
    Value(const char* x) : type(Type::String), s(x) {}
    Value(std::string x) : type(Type::String), s(std::move(x)) {}
    Value(Vec2 x) : type(Type::Vec2), v(x) {}
    Value(Vec3 x) : type(Type::Vec3), v(x) {}
    Value(Color x) : type(Type::Color), c(x) {}
    Value(Object* x) : type(Type::Object), o(x) {}
    static Value List(std::vector<Value> items) {
        Value r;
        r.type = Type::List;
        r.list = std::move(items);
        return r;
    }

    bool IsNone() const { return type == Type::None; }
    // Lenient readers: numbers convert between int, float and bool.
    bool AsBool() const;
    int AsInt() const;
    float AsFloat() const;
    // Text form used by logs, `dump` and checks ("1.5", "true", "0.2,0.4,1,1", "[1,0,1]").
    std::string ToString() const;
};

const char* TypeName(Value::Type t);

}  // namespace engine
