// The scene reader: each input is a scene file, built by SceneLoader::Build
// from a scratch content root that holds the real templates (so instances of
// PopUp, RoundButton and the rest expand as in the game). The input is also
// the template "FuzzInput", so a scene can instance itself, as a template
// that includes itself would. The built objects stay dormant (no Awake,
// nothing drawn) and are dropped after each input.
//
// A refused scene keeps nothing and says why.
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static const std::filesystem::path& root = fuzz::ScratchContent({"templates"});
    static engine::Engine engine;  // the loader builds into an engine's world, as the game does
    static engine::SceneLoader loader(root.string());
    const std::string text = fuzz::Text(data, size);
    fuzz::WriteInput(root, "scenes/FuzzInput.json", text);
    fuzz::WriteInput(root, "templates/FuzzInput.json", text);
    engine::Scene scene("FuzzInput");
    std::string error;
    const bool built = loader.Build("FuzzInput", scene, error);
    fuzz::Verdict("scene", built, error);
    if (!built && !scene.roots.empty()) fuzz::Violated("a refused scene kept objects: " + error);
    if (!built && error.empty()) fuzz::Violated("a refused scene without a reason");
    return 0;
}
