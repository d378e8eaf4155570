#include "game/shell/SmoothieIdentity.h"

#include <filesystem>

#include "engine/platform/Application.h"

namespace {

// Installed, the content lies where the install put it, SMOOTHIE_INSTALLED_CONTENT
// from the executable's folder; a build tree has none there, and plays the
// source tree's.
std::string ContentFolder() {
    namespace fs = std::filesystem;
    const fs::path installed = fs::path(engine::Application::ExecutableFolder()) / SMOOTHIE_INSTALLED_CONTENT;
    std::error_code ec;
    if (!engine::Application::ExecutableFolder().empty() && fs::is_directory(installed / "scenes", ec))
        return installed.lexically_normal().string();
    return std::string(SMOOTHIE_SOURCE_DIR) + "/content";
}

}  // namespace

engine::GameIdentity SmoothieIdentity() {
    engine::GameIdentity game;
    game.name = SMOOTHIE_NAME;
    game.version = SMOOTHIE_VERSION;
    game.identifier = SMOOTHIE_APP_ID;
    game.bootScene = "Intro";
    game.content = ContentFolder();
    game.dataFolder = "smoothie";
    return game;
}
