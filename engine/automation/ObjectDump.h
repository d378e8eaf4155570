// The `dump` command's JSON: an object tree with names, active flags, screen
// rects and the text of every registered field.
//
//   {"name": "PopUpRate", "path": "Canvas/PopUps/PopUpRate",
//    "activeSelf": true, "activeInHierarchy": false,
//    "screenRect": [x, y, w, h],                       (when the object has one)
//    "components": [{"class": "Image", "fields": {"color": "1,1,1,1", ...}}, ...],
//    "children": [...]}
// Field texts follow ScriptValue::Describe, except that a text field is its
// plain text; references are the paths of the objects they point to.
#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/automation/DriverHost.h"

namespace engine {

class ObjectDump {
public:
    static nlohmann::ordered_json Tree(GameObject* go, const DriverHost& host);
    // Every loaded scene: {"activeScene": name, "scenes": [{"name", "roots": [...]}, ...]}.
    static nlohmann::ordered_json LoadedScenes(const DriverHost& host);
};

}  // namespace engine
