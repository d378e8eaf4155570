/*
 * Turns target text into a start form plus a list of steps, then follows those steps through the
 * live objects. Parse cuts the text at '/' into segments and each segment at ':' into a head and
 * field references, and stores the class lookups in the steps. Resolve picks where to begin and
 * hands over to Walk, which calls itself with the next step index; a null result sends its caller
 * on to the next object of the same name. The latest reason for a dead end travels back in
 * `detail`.
 */
#include "engine/automation/TargetSpec.h"

#include "engine/automation/ScriptValue.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

namespace engine {
namespace {

// Splits at `sep` outside quotes and parentheses.
std::vector<std::string> SplitOutside(const std::string& s, char sep) {
    // Begins with one empty part, so even an empty text yields parts[0]. Two separators in a row
    // give an empty part, which ParseHead rejects when it is a path segment.
    std::vector<std::string> parts(1);
    int depth = 0;
    bool inQuote = false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (inQuote) {
            if (c == '\\' && i + 1 < s.size()) parts.back() += s[i++];
            else if (c == '"') inQuote = false;
        } else if (c == '"') {
            inQuote = true;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == sep && depth == 0) {
            // "@Open(a/b)/Icon" splits at '/' into "@Open(a/b)" and "Icon": the first slash is at
            // depth 1. `continue` keeps the separator out of both parts.
            parts.emplace_back();
            continue;
        }
        parts.back() += c;
    }
    return parts;
}

// Root numbers run on from the active scene into the persistent roots: with three scene roots, [3]
// is the first persistent one. Empty when no engine exists.
std::vector<GameObject*> Roots() {
    std::vector<GameObject*> roots;
    if (Engine* e = Engine::Current()) e->ForEachRoot([&](GameObject* r) { roots.push_back(r); });
    return roots;
}

}  // namespace

// Reads the part of a segment before any ':'. '@' and '#' set the start and add no step; after the
// first segment they are ordinary first characters of a child name.
bool TargetSpec::ParseHead(const std::string& head, bool first, TargetSpec& out, std::string& why) {
    if (head.empty()) {
        why = "empty path segment";
        return false;
    }
    if (first && head[0] == '@') {
        size_t open = head.find('(');
        out.m_start = Start::Button;
        // For "@Open(3)" `open` is 5, so the name is the 4 characters from position 1 and the
        // argument is the 8 - 5 - 2 = 1 character from position 6.
        out.m_name = head.substr(1, open == std::string::npos ? std::string::npos : open - 1);
        if (out.m_name.empty()) {
            why = "'@' needs an operation name";
            return false;
        }
        if (open != std::string::npos) {
            if (head.back() != ')') {
                why = "missing ')'";
                return false;
            }
            std::string arg = head.substr(open + 1, head.size() - open - 2);
            // "@Open()" means the same as "@Open": no argument is passed to the button search.
            out.m_hasArg = !arg.empty();
            if (out.m_hasArg) out.m_arg = ScriptValue::ParseArgument(arg);
        }
        return true;
    }
    if (first && head[0] == '#') {
        out.m_start = Start::Named;
        out.m_name = head.substr(1);
        if (out.m_name.empty()) {
            why = "'#' needs an object name";
            return false;
        }
        return true;
    }
    Step s;
    if (head.front() == '[') {
        // The last character is tested first, so a lone "[" fails before size() - 2 could wrap.
        // Refusing negative numbers here lets the root and list lookups check the upper bound
        // alone.
        if (head.back() != ']' || !ScriptValue::ParseInt(head.substr(1, head.size() - 2), s.index) || s.index < 0) {
            why = "bad child index '" + head + "'";
            return false;
        }
        s.kind = Step::Kind::Index;
    } else {
        s.name = head;
    }
    out.m_steps.push_back(std::move(s));
    return true;
}

bool TargetSpec::Parse(const std::string& text, TargetSpec& out, std::string& why) {
    // Clears steps left from an earlier parse. After a false return `out` may be partly filled.
    out = TargetSpec();
    out.m_text = text;
    if (text.empty()) {
        why = "missing target";
        return false;
    }
    std::vector<std::string> segments = SplitOutside(text, '/');
    for (size_t si = 0; si < segments.size(); ++si) {
        std::vector<std::string> parts = SplitOutside(segments[si], ':');
        if (!ParseHead(parts[0], si == 0, out, why)) return false;
        for (size_t pi = 1; pi < parts.size(); ++pi) {
            const std::string& ref = parts[pi];
            size_t dot = ref.find('.');
            // The first dot divides class from field, and neither side may be empty.
            if (dot == std::string::npos || dot == 0 || dot + 1 == ref.size()) {
                why = "expected Component.field after ':' in '" + text + "'";
                return false;
            }
            Step s;
            s.kind = Step::Kind::Field;
            s.name = ref.substr(0, dot);
            s.field = ref.substr(dot + 1);
            s.cls = Registry::Get().Find(s.name);
            if (!s.cls) {
                why = "unknown component class '" + s.name + "'";
                return false;
            }
            if (!s.cls->FindField(s.field)) {
                why = s.name + " has no field '" + s.field + "'";
                return false;
            }
            out.m_steps.push_back(std::move(s));
        }
    }
    return true;
}

GameObject* TargetSpec::Resolve(const DriverHost& host, std::string& why) const {
    std::string detail;
    GameObject* found = nullptr;
    switch (m_start) {
        case Start::Roots: found = Walk(nullptr, 0, detail); break;
        case Start::Named:
            for (GameObject* r : Roots())
                if ((found = FindNamed(r, detail))) break;
            break;
        case Start::Button:
            if (GameObject* button = host.FindButtonFor(m_name, m_hasArg ? &m_arg : nullptr))
                found = Walk(button, 0, detail);
            else
                detail = "no active button calls " + m_name + (m_hasArg ? "(" + m_arg.ToString() + ")" : "");
            break;
    }
    if (!found) why = "no object for " + m_text + (detail.empty() ? "" : " (" + detail + ")");
    return found;
}

// Tests an object before its children. A matching name whose remaining steps fail does not end the
// search: "#Row/Icon" passes over a first Row without an Icon and finds the one under a later Row.
GameObject* TargetSpec::FindNamed(GameObject* g, std::string& detail) const {
    if (g->name() == m_name)
        if (GameObject* r = Walk(g, 0, detail)) return r;
    for (size_t i = 0; i < g->children().size(); ++i)
        if (GameObject* r = FindNamed(g->children()[i].get(), detail)) return r;
    return nullptr;
}

// `k` is the step to take next from `at`. A null `at` stands for the level above the roots and
// occurs only at step 0 of a plain path.
GameObject* TargetSpec::Walk(GameObject* at, size_t k, std::string& detail) const {
    if (k == m_steps.size()) return at;
    const Step& s = m_steps[k];
    switch (s.kind) {
        case Step::Kind::Child: {
            if (!at) {
                for (GameObject* r : Roots())
                    if (r->name() == s.name)
                        if (GameObject* found = Walk(r, k + 1, detail)) return found;
                return nullptr;
            }
            for (size_t i = 0; i < at->children().size(); ++i) {
                GameObject* c = at->children()[i].get();
                if (c->name() == s.name)
                    if (GameObject* found = Walk(c, k + 1, detail)) return found;
            }
            return nullptr;
        }
        case Step::Kind::Index: {
            GameObject* c = nullptr;
            if (at) {
                c = at->GetChild(s.index);
            } else {
                std::vector<GameObject*> roots = Roots();
                if (s.index < static_cast<int>(roots.size())) c = roots[s.index];
            }
            if (!c) {
                detail = (at ? at->Path() : std::string("the loaded scenes")) + " has no child [" +
                         std::to_string(s.index) + "]";
                return nullptr;
            }
            return Walk(c, k + 1, detail);
        }
        case Step::Kind::Field: {
            // `at` is not null here, because a plain path begins with a Child or Index step.
            // FollowField may advance `k` over a list index, so k + 1 skips both steps.
            GameObject* next = FollowField(at, k, detail);
            return next ? Walk(next, k + 1, detail) : nullptr;
        }
    }
    return nullptr;
}

// The object a reference field on `at` points to. A list field takes the index
// step after it, so `k` moves past that step too.
GameObject* TargetSpec::FollowField(GameObject* at, size_t& k, std::string& detail) const {
    const Step& s = m_steps[k];
    std::string label = s.name + "." + s.field;
    Component* comp = at->GetComponentByClass(s.name);
    // Without a component the class found by Parse is used, since a static field can be read with
    // no instance.
    const FieldInfo* f = comp ? comp->GetClass().FindField(s.field) : s.cls->FindField(s.field);
    if (!comp && !(f && f->isStatic)) {
        detail = at->Path() + " has no " + s.name;
        return nullptr;
    }
    if (!f) {
        detail = comp->GetClass().name + " has no field " + s.field;
        return nullptr;
    }
    Value v = f->get(comp);
    if (v.type == Value::Type::List) {
        if (k + 1 >= m_steps.size() || m_steps[k + 1].kind != Step::Kind::Index) {
            detail = label + " is a list: name an entry with /[i]";
            return nullptr;
        }
        int i = m_steps[++k].index;
        if (i >= static_cast<int>(v.list.size())) {
            detail = label + " has no entry [" + std::to_string(i) + "] (it has " + std::to_string(v.list.size()) + ")";
            return nullptr;
        }
        label += "[" + std::to_string(i) + "]";
        // The entry is copied out first, because assigning to `v` replaces the list that holds it.
        Value item = v.list[i];
        v = std::move(item);
    }
    if (v.type != Value::Type::Object) {
        detail = label + " is not an object reference";
        return nullptr;
    }
    GameObject* go = v.o ? static_cast<GameObject*>(ResolveObjectAs(v.o, nullptr, true)) : nullptr;
    if (!go) detail = label + " on " + at->Path() + " is null";
    return go;
}

}  // namespace engine
