// The start-up prewarm of a window (RenderSystem::DeferHiddenPrewarm): the
// first Render warms what it shows, later Renders warm the hidden pictures one
// at a time at the sizes the whole prewarm would have given them, and a scene
// change takes whatever is left at once; with a folder, the first frame's
// pictures are kept there for the next launch, which draws them from there.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/render/GlyphCache.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiFixture.h"

namespace uitest {
namespace {

std::vector<std::string>* g_rasters = nullptr;

void NoteRaster(const std::string& path, int w, int h) {
    if (g_rasters)
        g_rasters->push_back(std::filesystem::path(path).filename().string() + " " + std::to_string(w) + "x" +
                             std::to_string(h));
}

class DeferredPrewarmTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        dir = std::filesystem::path(::testing::TempDir()) / ("ui_prewarm_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        for (const char* name : {"shown.svg", "panel.svg", "badge.svg", "cover.svg"}) Paint(name, "#ff0000");
        rasters.clear();
        g_rasters = &rasters;
        TextureCache::onRaster = &NoteRaster;
    }
    void TearDown() override {
        TextureCache::onRaster = nullptr;
        g_rasters = nullptr;
        UiFixture::TearDown();
    }
    std::string Art(const char* name) const { return (dir / name).string(); }
    void Paint(const char* name, const char* colour) const {
        std::ofstream(dir / name) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
                                  << R"(<rect width="100" height="100" fill=")" << colour << R"("/></svg>)";
    }
    // A fresh runtime's start in a window: the first Render with the folder.
    void Launch(const std::filesystem::path& folder, const char* shownColour = "#ff0000") {
        TearDown();
        SetUp();
        Paint("shown.svg", shownColour);
        render->DeferHiddenPrewarm(folder.string());
        LoadScene();
        render->Render();
    }
    static std::vector<std::filesystem::path> Entries(const std::filesystem::path& folder) {
        std::vector<std::filesystem::path> v;
        for (const auto& e : std::filesystem::directory_iterator(folder)) v.push_back(e.path());
        return v;
    }

    // One picture shown; below it a pop-up waiting at scale 0 and a hidden
    // overlay canvas, three pictures in all that the first frame does not draw.
    void LoadScene() {
        Load([&](Scene& s) {
            GameObject* canvas = MakeCanvas(s);
            Ui(canvas, "Shown", {0, 300}, {300, 150})->AddComponent<Image>()->sprite = Art("shown.svg");
            popup = Ui(canvas, "Popup", {}, {400, 400});
            popup->SetActive(false);
            popup->transform()->localScale = {0, 0, 1};
            Ui(popup, "Panel", {}, {400, 400})->AddComponent<Image>()->sprite = Art("panel.svg");
            Ui(popup, "Badge", {100, 100}, {120, 90})->AddComponent<Image>()->sprite = Art("badge.svg");
            GameObject* overlay = MakeCanvas(s, "Overlay", 10);
            overlay->SetActive(false);
            Ui(overlay, "Cover", {}, {500, 700})->AddComponent<Image>()->sprite = Art("cover.svg");
        });
        Step();
    }
    static std::vector<std::string> Sorted(std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }

    std::filesystem::path dir;
    std::vector<std::string> rasters;
    GameObject* popup = nullptr;
};

TEST_F(DeferredPrewarmTest, FirstRenderWarmsWhatItShowsAndLaterRendersTheRestAtTheSameSizes) {
    LoadScene();
    render->Render();
    const std::vector<std::string> whole = rasters;
    ASSERT_EQ(whole.size(), 4u);
    EXPECT_FALSE(render->HiddenPrewarmWaiting());

    TearDown();
    SetUp();
    render->DeferHiddenPrewarm();
    LoadScene();
    render->Render();
    EXPECT_EQ(rasters, std::vector<std::string>{"shown.svg 225x113"});
    ASSERT_TRUE(render->HiddenPrewarmWaiting());
    // The pop-up starting its pop-in does not change what is warmed: the hidden
    // objects are warmed as they stood at the first Render, as the whole prewarm warms them.
    popup->transform()->localScale = {0.5f, 0.5f, 1};
    for (int i = 2; i <= 3 && render->HiddenPrewarmWaiting(); ++i) {
        render->Render();
        EXPECT_EQ(rasters.size(), static_cast<size_t>(i)) << "one picture a frame";
    }
    render->Render();
    EXPECT_FALSE(render->HiddenPrewarmWaiting());
    EXPECT_EQ(Sorted(rasters), Sorted(whole));
}

TEST_F(DeferredPrewarmTest, ASceneChangeWarmsWhatIsLeftAtOnce) {
    render->DeferHiddenPrewarm();
    LoadScene();
    render->Render();
    render->Render();
    ASSERT_TRUE(render->HiddenPrewarmWaiting());
    ASSERT_EQ(rasters.size(), 2u);
    LoadScene();  // the scene again: unloading the old one asks for a whole prewarm
    render->Render();
    EXPECT_FALSE(render->HiddenPrewarmWaiting());
    EXPECT_EQ(rasters.size(), 4u) << "the two pictures still cold, before the new scene's first frame";
}

TEST_F(DeferredPrewarmTest, TheFirstFramesPicturesAreKeptForTheNextLaunchWhichDrawsThemFromThere) {
    const std::filesystem::path folder = dir / "first-frame";
    std::filesystem::remove_all(folder);
    Launch(folder);
    ASSERT_EQ(Entries(folder).size(), 1u) << "the one picture the first frame shows";
    EXPECT_TRUE(Near(PixelAtCanvas({0, 300}), {255, 0, 0, 255}));

    // The entry's pixels (the end of its file) made transparent: a launch that
    // draws from the entry shows the background there.
    const std::filesystem::path entry = Entries(folder).front();
    const size_t pixels = 225 * 4 * 113;
    std::fstream f(entry, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(std::filesystem::file_size(entry) - pixels));
    f << std::string(pixels, '\0');
    f.close();
    Launch(folder);
    Color bg = render->defaultBackground;
    EXPECT_TRUE(Near(PixelAtCanvas({0, 300}), {int(std::lround(bg.r * 255)), int(std::lround(bg.g * 255)),
                                               int(std::lround(bg.b * 255)), 255}));

    // An entry cut short is not read (its header still claims the whole picture): rasterised again.
    std::filesystem::resize_file(entry, std::filesystem::file_size(entry) - 100);
    Launch(folder);
    EXPECT_TRUE(Near(PixelAtCanvas({0, 300}), {255, 0, 0, 255}));

    Launch(folder, "#0000ff");  // another picture: rasterised, and the old entry goes
    EXPECT_TRUE(Near(PixelAtCanvas({0, 300}), {0, 0, 255, 255}));
    ASSERT_EQ(Entries(folder).size(), 1u);
    EXPECT_NE(Entries(folder).front(), entry);
}

TEST_F(DeferredPrewarmTest, AShownTextHasItsOwnLettersFirstAndTheSpareOnesLater) {
    auto load = [&] {
        Load([&](Scene& s) {
            auto* t = Ui(MakeCanvas(s), "Title", {}, {600, 80})->AddComponent<Text>();
            t->text = "Hi";
            t->outlineWidth = 3;
        });
        Step();
    };
    load();
    render->Render();
    const int whole = render->Textures().Glyphs().RasterCount();

    TearDown();
    SetUp();
    render->DeferHiddenPrewarm();
    load();
    render->Render();
    const int first = render->Textures().Glyphs().RasterCount();
    EXPECT_EQ(first, 4) << "H and i, each with its outline";
    while (render->HiddenPrewarmWaiting()) render->Render();
    EXPECT_EQ(render->Textures().Glyphs().RasterCount(), whole) << "the spare letters, as the whole prewarm has them";
}

}  // namespace
}  // namespace uitest
