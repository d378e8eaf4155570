// Sections: content JSON · SceneLoader (the steps themselves: SceneReading.h)
#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Lifecycle.h"
#include "engine/core/SceneReading.h"

namespace engine {

using json = nlohmann::json;
namespace fs = std::filesystem;
using scenes::LoadError;

namespace {

// ---- content JSON -----------------------------------------------------------------------

// Builds the document from the parser's events, knowing at each moment where in
// the document it is. nlohmann's parser itself keeps its nesting on the heap;
// stopping it at the depth cap keeps every later walk over the tree (copies,
// template expansion, building objects) shallow too.
class BoundedJsonBuilder : public nlohmann::json_sax<json> {
public:
    // Keeps references to both arguments, so the document and the text must outlive the builder.
    BoundedJsonBuilder(json& root, const std::string& text) : m_root(root), m_text(text) {}

    bool null() override { return Put(nullptr); }
    bool boolean(bool v) override { return Put(v); }
    bool number_integer(number_integer_t v) override { return Put(v); }
    bool number_unsigned(number_unsigned_t v) override { return Put(v); }
    bool number_float(number_float_t v, const string_t&) override { return Put(v); }
    bool string(string_t& v) override { return Put(std::move(v)); }
    bool binary(binary_t& v) override { return Put(json::binary(std::move(v))); }
    bool start_object(std::size_t) override { return Open(json::object()); }
    bool key(string_t& k) override {
        // The key waits here until its value arrives. It stays set while a nested container is
        // open, which lets Path name that step.
        m_levels.back().key = k;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) override {
        if (e.id == 406)  // a number the lexer read as infinite
            m_error = "line " + std::to_string(LineAt(position)) + ": the number " + token + " is too large";
        else
            m_error = e.what();
        // The levels still describe the failing spot, so the path is taken now. Returning false
        // stops the parser.
        m_where = Path();
        return false;
    }

    // "at objects[0].children: " when the failure lies inside the document.
    std::string Message() const { return (m_where.empty() ? "" : "at " + m_where + ": ") + m_error; }

private:
    struct Level {
        json* value;
        std::string key;  // objects: the key being read
    };

    // Stores a value where the parser is; returns where it went.
    json* Store(json v) {
        // With nothing open, the value is the whole document. For {"a":[7]}, the object becomes
        // the root, the array is stored under "a", and 7 is appended to that array.
        if (m_levels.empty()) return &(m_root = std::move(v));
        json& top = *m_levels.back().value;
        // A repeated key overwrites the earlier value, so the last one wins.
        if (!top.is_array()) return &(top[m_levels.back().key] = std::move(v));
        top.push_back(std::move(v));
        return &top.back();
    }
    bool Put(json v) {
        Store(std::move(v));
        return true;
    }
    bool Open(json container) {
        // Tested before Store, so the refused container never enters the tree and Path names the
        // place it would have taken. Exactly kMaxContentJsonDepth nested containers are accepted.
        if (static_cast<int>(m_levels.size()) >= kMaxContentJsonDepth) {
            m_where = Path();
            m_error = "nested deeper than " + std::to_string(kMaxContentJsonDepth) + " levels";
            return false;
        }
        // A parent never grows while a child is open, so the pointer stays valid.
        m_levels.push_back({Store(std::move(container)), {}});
        return true;
    }
    bool Close() {
        m_levels.pop_back();
        return true;
    }

    // The place being read: `curves[0].keys[3][1]`. A very deep one keeps its
    // first and last steps.
    std::string Path() const {
        std::vector<std::string> steps;
        for (size_t i = 0; i < m_levels.size(); ++i) {
            const json& v = *m_levels[i].value;
            if (v.is_array()) {
                // In [1, 2, x] a bad x gives index 2, the current size. If the third entry is an
                // open object, the size is already 3, and subtracting 1 gives 2 again.
                size_t index = v.size() - (i + 1 < m_levels.size() ? 1 : 0);  // an open child is the last entry
                steps.push_back("[" + std::to_string(index) + "]");
            } else if (!m_levels[i].key.empty() || i + 1 < m_levels.size()) {
                // An object whose first key has not been read yet adds no step. The first step
                // gets no leading dot.
                steps.push_back((steps.empty() ? "" : ".") + m_levels[i].key);
            }
        }
        constexpr size_t kHead = 6, kTail = 3;
        std::string path;
        for (size_t i = 0; i < steps.size(); ++i) {
            if (steps.size() > kHead + kTail && i == kHead) {
                path += "...";
                // The loop's ++i still follows. With 12 steps, 0 to 5 are printed, i becomes 8,
                // and printing resumes at 9.
                i = steps.size() - kTail - 1;
                continue;
            }
            // Drops the dot of a key right after the ellipsis, so "..." is not followed by a
            // fourth dot.
            path += path.ends_with("...") && steps[i][0] == '.' ? steps[i].substr(1) : steps[i];
        }
        return path;
    }
    size_t LineAt(size_t position) const {
        // Clamped because an error at the end of input may report a position past the text, and
        // the count must not run beyond it.
        position = std::min(position, m_text.size());
        return 1 + static_cast<size_t>(std::count(m_text.begin(), m_text.begin() + static_cast<long>(position), '\n'));
    }

    json& m_root;
    const std::string& m_text;
    std::vector<Level> m_levels;
    std::string m_where, m_error;
};

}  // namespace

namespace scenes {

bool ReadJson(const fs::path& file, const std::string& source, json& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    std::ostringstream text;
    // An empty file inserts nothing, and the parser then rejects the empty text with an error.
    text << in.rdbuf();
    return ParseContentJson(text.str(), source, out, error);
}

}  // namespace scenes

std::string UnknownContentKey(const json& object, std::initializer_list<const char*> allowed) {
    // Anything but an object counts as having no unknown key, so callers must check the type
    // themselves.
    if (!object.is_object()) return {};
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char* k : allowed) known = known || it.key() == k;
        if (!known) return it.key();
    }
    return {};
}

bool ParseContentJson(const std::string& text, const std::string& source, json& out, std::string& error) {
    json doc;
    BoundedJsonBuilder builder(doc, text);
    // The last two flags reject text after the document and let comments through.
    if (!json::sax_parse(text, &builder, json::input_format_t::json, true, true)) {
        error = source + ": " + builder.Message();
        return false;
    }
    // Assigned only on success, so a failed parse leaves the caller's `out` as it was.
    out = std::move(doc);
    return true;
}

// ---- SceneLoader ------------------------------------------------------------------------

SceneLoader::SceneLoader(std::string contentRoot) : m_root(std::move(contentRoot)) {}

void SceneLoader::Install(Engine& engine) {
    // Both callbacks capture `this`, so the loader must stay at its address for as long as the
    // engine may call them.
    engine.SetSceneBuilder([this](const std::string& n, Scene& s, std::string& err) { return Build(n, s, err); });
    engine.SetSceneExists([this](const std::string& n) { return Exists(n); });
}

bool SceneLoader::Exists(const std::string& sceneName) const {
    // A scene name is one file stem directly under scenes, so "a/b" is refused before a path is
    // built from it.
    if (sceneName.empty() || sceneName.find('/') != std::string::npos || sceneName.find("..") != std::string::npos)
        return false;
    std::error_code ec;
    return fs::is_regular_file(fs::path(m_root) / "scenes" / (sceneName + ".json"), ec);
}

std::vector<std::string> SceneLoader::SceneNames() const {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a missing folder gives an empty list instead of an exception.
    for (auto& e : fs::directory_iterator(fs::path(m_root) / "scenes", ec))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

bool SceneLoader::Build(const std::string& sceneName, Scene& into, std::string& error) {
    if (!Exists(sceneName)) {
        error = "there is no scene '" + sceneName + "'";
        return false;
    }
    std::string file = "scenes/" + sceneName + ".json";
    json doc;
    if (!scenes::ReadJson(fs::path(m_root) / file, file, doc, error)) return false;
    // The tree is built here and moved into the scene only at the end, so a LoadError or JSON
    // error leaves `into` unchanged.
    std::vector<std::unique_ptr<GameObject>> roots;
    try {
        // contains() is false for a document that is not an object, so the indexing after it is
        // not reached.
        if (!doc.contains("objects") || !doc["objects"].is_array())
            throw LoadError(file + ": expects {\"objects\": [...]}");
        if (std::string key = UnknownContentKey(doc, {"objects"}); !key.empty())
            throw LoadError(file + ": unknown key \"" + key + "\"");
        scenes::TemplateExpander expander(m_root);
        json& objects = doc["objects"];
        // An entry that is not an object makes value() throw, which the json::exception handler
        // below turns into an error message.
        for (auto& node : objects) expander.Expand(node, file + ": object " + node.value("name", std::string("?")));
        scenes::PendingLinks links;
        for (auto& node : objects) roots.push_back(scenes::ReadObject(node, nullptr, "", file, links));
        std::vector<GameObject*> raw;
        for (auto& r : roots) raw.push_back(r.get());
        // Runs after the last root is read, so `raw` covers the whole scene, including objects
        // that come later in the file.
        scenes::ResolveLinks(links, raw);
    } catch (const LoadError& e) {
        error = e.what();
        return false;
    } catch (const json::exception& e) {
        error = file + ": " + e.what();
        return false;
    }
    for (auto& r : roots) into.roots.push_back(std::move(r));
    return true;
}

GameObject* SceneLoader::InstantiateTemplate(const std::string& templateName, GameObject* parent,
                                             std::string& error) {
    Engine* engine = Engine::Current();
    std::string file = "templates/" + templateName + ".json";
    std::unique_ptr<GameObject> root;
    try {
        // A node holding nothing but the template's name goes through the same expansion as a
        // scene object.
        json node = json::object();
        node["template"] = templateName;
        scenes::TemplateExpander expander(m_root);
        expander.Expand(node, file);
        scenes::PendingLinks links;
        root = scenes::ReadObject(node, parent, parent ? parent->Path() : "", file, links);
        // The new tree comes first, then the engine's current roots, so links are resolved against
        // objects outside the template too.
        std::vector<GameObject*> roots{root.get()};
        if (engine) engine->ForEachRoot([&](GameObject* g) { roots.push_back(g); });
        scenes::ResolveLinks(links, roots);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    // Kept because `root` is empty once ownership moves to the parent or scene.
    GameObject* raw = root.get();
    if (parent) {
        parent->AdoptChild(std::move(root));
    } else if (engine && engine->activeScene()) {
        raw->SetSceneRecursive(engine->activeScene());
        engine->activeScene()->roots.push_back(std::move(root));
    } else {
        // `root` still owns the tree here, so returning destroys it.
        error = "no scene to put the template in";
        return nullptr;
    }
    // Waking comes after attaching. Under a parent outside the frame loop, the tree is left
    // unwoken here.
    if (!parent || parent->inFrameLoop()) Lifecycle::WakeTree(*raw);
    return raw;
}

}  // namespace engine
