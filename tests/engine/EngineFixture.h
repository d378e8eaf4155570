// A bare engine with scenes built by code, for the core tests.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace enginetest {

// Records lifecycle calls as "Object.Call" lines.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

struct CodeScenes {
    engine::Engine engine;
    std::map<std::string, std::function<void(engine::Scene&)>> scenes;

    CodeScenes() {
        engine::LogSink::SetQuiet(true);
        engine.SetSceneBuilder([this](const std::string& n, engine::Scene& s, std::string& err) {
            auto it = scenes.find(n);
            if (it == scenes.end()) {
                err = "unknown";
                return false;
            }
            it->second(s);
            return true;
        });
        engine.SetSceneExists([this](const std::string& n) { return scenes.count(n) > 0; });
    }
    void Frames(int n, float dt = 1 / 60.f) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    // Steps until the game has run `seconds` of frame time.
    void Seconds(float seconds, float dt = 1 / 60.f) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }
};

}  // namespace enginetest
