/*
 * Turns content paths into parsed clips and controllers, kept in two maps keyed by the path as
 * given. A load looks in its map, then reads and parses the file, and stores the result only after
 * the last check has passed. LoadController also calls LoadClip for its states, so controllers
 * naming the same clip path share one clip until the cache is cleared.
 */
#include "engine/anim/AnimationLibrary.h"

#include <fstream>
#include <map>
#include <sstream>

namespace engine {
namespace {

struct LibraryState {
    std::string root = std::string(SMOOTHIE_SOURCE_DIR) + "/content";
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips;
    std::map<std::string, std::shared_ptr<const AnimatorController>> controllers;
};

// Built on first call, so a load during static initialisation finds it ready.
LibraryState& State() {
    static LibraryState s;
    return s;
}

bool ReadFile(const std::string& path, std::string& text, std::string& error) {
    if (path.empty()) {
        error = "no file named (empty content path)";
        return false;
    }
    // A path starting with '/' bypasses the content root.
    std::string full = path[0] == '/' ? path : State().root + "/" + path;
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        error = path + ": cannot read " + full;
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

}  // namespace

void AnimationLibrary::SetContentRoot(const std::string& folder) {
    State().root = folder;
    // The keys don't include the root, so old entries would answer for files of the new folder.
    Clear();
}

const std::string& AnimationLibrary::ContentRoot() { return State().root; }

void AnimationLibrary::Clear() {
    State().clips.clear();
    State().controllers.clear();
}

std::shared_ptr<const AnimationClip> AnimationLibrary::LoadClip(const std::string& path, std::string& error) {
    auto& cache = State().clips;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::string text;
    if (!ReadFile(path, text, error)) return nullptr;
    auto clip = std::make_shared<AnimationClip>();
    if (!AnimationClip::Parse(text, path, *clip, error)) return nullptr;
    cache[path] = clip;
    return clip;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::LoadController(const std::string& path, std::string& error) {
    auto& cache = State().controllers;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::string text;
    if (!ReadFile(path, text, error)) return nullptr;
    auto ctrl = std::make_shared<AnimatorController>();
    if (!AnimatorController::Parse(text, path, *ctrl, error)) return nullptr;
    for (auto& layer : ctrl->layers)
        for (auto& state : layer.states) {
            if (state.clipPath.empty()) continue;
            std::string why;
            // Clips are attached while the controller is still mutable and uncached. Those already
            // loaded stay cached even if a later one fails the controller.
            state.clip = LoadClip(state.clipPath, why);
            if (!state.clip) {
                error = path + ": state \"" + state.name + "\": clip " + state.clipPath + " couldn't be loaded: " + why;
                return nullptr;
            }
        }
    if (!ctrl->CheckExitWaits(error)) return nullptr;
    cache[path] = ctrl;
    return ctrl;
}

}  // namespace engine
