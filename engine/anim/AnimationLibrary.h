// The cache of clip and controller files, by content path.
//
// Content paths are relative to the content root ("anim/curtain.controller.json"
// under content/). A file is read and parsed on first use and shared from
// then on; loading a controller loads its clips, and a controller whose clip
// is missing or broken fails as a whole. Failures are not cached, so a fixed
// file loads on the next try. Not thread-safe: main thread only.
#pragma once
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

class AnimationLibrary {
public:
    // The folder content paths are relative to (default: the source tree's
    // content/). Changing it empties the cache; animators already bound keep
    // what they hold.
    static void SetContentRoot(const std::string& folder);
    static const std::string& ContentRoot();

    // nullptr with a message naming the file and what is wrong in it.
    static std::shared_ptr<const AnimationClip> LoadClip(const std::string& path, std::string& error);
    static std::shared_ptr<const AnimatorController> LoadController(const std::string& path, std::string& error);

    // Drops every cached file (tests, content reloads).
    static void Clear();
};

}  // namespace engine
