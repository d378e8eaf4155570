// Every scene in content/scenes/ loads; broken scene files fail with the file and path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Runs scene JSON through SceneLoader in three ways: the real content folder, small scenes broken
// on purpose, and one good scene built from a template. The first two call Build on a bare Scene
// and look at its roots and error text. The last installs the loader in an Engine and loads by
// name, as a running game would. The broken and template cases write their files to a temporary
// folder first, because the loader reads them from disk. This test asserts that the list of names
// is not empty, since the loop would otherwise pass without loading anything.
TEST(SceneFiles, EverySceneInContentLoads) {
    LogSink::SetQuiet(true);
    Engine e;
    SceneLoader loader(std::string(SMOOTHIE_SOURCE_DIR) + "/content");
    auto names = loader.SceneNames();
    ASSERT_FALSE(names.empty());
    for (const auto& n : names) {
        Scene s(n);
        std::string err;
        EXPECT_TRUE(loader.Build(n, s, err)) << err;
        EXPECT_FALSE(s.roots.empty()) << n;
    }
}

// Gives each test a small content folder with one template, Panel, whose tree is Panel/Body/Title.
// Tests add the scene files they need through Write.
class BrokenScenes : public ::testing::Test {
protected:
    fs::path root;
    void SetUp() override {
        LogSink::SetQuiet(true);
        // The process id keeps test processes running side by side out of each other's folders.
        root = fs::temp_directory_path() / ("scenes_" + std::to_string(::getpid()));
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "templates");
        Write("templates/Panel.json", R"({"name": "Panel", "rect": {"anchor": "stretch"},
            "children": [{"name": "Body", "children": [{"name": "Title"}]}]})");
    }
    void TearDown() override { fs::remove_all(root); }
    // The stream closes at the end of the statement, so a loader created afterwards reads the
    // complete file. Writing the same name again replaces the old text.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
    // Overwrites Bad.json and builds it with a new Engine, loader and Scene, so no row depends on
    // the one before. Besides returning the message, it checks that a failed build leaves no roots
    // behind, even when the fault lies deep in the tree.
    std::string LoadError(const std::string& sceneJson) {
        Write("scenes/Bad.json", sceneJson);
        Engine e;
        SceneLoader loader(root.string());
        Scene s("Bad");
        std::string err;
        EXPECT_FALSE(loader.Build("Bad", s, err));
        EXPECT_TRUE(s.roots.empty());
        return err;
    }
};

TEST_F(BrokenScenes, ErrorsNameTheFileAndThePath) {
    struct Case {
        const char* scene;
        const char* mustContain;
    } cases[] = {
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "NoSuchClass"}]}]}]})",
         "object A/B: component NoSuchClass: unknown component class"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Transform", "nope": 1}]}]})",
         "object A: component Transform: field nope"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Transform", "localScale": "big"}]}]})",
         "field localScale"},
        {R"({"objects": [{"template": "Missing", "name": "X"}]})", "template 'Missing'"},
        {R"({"objects": [{"template": "Panel", "name": "X", "set": {"Body/Nope": {"active": false}}}]})",
         "has no object 'Body/Nope'"},
        {R"({"objects": [{"name": "A", "rect": {"anchor": "middle-ish"}}]})", "unknown anchor preset"},
        {R"({"objects": [{"name": "Cam", "components": [{"type": "SplashScene", "progressBar": "Canvas/Nope"}]}]})",
         "object Cam: component SplashScene: field progressBar: no object at path 'Canvas/Nope'"},
        {R"({"objects": [{"name": "B", "components": [{"type": "Button",
             "onClick": [{"target": "B", "method": "NoSuchOperation"}]}]}]})",
         "has operation 'NoSuchOperation'"},
        {R"({"objects": [ {"name": "A" ]})", "scenes/Bad.json"},
        {R"({"things": []})", "expects {\"objects\""},
        // Misspelt keys: each names the object and the key.
        {R"({"objects": [{"name": "A", "chidren": [{"name": "B"}]}]})", "object A: unknown key \"chidren\""},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "rect": {"anchr": "stretch"}}]}]})",
         "object A/B: rect: unknown key \"anchr\""},
        {R"({"objects": [{"name": "A", "rect": {"pos": [0, 0], "szie": [10, 10]}}]})", "object A: rect: unknown key \"szie\""},
        {R"({"objects": [{"name": "A", "transform": {"postion": [1, 2]}}]})", "object A: transform: unknown key \"postion\""},
        {R"({"objects": [{"name": "B", "components": [{"type": "Button",
             "onClick": [{"target": "B", "methd": "Start"}]}]}]})",
         "object B: component Button: event onClick: call: unknown key \"methd\""},
        {R"({"objects": [], "objcts": []})", "unknown key \"objcts\""},
        {R"({"objects": [{"template": "Panel", "name": "X", "set": {"Body": {"chidren": []}}}]})",
         "unknown key 'chidren'"},
    };
    for (const auto& c : cases) {
        std::string err = LoadError(c.scene);
        // Checked for every row, so an error about a template or a field must still name the scene
        // file it came from.
        EXPECT_NE(err.find("scenes/Bad.json"), std::string::npos) << err;
        EXPECT_NE(err.find(c.mustContain), std::string::npos) << "error was: " << err;
    }
}

TEST_F(BrokenScenes, TemplatesExpandWithPatchesAndUnknownScenesAreRefused) {
    // The patch addresses the object by its template name, Body/Title, and renames it, so the
    // lookups below use Body/Header.
    Write("scenes/Good.json", R"({"objects": [{"template": "Panel", "name": "PopUpRate", "active": false,
        "set": {"Body/Title": {"name": "Header", "rect": {"pos": [0, 10]}}},
        "children": [{"name": "Extra"}]}]})");
    Engine e;
    SceneLoader loader(root.string());
    // Connects the loader to the engine, which the LoadSceneNow calls below depend on.
    loader.Install(e);
    ASSERT_TRUE(e.LoadSceneNow("Good"));
    GameObject* panel = e.FindRootByName("PopUpRate");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    ASSERT_NE(panel->FindChild("Body/Header"), nullptr);
    EXPECT_NE(panel->FindChild("Extra"), nullptr);
    // The template gives Title no rect of its own. The dynamic_cast yields null if it was built
    // with a plain Transform.
    auto* header = dynamic_cast<RectTransform*>(panel->FindChild("Body/Header")->transform());
    ASSERT_NE(header, nullptr) << "children of a rect object are rect objects";
    EXPECT_EQ(header->anchoredPosition, (Vec2{0, 10}));
    // Joined to the scenes folder as a plain path, this name would lead to the Good.json just
    // written, so the refusal is about the form of the name and not a missing file.
    EXPECT_FALSE(loader.Exists("../scenes/Good"));
    EXPECT_FALSE(e.LoadSceneNow("Nowhere"));
    // A refused load leaves the running scene in place.
    EXPECT_EQ(e.ActiveSceneName(), "Good");
}

}  // namespace
