// Scene files and templates.
//
// A scene is content/scenes/<Name>.json: {"objects": [ node, ... ]}. A node:
//   {"name": "Play", "active": true,
//    "rect": {"anchor": "bottom", "pos": [0, 220], "size": [260, 260], "pivot": [0.5, 0.5]},
//    "transform": {"position": [0, 1.5, 0], "scale": [1, 1], "rotation": 0},
//    "components": [ {"type": "Image", "sprite": "art/ui/btn_play.svg"},
//                    {"type": "Button", "onClick": [{"target": "MainCamera", "method": "btnPlayClick"}]} ],
//    "children": [ node, ... ]}
// A node with "rect" (or under one that has it, or carrying a Canvas) gets a
// RectTransform. "anchor" presets: center, top, bottom, left, right, top-left,
// top-right, bottom-left, bottom-right, stretch, stretch-top, stretch-bottom,
// stretch-left, stretch-right; or give "anchorMin"/"anchorMax". "stretch" with
// "inset": [left, bottom, right, top] fills the parent less the insets.
//
// Field values follow the field's type: numbers, booleans, texts, [x, y(, z)],
// colours "#RRGGBB(AA)" or [r, g, b, a], lists as arrays. Reference fields take
// an object path: "Canvas/PopUps/PopUpRate" from a root of this scene,
// "./Child/Grandchild" from the component's own object, "../Sibling" from its
// parent. Event lists ("onClick") take {"target", "method", "component"?} and
// an argument as "arg" (a number, flag or text) or "argObject" (an object path).
//
// Templates: content/templates/<Name>.json holds one node. A scene node
// {"template": "PopUp", "name": "PopUpRate", "set": {"AnimationHolder/Body/Title":
// {"components": {"Text": {"text": "Rate us"}}}}, ...} copies it; every other
// key of the instance node patches the copy's root. A patch may set name,
// active, rect, transform, merge "components" given as {"Class": {fields}}
// (adding the component if the copy has none), append "children", or
// "remove": true. Templates may contain templates.
//
// Everything is resolved at load: an unknown or misspelt key, an unknown
// component class, field, target or operation, or a path that names nothing, fails the load with a message
// naming the file, the object path and what is missing. A number that does not
// fit its field (1e39 for a float, 3e9 for an int) fails the same way.
//
// A load runs three steps (SceneReading.h): template expansion, the strict
// reader, then the resolution of the paths.
#pragma once
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

// ---- content JSON ------------------------------------------------------------------------
//
// Every reader of content JSON (scenes, templates, animation clips and
// controllers) parses through ParseContentJson: comments are allowed; nesting
// deeper than kMaxContentJsonDepth arrays and objects, and a number beyond a
// double's range (1e400), are refused while the text is read, so nothing deep
// is ever built and no exception leaves. On failure `error` is
// "<source>: at <path>: <what>", the path as `objects[0].components[1].timeout`.
inline constexpr int kMaxContentJsonDepth = 64;
bool ParseContentJson(const std::string& text, const std::string& source, nlohmann::json& out, std::string& error);
// The first key of a JSON object that is not among `allowed` (a misspelt one,
// "chidren" for "children"), or empty when every key is known. The content
// readers turn it into an error naming the file, the item and the key.
std::string UnknownContentKey(const nlohmann::json& object, std::initializer_list<const char*> allowed);

class SceneLoader {
public:
    explicit SceneLoader(std::string contentRoot);

    // Connects this loader to the engine as its scene builder.
    void Install(Engine& engine);

    bool Exists(const std::string& sceneName) const;
    std::vector<std::string> SceneNames() const;
    // Builds the scene's roots, dormant, into `into`. Nothing is kept on failure.
    bool Build(const std::string& sceneName, Scene& into, std::string& error);
    // Builds a template's tree under parent (or as a root of the active scene) and wakes it.
    GameObject* InstantiateTemplate(const std::string& templateName, GameObject* parent, std::string& error);

    const std::string& contentRoot() const { return m_root; }

private:
    std::string m_root;
};

}  // namespace engine
