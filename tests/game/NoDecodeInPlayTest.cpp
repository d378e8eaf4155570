// The whole game, played as bench/kitchen_game.script plays it (boot, home,
// the kitchen, the cup, home again), headless at 540 x 960 with every frame
// drawn as a window draws it. Once a scene's load is over (its load frame, the
// first frame it is active in, and its first drawing), no frame may rasterise
// a picture, decode a sound or rasterise a text's glyphs: all of that belongs
// to the load. (Composing a changed string from cached glyphs is cheap, and
// what counters and messages do in play.) A failure lists each one with its
// scene and frame, which says what to warm.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "GameWorld.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "game/shell/SmoothieIdentity.h"

using namespace engine;

namespace {

// What a frame decoded or rasterised, as "picture PATH WxH", "sound PATH"
// and "text OBJECT/PATH: N glyphs" lines.
std::vector<std::string>* g_work = nullptr;

void OnRaster(const std::string& path, int w, int h) {
    if (g_work) g_work->push_back("picture " + path + " " + std::to_string(w) + "x" + std::to_string(h));
}
void OnDecode(const std::string& path) {
    if (g_work) g_work->push_back("sound " + path);
}

// Something a frame of a scene's play did: "picture PATH WxH", "sound PATH"
// or "text OBJECT/PATH: N glyphs", in the scene's visit (the boot scene's is
// 1) and its frame within that visit.
struct Done {
    std::string scene;
    int visit, frame;
    std::string what;
};

// A headless runtime that draws every frame it steps, after the frame, as
// bench/PlayRuntime does: a load frame's drawing is the new scene's first.
class DrawnRuntime : public Runtime {
public:
    void StepFrame() override {
        if (QuitRequested()) return;
        Runtime::StepFrame();
        renderer()->Render();
        if (onFrame) onFrame();
    }
    std::function<void()> onFrame;
};

// Sorts each frame's work into a scene visit: frames 0 (the load frame, drawn
// with the new scene) and 1 (the first frame the scene runs) are its load,
// the rest is play. The boot scene's frame 0 is the runtime's start.
class PlayWatch {
public:
    explicit PlayWatch(DrawnRuntime& rt)
        : m_rt(rt), m_scene(SceneManager::ActiveSceneName()), m_visits("1 " + m_scene) {
        CountTexts();
        g_work = &m_frameWork;
        TextureCache::onRaster = &OnRaster;
        AudioSystem::onDecode = &OnDecode;
        rt.onFrame = [this] { EndFrame(); };
    }
    ~PlayWatch() {
        m_rt.onFrame = nullptr;
        TextureCache::onRaster = nullptr;
        AudioSystem::onDecode = nullptr;
        g_work = nullptr;
    }

    // Everything done in play, in order.
    const std::vector<Done>& inPlay() const { return m_inPlay; }
    // "1 Intro, 2 ...": the scenes in the order visited.
    const std::string& visits() const { return m_visits; }

private:
    void EndFrame() {
        std::string scene = SceneManager::ActiveSceneName();
        if (scene != m_scene) {
            m_scene = scene;
            ++m_visit;
            m_frame = 0;
            m_visits += ", " + std::to_string(m_visit) + " " + scene;
        } else {
            ++m_frame;
        }
        CountTexts();
        if (m_frame >= 2)
            for (const std::string& what : m_frameWork) m_inPlay.push_back({m_scene, m_visit, m_frame, what});
        m_frameWork.clear();
    }

    // Glyphs rasterised for each text since the last count, over the texts
    // alive now (inactive ones too).
    void CountTexts() {
        std::vector<Text*> texts;
        m_rt.engine().ForEachRoot([&](GameObject* root) { root->GetComponentsInChildren<Text>(texts, true); });
        std::unordered_map<uint64_t, int> seen;
        for (Text* t : texts) {
            uint64_t key = (static_cast<uint64_t>(t->Id().slot) << 32) | t->Id().generation;
            auto it = m_textRasters.find(key);
            int glyphs = t->rasterCount() - (it == m_textRasters.end() ? 0 : it->second);
            if (glyphs > 0)
                m_frameWork.push_back("text " + t->gameObject()->Path() + ": " + std::to_string(glyphs) + " glyphs");
            seen[key] = t->rasterCount();
        }
        m_textRasters = std::move(seen);
    }

    DrawnRuntime& m_rt;
    std::string m_scene;
    std::string m_visits;
    int m_visit = 1, m_frame = 0;
    std::vector<std::string> m_frameWork;
    std::vector<Done> m_inPlay;
    std::unordered_map<uint64_t, int> m_textRasters;  // object id → rasterCount last seen
};

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One line per thing done in a visit's play, in the order first done, with
// the frames it was done in.
std::string Summary(const std::vector<Done>& inPlay) {
    std::vector<std::string> order;
    std::map<std::string, std::vector<int>> frames;
    for (const Done& d : inPlay) {
        std::string key = d.scene + " (visit " + std::to_string(d.visit) + "): " + d.what;
        if (frames[key].empty()) order.push_back(key);
        frames[key].push_back(d.frame);
    }
    std::string out;
    for (const std::string& key : order) {
        const std::vector<int>& f = frames[key];
        out += "  " + key + "; frame";
        if (f.size() > 1) out += "s";
        for (size_t i = 0; i < f.size() && i < 8; ++i) out += (i ? ", " : " ") + std::to_string(f[i]);
        if (f.size() > 8) out += ", ... (" + std::to_string(f.size()) + " times)";
        out += "\n";
    }
    return out;
}

TEST(NoDecodeInPlay, TheWholeGameDrawnAt540x960DecodesNothingAfterEachSceneLoad) {
    const std::string script = ReadFile(std::filesystem::path(SMOOTHIE_SOURCE_DIR) / "bench/kitchen_game.script");
    ASSERT_FALSE(script.empty());
    gametest::ResetGameStatics();
    const auto dataDir = gametest::FreshDataDir("no_decode_in_play");
    DrawnRuntime rt;
    RuntimeOptions o;
    o.game = SmoothieIdentity();
    o.headless = true;
    o.quiet = true;
    o.dataDir = dataDir.string();
    o.width = 540;
    o.height = 960;
    std::string error;
    const int decodesBefore = AudioSystem::DecodeCount();
    ASSERT_TRUE(rt.Start(o, error)) << error;
    const int bootDecodes = AudioSystem::DecodeCount() - decodesBefore;

    std::ostringstream report;
    bool played = false;
    std::vector<Done> inPlay;
    std::string visits;
    {
        PlayWatch watch(rt);
        ScriptDriver driver;
        ASSERT_TRUE(driver.Parse(script, error)) << error;
        played = driver.Run(rt, report) == 0;
        inPlay = watch.inPlay();
        visits = watch.visits();
    }
    rt.Shutdown();
    std::filesystem::remove_all(dataDir);

    EXPECT_TRUE(played) << report.str();
    EXPECT_GT(bootDecodes, 0) << "the boot scene's sounds decode with its load";
    EXPECT_TRUE(inPlay.empty()) << inPlay.size() << " pictures, sounds and texts' glyphs done in play (scene, its "
                                << "visit, and the frames of the visit; frames 0 and 1 are its load).\nVisits: "
                                << visits << "\n"
                                << Summary(inPlay);
}

}  // namespace
