/*
 * Parses one check of a script into a ScriptCheck and later answers it against the running game.
 * Parse does the work that needs no game state, including argument counts and the lookup of
 * component classes and fields, so such mistakes show before the script runs. Evaluate gets the
 * plain answer from EvaluatePlain, which hands field checks to EvaluateField, and then applies the
 * negation. Targets are resolved afresh at each evaluation, so a check can be repeated while
 * objects come and go. Each result carries a text of what was found, used for failure messages.
 */
#include "engine/automation/ScriptCheck.h"

#include "engine/automation/ScriptValue.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace engine {
namespace {

using Outcome = ScriptCheck::Outcome;

ScriptCheck::Result Make(bool held, std::string found) {
    return {held ? Outcome::Held : Outcome::NotHeld, std::move(found)};
}
ScriptCheck::Result Error(std::string found) { return {Outcome::Error, std::move(found)}; }

std::string Quoted(const std::string& s) { return ScriptLexer::Spell({s, true}); }

// "is inactive (Canvas/PopUps is switched off)" for an object that is not active in the hierarchy.
std::string InactiveState(GameObject* go) {
    // Walks from the object to the root and keeps the last switched-off object met, which is the
    // highest one. With both PopUpRate and its parent PopUps off, PopUps is named. When only the
    // object itself is off, the bracketed part is left out.
    GameObject* off = go;
    for (GameObject* g = go; g; g = g->parent())
        if (!g->activeSelf()) off = g;
    return go->Path() + " is inactive" + (off != go ? " (" + off->Path() + " is switched off)" : "");
}

std::string PrefState(const DriverHost& host, const std::string& key) {
    int i;
    std::string s;
    // The int read comes before the text read because each returns false for a value of another
    // type. A key that exists but is neither is reported only as set.
    if (!host.HasPref(key)) return "pref " + key + " is not set";
    if (host.PrefInt(key, i)) return "pref " + key + " is " + std::to_string(i);
    if (host.PrefString(key, s)) return "pref " + key + " is " + Quoted(s);
    return "pref " + key + " is set";
}

}  // namespace

bool ScriptCheck::Parse(const std::vector<ScriptToken>& tokens, size_t begin, size_t end, ScriptCheck& out,
                        std::string& why) {
    out = ScriptCheck();
    out.m_text = ScriptLexer::Join(tokens, begin, end);
    // Each leading `not` flips the flag, so `not not quit` means `quit`. A quoted "not" ends the
    // loop and is then refused as a check name.
    while (begin < end && !tokens[begin].quoted && tokens[begin].text == "not") {
        out.m_negate = !out.m_negate;
        ++begin;
    }
    if (begin >= end) {
        why = "missing check";
        return false;
    }
    const std::string& word = tokens[begin].text;
    size_t argc = end - begin - 1;
    auto arg = [&](size_t i) -> const ScriptToken& { return tokens[begin + 1 + i]; };
    // Must succeed before arg() is used, because arg() does no range check of its own. On a
    // surplus it names the first token too many.
    auto expect = [&](size_t n, const char* usage) {
        if (argc < n) why = "missing argument: " + std::string(usage);
        else if (argc > n) why = "unexpected argument '" + ScriptLexer::Spell(arg(n)) + "': " + usage;
        return argc == n;
    };

    if (tokens[begin].quoted) {
        why = "unknown check '" + ScriptLexer::Spell(tokens[begin]) + "'";
        return false;
    }
    if (word == "scene") {
        out.m_kind = Kind::Scene;
        if (!expect(1, "scene NAME")) return false;
        out.m_arg = arg(0).text;
    } else if (word == "active" || word == "inactive") {
        out.m_kind = word == "active" ? Kind::Active : Kind::Inactive;
        if (!expect(1, word == "active" ? "active TARGET" : "inactive TARGET")) return false;
        if (!TargetSpec::Parse(arg(0).text, out.m_target, why)) return false;
    } else if (word == "text") {
        out.m_kind = Kind::Text;
        if (!expect(2, "text TARGET \"...\"")) return false;
        if (!TargetSpec::Parse(arg(0).text, out.m_target, why)) return false;
        out.m_arg = arg(1).text;
    } else if (word == "field") {
        out.m_kind = Kind::Field;
        if (!expect(3, "field TARGET Component.field VALUE")) return false;
        if (!TargetSpec::Parse(arg(0).text, out.m_target, why)) return false;
        const std::string& ref = arg(1).text;
        // Splits at the first dot: `Image.color` gives class `Image` and field `color`, while
        // `.color` and `Image.` are refused because one side is empty.
        size_t dot = ref.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == ref.size()) {
            why = "expected Component.field, got '" + ref + "'";
            return false;
        }
        out.m_arg = ref.substr(0, dot);
        out.m_field = ref.substr(dot + 1);
        out.m_class = Registry::Get().Find(out.m_arg);
        if (!out.m_class) {
            why = "unknown component class '" + out.m_arg + "'";
            return false;
        }
        // Looked up in the registered class here, so a misspelt field fails at parse time even if
        // the object does not exist yet.
        if (!out.m_class->FindField(out.m_field)) {
            why = out.m_arg + " has no field '" + out.m_field + "'";
            return false;
        }
        if (!ScriptValue::ParseExpected(arg(2), out.m_expected, why)) return false;
        out.m_expectedText = ScriptLexer::Spell(arg(2));
    } else if (word == "pref") {
        out.m_kind = Kind::Pref;
        if (!expect(2, "pref KEY VALUE")) return false;
        out.m_arg = arg(0).text;
        out.m_expectedText = ScriptLexer::Spell(arg(1));
        int i;
        // Quotes choose the type: `"5"` is compared with a stored text and a bare `5` with a
        // stored int. EvaluatePlain picks its read from this type.
        if (arg(1).quoted) {
            out.m_expected = Value(arg(1).text);
        } else if (ScriptValue::ParseInt(arg(1).text, i)) {
            out.m_expected = Value(i);
        } else {
            why = "bad number '" + arg(1).text + "' (texts go in quotes)";
            return false;
        }
    } else if (word == "no-pref") {
        out.m_kind = Kind::NoPref;
        if (!expect(1, "no-pref KEY")) return false;
        out.m_arg = arg(0).text;
    } else if (word == "log" || word == "url") {
        out.m_kind = word == "log" ? Kind::Log : Kind::Url;
        if (!expect(1, word == "log" ? "log \"...\"" : "url \"...\"")) return false;
        out.m_arg = arg(0).text;
    } else if (word == "quit") {
        out.m_kind = Kind::Quit;
        if (!expect(0, "quit")) return false;
    } else if (word == "ad") {
        out.m_kind = Kind::Ad;
        if (!expect(1, "ad interstitial|rewarded|none")) return false;
        out.m_arg = arg(0).text;
        if (arg(0).quoted || (out.m_arg != "interstitial" && out.m_arg != "rewarded" && out.m_arg != "none")) {
            why = "unknown ad '" + ScriptLexer::Spell(arg(0)) + "' (interstitial, rewarded or none)";
            return false;
        }
    } else {
        why = "unknown check '" + word + "'";
        return false;
    }
    return true;
}

ScriptCheck::Result ScriptCheck::Evaluate(const DriverHost& host) const {
    Result r = EvaluatePlain(host);
    // Only the outcome is flipped. The found text still describes the real state, so a failed `not
    // scene X` reports which scene is active.
    if (m_negate && r.outcome != Outcome::Error) r.outcome = r.held() ? Outcome::NotHeld : Outcome::Held;
    return r;
}

ScriptCheck::Result ScriptCheck::EvaluatePlain(const DriverHost& host) const {
    std::string why;
    switch (m_kind) {
        case Kind::Scene: {
            Engine* e = Engine::Current();
            std::string name = e ? e->ActiveSceneName() : "";
            return Make(name == m_arg, "active scene is " + (name.empty() ? "none" : name));
        }
        case Kind::Active: {
            GameObject* go = m_target.Resolve(host, why);
            // An unresolved target counts as not held rather than an error, so `not active TARGET`
            // holds for an object that does not exist.
            if (!go) return Make(false, why);
            bool on = go->activeInHierarchy();
            return Make(on, on ? go->Path() + " is active" : InactiveState(go));
        }
        case Kind::Inactive: {
            GameObject* go = m_target.Resolve(host, why);
            // Unlike `active`, an unresolved target is an error here, so neither `inactive` nor
            // `not inactive` can hold for it.
            if (!go) return Error(why);
            bool on = go->activeInHierarchy();
            return Make(!on, on ? go->Path() + " is active" : InactiveState(go));
        }
        case Kind::Text: {
            GameObject* go = m_target.Resolve(host, why);
            if (!go) return Error(why);
            Component* text = go->GetComponentByClass("Text");
            const FieldInfo* f = text ? text->GetClass().FindField("text") : nullptr;
            if (!f) return Error(go->Path() + " has no Text");
            Value v = f->get(text);
            std::string s = v.type == Value::Type::String ? v.s : v.ToString();
            bool held = s == m_arg;
            return Make(held, "text of " + go->Path() + " is " + Quoted(s) + (held ? "" : ", expected " + Quoted(m_arg)));
        }
        case Kind::Field: {
            GameObject* go = m_target.Resolve(host, why);
            if (!go) return Error(why);
            return EvaluateField(go);
        }
        case Kind::Pref: {
            std::string state = PrefState(host, m_arg);
            // A missing key is an ordinary "not held", so `not pref KEY 5` holds when KEY is
            // absent.
            if (!host.HasPref(m_arg)) return Make(false, state + ", expected " + m_expectedText);
            bool held = false;
            int i;
            std::string s;
            // The typed read returns false for a key stored with the other type, so an int 5 does
            // not hold against an expected text "5". No conversion is tried.
            if (m_expected.type == Value::Type::Int)
                held = host.PrefInt(m_arg, i) && i == m_expected.i;
            else
                held = host.PrefString(m_arg, s) && s == m_expected.s;
            return Make(held, held ? state : state + ", expected " + m_expectedText);
        }
        case Kind::NoPref: return Make(!host.HasPref(m_arg), PrefState(host, m_arg));
        case Kind::Log: {
            bool held = LogSink::Contains(m_arg);
            return Make(held, (held ? "a log line contains " : "no log line contains ") + Quoted(m_arg));
        }
        case Kind::Url: {
            std::string last = host.LastOpenedUrl();
            return Make(last == m_arg, last.empty() ? "no link was opened" : "last opened link is " + Quoted(last));
        }
        case Kind::Quit: {
            bool q = host.QuitRequested();
            return Make(q, q ? "the game has asked to quit" : "the game has not asked to quit");
        }
        case Kind::Ad: {
            std::string on = host.AdOnScreen();
            return Make(on == m_arg, on == "none" ? "no full-screen ad is on screen" : "a " + on + " ad is on screen");
        }
    }
    return Error("unknown check");
}

ScriptCheck::Result ScriptCheck::EvaluateField(GameObject* go) const {
    Component* comp = go->GetComponentByClass(m_arg);
    // With the component present its actual class is searched. Without it, the class found by
    // Parse is used, which is enough for a static field.
    const FieldInfo* f = comp ? comp->GetClass().FindField(m_field) : m_class->FindField(m_field);
    // This test must come before the next one, which dereferences comp. Past this line, a null
    // comp means that f exists and is static.
    if (!comp && !(f && f->isStatic)) return Error(go->Path() + " has no " + m_arg);
    if (!f) return Error(comp->GetClass().name + " on " + go->Path() + " has no field " + m_field);
    // comp may be null here for a static field, whose getter then has to work without an instance.
    Value v = f->get(comp);
    bool held = ScriptValue::Matches(v, m_expected);
    std::string found = "field " + m_arg + "." + m_field + " is " + ScriptValue::Describe(v);
    return Make(held, held ? found : found + ", expected " + m_expectedText);
}

}  // namespace engine
