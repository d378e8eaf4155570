// What a scene load keeps and makes: the old scene's pictures go, one size
// serves draws of the same shape up to half of it, large pictures are capped,
// a picture source's pictures are warmed where they will be shown, and a
// preview is drawn until its sharp size arrives from the worker.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/render/PictureSource.h"
#include "engine/render/SavePng.h"
#include "engine/ui/Image.h"
#include "tests/ui/UiFixture.h"

namespace uitest {
namespace {

// Names `sprites` as shown later by `image`, placed (when given) under another parent at a scale.
class Chooser : public Component, public PictureSource {
public:
    std::vector<std::string> sprites;
    GameObject* image = nullptr;
    GameObject* placedUnder = nullptr;
    float scale = 1;
    void PicturesShown(std::vector<Shown>& out) override {
        for (const std::string& s : sprites) out.push_back({s, image, image, placedUnder, scale, {}});
    }
};

class PictureWarmTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        dir = std::filesystem::path(::testing::TempDir()) / ("picture_warm_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    std::string Svg(const std::string& name, const char* fill = "#ff0000") {
        std::string path = (dir / name).string();
        std::ofstream(path) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
                            << R"(<rect width="100" height="100" fill=")" << fill << R"("/></svg>)";
        return path;
    }
    static Image* Picture(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 size) {
        auto* img = Ui(parent, name, {}, size)->AddComponent<Image>();
        img->sprite = sprite;
        return img;
    }
    static Vec2 SizeOf(SDL_Texture* t) {
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    std::filesystem::path dir;
};

TEST_F(PictureWarmTest, SceneLoadLetsGoOfTheOldScenesPicturesAndKeepsAddedOnes) {
    std::string first = Svg("first.svg"), second = Svg("second.svg", "#0000ff");
    TextureCache& cache = render->Textures();
    Load([&](Scene& s) { Picture(MakeCanvas(s), "Pic", first, {200, 200}); });
    render->Render();
    {
        // A 1 x 1 PNG added by hand, as a download is.
        PixelImage img;
        img.width = img.height = 1;
        img.rgba.assign(4, 255);
        std::vector<uint8_t> png;
        std::string error;
        ASSERT_TRUE(EncodePng(img, 16, png, error)) << error;
        ASSERT_TRUE(cache.AddPng("downloaded:1/icon.png", png.data(), png.size(), error)) << error;
    }
    size_t before = cache.PictureBytes();
    Load([&](Scene& s) { Picture(MakeCanvas(s), "Pic", second, {100, 100}); });
    render->Render();
    Vec2 natural;
    EXPECT_LT(cache.PictureBytes(), before) << "the first scene's 150 x 150 picture is gone";
    EXPECT_TRUE(cache.NaturalSize("downloaded:1/icon.png", natural)) << "an added picture stays with its owner";
    EXPECT_EQ(natural.x, 1);
}

TEST_F(PictureWarmTest, OneSizeDrawsItsShapeDownToHalfAndLargePicturesAreCapped) {
    std::string pic = Svg("pic.svg");
    TextureCache& cache = render->Textures();
    int base = cache.RasterCount();
    SDL_Texture* small = cache.Prewarm(pic, 100, 150);
    SDL_Texture* large = cache.Prewarm(pic, 180, 270);
    EXPECT_NE(small, large);
    EXPECT_EQ(cache.Prewarm(pic, 100, 150), large) << "the larger size replaced the smaller one";
    EXPECT_EQ(cache.Prewarm(pic, 95, 140), large);
    EXPECT_EQ(cache.RasterCount(), base + 2);
    SDL_Texture* other = cache.Prewarm(pic, 180, 100);  // another shape: a stretched picture differs
    EXPECT_NE(other, large);
    EXPECT_NE(cache.Prewarm(pic, 60, 90), large) << "less than half: its own size";

    std::string two = Svg("two.svg");
    SDL_Texture* wide = cache.Prewarm(two, 400, 100);
    SDL_Texture* square = cache.Prewarm(two, 200, 200);
    EXPECT_NE(wide, square);
    EXPECT_EQ(cache.Get(two, 95, 95), square) << "a draw takes a texture of its own shape";
    EXPECT_EQ(cache.Get(two, 190, 48), wide);

    cache.maxPixels = 10000;
    Vec2 capped = SizeOf(cache.Prewarm(pic, 400, 400));
    EXPECT_EQ(capped.x, 100);
    EXPECT_EQ(capped.y, 100);
    EXPECT_EQ(SizeOf(cache.Get(pic, 800, 800)).x, 100) << "drawn larger, rasterised no larger";
}

TEST_F(PictureWarmTest, PictureSourceIsWarmedWhereItsCopiesGoAndPreviewsSharpenLater) {
    std::string shown = Svg("shown.svg"), piece = Svg("piece.svg", "#00ff00"), big = Svg("big.svg", "#0000ff");
    Image* target = nullptr;
    Load([&](Scene& s) {
        GameObject* canvas = MakeCanvas(s);
        GameObject* holder = Ui(canvas, "Holder", {}, {10, 10});
        holder->transform()->localScale = {2, 2, 1};
        GameObject* prefab = Ui(canvas, "Prefab", {}, {100, 100});
        prefab->SetActive(false);
        Picture(prefab, "PieceImage", "", {60, 60});
        auto* pieces = canvas->AddComponent<Chooser>();
        pieces->sprites = {piece};
        pieces->image = prefab->GetChild(0);
        pieces->placedUnder = holder;
        target = Picture(canvas, "Background", shown, {720, 1280});
        auto* backgrounds = Ui(canvas, "Chooser")->AddComponent<Chooser>();
        backgrounds->sprites = {shown, big};
        backgrounds->image = target->gameObject();
    });
    Step();
    render->Render();
    TextureCache& cache = render->Textures();
    const int px = static_cast<int>(std::lround(60 * 2 * render->CanvasScale()));
    int rasters = cache.RasterCount();
    EXPECT_EQ(SizeOf(cache.Get(piece, px, px)).x, px) << "warmed as a copy under the scaled holder draws it";
    // The background not shown yet waits at half size; the shown one is sharp.
    Vec2 full = SizeOf(cache.Get(shown, 540, 960));
    EXPECT_EQ(full.x, 540);
    EXPECT_EQ(SizeOf(cache.Get(big, 540, 960)).x, 135) << "the preview, while the worker rasterises it";
    target->sprite = big;
    render->Render();  // asks the worker for it
    // A worker done long before the picture is due still leaves the frames as they would be.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int i = 1; i < TextureCache::kRefinementFrames; ++i) render->Render();
    EXPECT_EQ(SizeOf(cache.Get(big, 540, 960)).x, 135);
    render->Render();  // headless: the frame the sharp picture is due
    EXPECT_EQ(SizeOf(cache.Get(big, 540, 960)).x, 540);
    EXPECT_EQ(cache.RasterCount(), rasters) << "no frame rasterised";
    EXPECT_EQ(cache.RefineCount(), 1);
}

}  // namespace
}  // namespace uitest
