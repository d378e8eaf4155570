/*
 * Turns a clip's JSON text into curves and events, and computes a curve's value at a given time.
 * AnimationClip::Parse drives the reading: ReadCurve and ReadEvent check their entries and report
 * trouble through Fail, which throws, and Parse turns the exception into false with a message.
 * Evaluate depends on what ReadCurve has enforced: at least one key, keys in time order and one
 * value shape per curve.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/anim/JsonCheck.h"

namespace engine {

using json = nlohmann::json;

// Maps progress between two keys to a blend factor, with u clamped to 0..1 first. At u = 0.5,
// EaseIn gives 0.125, EaseOut 0.875, and EaseInOut and Smooth both 0.5.
float Ease(Interpolation mode, float u) {
    u = Clamp01(u);
    switch (mode) {
        case Interpolation::Linear: return u;
        // Stays at the earlier key's value for the whole span; the jump comes when the next key
        // becomes the current one.
        case Interpolation::Step: return 0;
        case Interpolation::EaseIn: return u * u * u;
        case Interpolation::EaseOut: {
            float v = 1 - u;
            return 1 - v * v * v;
        }
        case Interpolation::EaseInOut: {
            // Two cubic halves that meet at 0.5: u = 0.25 gives 0.0625 and u = 0.75 gives 0.9375.
            if (u < 0.5f) return 4 * u * u * u;
            float v = -2 * u + 2;
            return 1 - v * v * v / 2;
        }
        case Interpolation::Smooth: return u * u * (3 - 2 * u);
    }
    return u;
}

// Matches the exact spelling, case included, and leaves out untouched when the name is unknown.
bool ParseInterpolation(const std::string& name, Interpolation& out) {
    static const std::pair<const char*, Interpolation> kNames[] = {
        {"linear", Interpolation::Linear},   {"step", Interpolation::Step},
        {"easeIn", Interpolation::EaseIn},   {"easeOut", Interpolation::EaseOut},
        {"easeInOut", Interpolation::EaseInOut}, {"smooth", Interpolation::Smooth},
    };
    for (auto& [n, m] : kNames)
        if (name == n) {
            out = m;
            return true;
        }
    return false;
}

// Needs at least one key. Writes the first dimension entries of out, and writes flag only when a
// key is held, not when two are blended.
void AnimationCurve::Evaluate(float t, float out[4], bool& flag) const {
    // The last key at or before t, and the one after it.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float time, const AnimationKey& k) { return time < k.time; });
    // Before the first key there is no earlier one, so the first key is held. Where two keys share
    // a time, the later one counts from that time on, which makes a sudden jump.
    const AnimationKey* a = next == keys.begin() ? &*next : &*(next - 1);
    // Holds one key's value outside the keyed range, for bools (dimension 0), and when the coming
    // key is a step. The interpolation belongs to the key being approached, not the one being
    // left.
    if (next == keys.end() || next == keys.begin() || dimension == 0 ||
        next->interpolation == Interpolation::Step) {
        flag = a->flag;
        for (int i = 0; i < dimension; ++i) out[i] = a->value[i];
        return;
    }
    const AnimationKey& b = *next;
    // upper_bound puts b.time after t and a->time at or before it, so the divisor is above zero.
    // Linear keys of 10 at 1 s and 20 at 3 s give 15 at 2 s.
    float e = Ease(b.interpolation, (t - a->time) / (b.time - a->time));
    for (int i = 0; i < dimension; ++i) out[i] = a->value[i] + (b.value[i] - a->value[i]) * e;
}

std::string AnimationCurve::Describe() const {
    return (path.empty() ? std::string("(self)") : path) + " " + component + "." + field;
}

namespace {

using anim_json::Fail;

// A key value: its shape (0 bool, 1..4 numbers) and contents.
int ReadValue(const json& v, AnimationKey& key, const std::string& where) {
    if (v.is_boolean()) {
        key.flag = v.get<bool>();
        return 0;
    }
    if (v.is_number()) {
        key.value[0] = anim_json::Float(v, where, "the value");
        return 1;
    }
    if (v.is_string()) {
        Color c;
        if (!Color::FromHex(v.get<std::string>().c_str(), c)) Fail(where + ": a text value must be a colour \"#RRGGBB(AA)\"");
        key.value[0] = c.r;
        key.value[1] = c.g;
        key.value[2] = c.b;
        key.value[3] = c.a;
        // A colour text counts as four numbers even without alpha digits, so it can share a curve
        // with [r, g, b, a] but not with [r, g, b].
        return 4;
    }
    // A list of one number is refused; a single value is written without brackets.
    if (v.is_array() && v.size() >= 2 && v.size() <= 4) {
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) Fail(where + ": vector entries must be numbers");
            key.value[i] = anim_json::Float(v[i], where, "the value");
        }
        return static_cast<int>(v.size());
    }
    Fail(where + ": a value is a number, [x, y], [x, y, z], [r, g, b, a], a colour text or a bool");
}

AnimationCurve ReadCurve(const json& c, const std::string& where) {
    anim_json::CheckKeys(c, {"path", "component", "field", "keys"}, where);
    AnimationCurve curve;
    curve.path = anim_json::Text(c, "path", where, "");
    curve.component = anim_json::Text(c, "component", where);
    curve.field = anim_json::Text(c, "field", where);
    // Later messages carry the curve's target as well as its index, so the faulty entry can be
    // found in a long file.
    std::string named = where + " (" + curve.Describe() + ")";
    if (!c.contains("keys") || !c["keys"].is_array() || c["keys"].empty()) Fail(named + ": needs a non-empty \"keys\" list");
    // -1 means no key read yet; 0 is already taken by bool.
    int shape = -1;
    for (size_t k = 0; k < c["keys"].size(); ++k) {
        const json& kj = c["keys"][k];
        std::string kw = named + ": key " + std::to_string(k);
        if (!kj.is_array() || kj.size() < 2 || kj.size() > 3 || !kj[0].is_number())
            Fail(kw + ": expects [time, value] or [time, value, \"interpolation\"]");
        AnimationKey key;
        key.time = anim_json::CheckSeconds(anim_json::Float(kj[0], kw, "time"), kw, "time");
        // Equal times pass, which allows a jump; going back is refused because Evaluate searches
        // the keys by halving.
        if (!curve.keys.empty() && key.time < curve.keys.back().time) Fail(kw + ": keys must be in time order");
        int s = ReadValue(kj[1], key, kw);
        if (shape >= 0 && s != shape) Fail(kw + ": every key of a curve needs the same kind of value");
        shape = s;
        // Without a third entry the key keeps its default interpolation.
        if (kj.size() == 3) {
            if (!kj[2].is_string() || !ParseInterpolation(kj[2].get<std::string>(), key.interpolation))
                Fail(kw + ": interpolation is one of linear, step, easeIn, easeOut, easeInOut, smooth");
        }
        curve.keys.push_back(key);
    }
    curve.dimension = shape;
    return curve;
}

AnimationEvent ReadEvent(const json& e, const std::string& where) {
    anim_json::CheckKeys(e, {"time", "function", "int", "float", "string", "bool"}, where);
    AnimationEvent ev;
    ev.time = anim_json::Number(e, "time", where);
    ev.function = anim_json::Text(e, "function", where);
    if (ev.function.empty()) Fail(where + ": \"function\" is empty");
    int args = 0;
    if (e.contains("int")) {
        // A number written as 2.0 is a floating-point value to the JSON library and is refused
        // here.
        if (!e["int"].is_number_integer()) Fail(where + ": \"int\" must be a whole number");
        // Read as a double first because a direct conversion to int would not report overflow:
        // 3000000000 is refused with a message instead of wrapping.
        double whole = e["int"].get<double>();
        if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
            Fail(where + ": \"int\" " + anim_json::Num(whole) + " does not fit an int");
        ev.arg = Value(e["int"].get<int>());
        ++args;
    }
    if (e.contains("float")) {
        ev.arg = Value(anim_json::Number(e, "float", where));
        ++args;
    }
    if (e.contains("string")) {
        ev.arg = Value(anim_json::Text(e, "string", where));
        ++args;
    }
    if (e.contains("bool")) {
        if (!e["bool"].is_boolean()) Fail(where + ": \"bool\" must be true or false");
        ev.arg = Value(e["bool"].get<bool>());
        ++args;
    }
    // Each argument found overwrites the one before, so the count is what reveals an entry with
    // two.
    if (args > 1) Fail(where + ": give at most one of int, float, string, bool");
    return ev;
}

}  // namespace

bool AnimationClip::Parse(const std::string& text, const std::string& source, AnimationClip& out, std::string& error) {
    try {
        json j = anim_json::Parse(text, source);
        if (!j.is_object()) Fail(source + ": a clip is a JSON object");
        anim_json::CheckKeys(j, {"length", "loop", "curves", "events"}, source);
        // Old contents are dropped here. A failure further on leaves out partly filled, so it is
        // usable only when the result is true.
        out = AnimationClip();
        out.path = source;
        out.loop = anim_json::Flag(j, "loop", source, false);
        float latest = 0;
        if (j.contains("curves")) {
            if (!j["curves"].is_array()) Fail(source + ": \"curves\" must be a list");
            for (size_t i = 0; i < j["curves"].size(); ++i) {
                out.curves.push_back(ReadCurve(j["curves"][i], source + ": curve " + std::to_string(i)));
                // back() is valid because ReadCurve refuses an empty key list.
                latest = std::max(latest, out.curves.back().keys.back().time);
            }
        }
        if (j.contains("events")) {
            if (!j["events"].is_array()) Fail(source + ": \"events\" must be a list");
            for (size_t i = 0; i < j["events"].size(); ++i) {
                out.events.push_back(ReadEvent(j["events"][i], source + ": event " + std::to_string(i)));
                latest = std::max(latest, out.events.back().time);
            }
        }
        // Without a length, the clip ends at its last key or event: keys up to 1.5 s and an event
        // at 2 s give 2.
        out.length = anim_json::Seconds(j, "length", source, latest);
        // Runs after the length is known and before the sort, so the index in the message is the
        // event's position in the file.
        for (size_t i = 0; i < out.events.size(); ++i)
            if (out.events[i].time < 0 || out.events[i].time > out.length)
                Fail(source + ": event " + std::to_string(i) + " (" + out.events[i].function +
                     "): time is outside the clip (0.." + Value(out.length).ToString() + ")");
        // A stable sort keeps events with equal times in the order of the file.
        std::stable_sort(out.events.begin(), out.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    } catch (const anim_json::Error& e) {
        error = e.what();
        return false;
    } catch (const json::exception& e) {
        // The JSON library's own errors do not name the clip, so the source is put in front.
        error = source + ": " + e.what();
        return false;
    }
    return true;
}

}  // namespace engine
