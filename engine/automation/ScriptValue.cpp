/*
 * Turns the text of script values into Value objects, compares them with values from the game and
 * prints values for messages. ParseExpected reads the right side of a check: it limits the
 * nesting, then ParseElement and ParseList call each other down through the brackets, with
 * SplitTopLevel cutting each level at its commas. ParseArgument reads a single argument and cannot
 * fail, since text of no other kind becomes a string. Matches then walks the actual and the
 * expected value together. There is no shared state, and failures come back as false, with a
 * reason where the caller passes one.
 */
#include "engine/automation/ScriptValue.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// %g keeps six significant digits, so the float nearest to 0.1 prints as 0.1 and 1234567 as
// 1.23457e+06. The longest result fits easily in 32 characters.
std::string Num(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", x);
    return buf;
}

// The difference may be as large as kTolerance itself. A NaN from the game equals nothing, because
// the comparison with it is false.
bool NumberEquals(float actual, const Value& expected) {
    return expected.type == Value::Type::Float && std::fabs(actual - expected.f) <= ScriptValue::kTolerance;
}

// Splits "a,[b,c],\"d,e\"" at the commas that are outside brackets and quotes.
bool SplitTopLevel(const std::string& s, std::vector<std::string>& parts, std::string& why) {
    parts.clear();
    int depth = 0;
    bool inQuote = false;
    std::string cur;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (inQuote) {
            cur += c;
            // An escaped pair is copied whole, so \" does not end the quote. Parts keep their
            // quotes, escapes and brackets because ParseElement recognises strings and lists by
            // them.
            if (c == '\\' && i + 1 < s.size()) cur += s[++i];
            else if (c == '"') inQuote = false;
            continue;
        }
        if (c == '"') inQuote = true;
        else if (c == '[') ++depth;
        else if (c == ']' && --depth < 0) {
            why = "unbalanced ']'";
            return false;
        } else if (c == ',' && depth == 0) {
            parts.push_back(cur);
            cur.clear();
            // Skips the append below, so the separating comma lands in neither part.
            continue;
        }
        cur += c;
    }
    if (inQuote) {
        why = "unterminated quote";
        return false;
    }
    if (depth != 0) {
        why = "missing ']'";
        return false;
    }
    // The last part is added even when empty: "1," gives "1" and "", and ParseElement then refuses
    // the empty one.
    parts.push_back(cur);
    return true;
}

// The deepest bracket nesting outside quotes. Checked before a value is read,
// so reading, which walks each level again, stays shallow and linear.
int ListDepth(const std::string& s) {
    // "[[1],[2]]" gives 2. Unbalanced brackets are not reported here; that is left to the parsing
    // that follows.
    int depth = 0, deepest = 0;
    bool inQuote = false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (inQuote) {
            if (c == '\\') ++i;
            else if (c == '"') inQuote = false;
        } else if (c == '"') {
            inQuote = true;
        } else if (c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']') {
            --depth;
        }
    }
    return deepest;
}

// Declared early because ParseList and ParseElement call each other.
bool ParseElement(const std::string& s, Value& out, std::string& why);

bool ParseList(const std::string& inner, Value& out, std::string& why) {
    std::vector<Value> items;
    // "[]" is a valid empty list. Without this test SplitTopLevel would return one empty part and
    // the list would be refused as having an empty entry.
    if (!inner.empty()) {
        std::vector<std::string> parts;
        if (!SplitTopLevel(inner, parts, why)) return false;
        for (const auto& p : parts) {
            Value v;
            if (!ParseElement(p, v, why)) return false;
            items.push_back(std::move(v));
        }
    }
    out = Value::List(std::move(items));
    return true;
}

bool ParseElement(const std::string& s, Value& out, std::string& why) {
    if (s.empty()) {
        why = "empty list entry";
        return false;
    }
    if (s.front() == '"') {
        // The size test catches a lone quote, which is both the first and the last character.
        if (s.size() < 2 || s.back() != '"') {
            why = "unterminated quote";
            return false;
        }
        out = ScriptValue::ParseArgument(s);
        return true;
    }
    if (s.front() == '[') {
        if (s.back() != ']') {
            why = "missing ']'";
            return false;
        }
        // The brackets at the two ends need not be a pair: "[1],[2]" passes the tests above, but
        // its inside, "1],[2", fails in SplitTopLevel with an unbalanced ']'.
        return ParseList(s.substr(1, s.size() - 2), out, why);
    }
    if (s == "true" || s == "false") {
        out = Value(s == "true");
        return true;
    }
    if (s == "null") {
        // null is stored as an object value with no object, the one form that Matches accepts for
        // object fields.
        out = Value(static_cast<Object*>(nullptr));
        return true;
    }
    double d;
    if (!ScriptValue::ParseNumber(s, d)) {
        why = "bad number '" + s + "'";
        return false;
    }
    // Whole numbers are stored from a double too, never as an int, because NumberEquals accepts
    // only a Float on the expected side, even for an Int field.
    out = Value(d);
    return true;
}

}  // namespace

// strtod skips leading blanks and accepts "inf" and "nan", so both are refused by hand. The whole
// text must be used up, and out stays unchanged on failure.
bool ScriptValue::ParseNumber(const std::string& text, double& out) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    errno = 0;
    double d = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(d)) return false;
    out = d;
    return true;
}

bool ScriptValue::ParseInt(const std::string& text, int& out) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    // strtol reports overflow only through errno and never resets it, so an older error must be
    // cleared first.
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    // A long can be wider than an int, so the int range is tested separately from errno.
    if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

bool ScriptValue::ParseExpected(const ScriptToken& token, Value& out, std::string& why) {
    // Quotes force a string: "5" in quotes is text and does not match the number 5.
    if (token.quoted) {
        out = Value(token.text);
        return true;
    }
    const std::string& s = token.text;
    if (ListDepth(s) > kMaxListDepth) {
        why = "lists nest deeper than " + std::to_string(kMaxListDepth) + " levels";
        return false;
    }
    // front() needs a non-empty word, which ScriptLexer::Split ensures for unquoted ones. A
    // leading bracket or quote means the whole word is one element, so it is not tried as a tuple.
    if (s.front() == '[' || s.front() == '"') return ParseElement(s, out, why);
    std::vector<std::string> parts;
    if (!SplitTopLevel(s, parts, why)) return false;
    if (parts.size() == 1) return ParseElement(s, out, why);
    // A bare tuple: numbers only.
    std::vector<Value> items;
    // 1,2,3 becomes a list of three numbers, the same value as [1,2,3]. Words such as true are
    // refused here, though brackets allow them.
    for (const auto& p : parts) {
        double d;
        if (!ParseNumber(p, d)) {
            why = "bad number '" + p + "' in '" + s + "'";
            return false;
        }
        items.emplace_back(d);
    }
    out = Value::List(std::move(items));
    return true;
}

Value ScriptValue::ParseArgument(const std::string& text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        std::string s;
        for (size_t i = 1; i + 1 < text.size(); ++i) {
            char c = text[i];
            // The bound keeps a backslash just before the closing quote from taking that quote as
            // its escaped character; such a backslash stays in the string.
            if (c == '\\' && i + 2 < text.size()) c = text[++i];
            s += c;
        }
        return Value(s);
    }
    int i;
    // The int test must come first, since ParseNumber would accept "3" as well. "3.0" and whole
    // numbers too large for an int fall through to the double.
    if (ParseInt(text, i)) return Value(i);
    double d;
    if (ParseNumber(text, d)) return Value(d);
    if (text == "true" || text == "false") return Value(text == "true");
    return Value(text);
}

// The type of the actual value picks the rule. The expected side comes as a bool, number, string,
// null or list, so vectors and colours are compared with lists.
bool ScriptValue::Matches(const Value& actual, const Value& e) {
    using T = Value::Type;
    switch (actual.type) {
        case T::Bool: return e.type == T::Bool && e.b == actual.b;
        case T::Int: return NumberEquals(static_cast<float>(actual.i), e);
        case T::Float: return NumberEquals(actual.f, e);
        case T::String: return e.type == T::String && e.s == actual.s;
        // A script can write no object but null, so this only tells whether the field is empty.
        case T::Object: return e.type == T::Object && !e.o && !actual.o;
        case T::Vec2:
        case T::Vec3:
        case T::Color: {
            if (e.type != T::List) return false;
            float comps[4] = {actual.v.x, actual.v.y, actual.v.z, 0};
            // Trailing components may be left out and are then not checked: 1,2 matches a Vec3
            // with any z, and 1,0,0 matches a red Color with any alpha. A Vec2 needs both numbers.
            size_t count = actual.type == T::Vec2 ? 2 : 3, least = 2;
            if (actual.type == T::Color) {
                comps[0] = actual.c.r, comps[1] = actual.c.g, comps[2] = actual.c.b, comps[3] = actual.c.a;
                count = 4, least = 3;
            }
            if (e.list.size() < least || e.list.size() > count) return false;
            for (size_t k = 0; k < e.list.size(); ++k)
                if (!NumberEquals(comps[k], e.list[k])) return false;
            return true;
        }
        case T::List: {
            // Unlike vectors, lists must agree in length. Entries recurse, so a list of Vec2
            // values matches [[1,2],[3,4]].
            if (e.type != T::List || e.list.size() != actual.list.size()) return false;
            for (size_t k = 0; k < e.list.size(); ++k)
                if (!Matches(actual.list[k], e.list[k])) return false;
            return true;
        }
        case T::None: return false;
    }
    return false;
}

std::string ScriptValue::Describe(const Value& v) {
    switch (v.type) {
        // Strings are printed in quotes with their escapes, which keeps the text "5" apart from
        // the number 5 in a message.
        case Value::Type::String: return ScriptLexer::Spell({v.s, true});
        case Value::Type::Float: return Num(v.f);
        case Value::Type::Object: {
            if (!v.o) return "null";
            Object* go = ResolveObjectAs(v.o, nullptr, true);
            // The cast relies on the call above returning either a GameObject or null; on null the
            // plain word "object" is printed.
            return go ? static_cast<GameObject*>(go)->Path() : "object";
        }
        case Value::Type::List: {
            std::string r = "[";
            for (size_t k = 0; k < v.list.size(); ++k) r += (k ? "," : "") + Describe(v.list[k]);
            return r + "]";
        }
        default: return v.ToString();
    }
}

}  // namespace engine
