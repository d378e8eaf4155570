// What reaches the pixels: order, alpha, rotation, fills, clipping, text,
// screenshots and the picture cache.
#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiFixture.h"

namespace uitest {
namespace {

const Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

// The tests share one pattern: Load builds a scene, Step runs a frame, Render draws it, and the
// pixels are read back. Positions are in canvas units unless Pixel is used, and 100 units are 75
// pixels on the 540 x 960 screen.
class DrawTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Per process: ctest runs the cases in parallel, each rewriting these files.
        dir = std::filesystem::path(::testing::TempDir()) / ("ui_draw_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        red = Svg("red.svg", R"(<rect width="100" height="100" fill="#ff0000"/>)");
        // Left half red, right half blue: shows rotation and mirroring.
        halves = Svg("halves.svg", R"(<rect width="50" height="100" fill="#ff0000"/>)"
                                   R"(<rect x="50" width="50" height="100" fill="#0000ff"/>)");
    }
    std::string Svg(const std::string& name, const std::string& body) {
        std::string path = (dir / name).string();
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on disk before the path is returned.
        std::ofstream(path) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
                            << body << "</svg>";
        return path;
    }
    // Converts the engine's 0 to 1 channels to the 0 to 255 of the pixels, rounding to nearest:
    // 0.5 gives 128, not 127.
    Rgba Background() const {
        Color c = render->defaultBackground;
        return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255)), 255};
    }
    static Image* Picture(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 pos,
                          Vec2 size, Color color = Color::White()) {
        auto* img = Ui(parent, name, pos, size)->AddComponent<Image>();
        img->sprite = sprite;
        img->color = color;
        return img;
    }
    std::filesystem::path dir;
    std::string red, halves;
};

TEST_F(DrawTest, CanvasGroupAlphasMultiplyDownTheTree) {
    struct Case {
        float outer, inner;
        bool innerIgnoresParents;
        // The value is 255 times the combined alpha: 0.5 * 0.5 gives 64, and 0.5 alone gives 128
        // when the inner group ignores its parents.
        int wantRed;  // red drawn over black
    } cases[] = {{1, 1, false, 255}, {0.5f, 0.5f, false, 64}, {0.5f, 0.5f, true, 128}, {0, 1, false, 0}};
    for (const Case& c : cases) {
        Load([&](Scene& s) {
            GameObject* canvas = MakeCanvas(s);
            // Over black the red channel shows the alpha by itself. Over the default background
            // its colour would be mixed in.
            Picture(canvas, "Black", "", {}, {400, 400}, {0, 0, 0, 1});
            GameObject* outer = Ui(canvas, "Outer");
            outer->AddComponent<CanvasGroup>()->alpha = c.outer;
            GameObject* inner = Ui(outer, "Inner");
            auto* g = inner->AddComponent<CanvasGroup>();
            g->alpha = c.inner;
            g->ignoreParentGroups = c.innerIgnoresParents;
            Picture(inner, "Red", red, {}, {100, 100});
        });
        Step();
        render->Render();
        Rgba p = PixelAtCanvas({0, 0});
        // The small margin allows for rounding to 8 bits while alphas are combined and blended.
        EXPECT_NEAR(p.r, c.wantRed, 3) << c.outer << " × " << c.inner;
        EXPECT_NEAR(p.g, 0, 3);
    }
}

// A quarter turn counter-clockwise takes the right side to the top, so the blue half ends above
// and the red one below; -90 gives the reverse.
TEST_F(DrawTest, PicturesTurnCounterClockwiseAndMirror) {
    struct Case {
        const char* name;
        float rotation;
        Vec2 scale;
        Rgba left, right, top, bottom;
    } cases[] = {
        {"upright", 0, {1, 1}, kRed, kBlue, {}, {}},
        {"turned 90", 90, {1, 1}, {}, {}, kBlue, kRed},
        {"turned -90", -90, {1, 1}, {}, {}, kRed, kBlue},
        {"mirrored", 0, {-1, 1}, kBlue, kRed, {}, {}},
        {"half size", 0, {0.5f, 0.5f}, kRed, kBlue, {}, {}},
    };
    for (const Case& c : cases) {
        Image* img = nullptr;
        Load([&](Scene& s) { img = Picture(MakeCanvas(s), "Pic", halves, {}, {200, 200}); });
        // The transform is changed after the load and before Step, so the frame that is drawn
        // already has it.
        img->transform()->localEulerAngles.z = c.rotation;
        img->transform()->localScale = {c.scale.x, c.scale.y, 1};
        Step();
        render->Render();
        // The probe sits 25 units from the centre and moves in to 12.5 at half size, where each
        // half is 50 wide. It goes by scale.y because scale.x is -1 when mirrored, which would
        // swap the left and right probes and hide the mirroring.
        float d = 25 * c.scale.y;
        auto check = [&](Vec2 at, Rgba want, const char* where) {
            // Cases leave the sides they do not check as {}, which has alpha 0, so that colour
            // cannot be used as an expected value. At 0 degrees the top and bottom probes would
            // lie on the seam between red and blue.
            if (want.a == 0) return;
            EXPECT_TRUE(Near(PixelAtCanvas(at), want)) << c.name << " " << where << ": " << PixelAtCanvas(at);
        };
        check({-d, 0}, c.left, "left");
        check({d, 0}, c.right, "right");
        check({0, d}, c.top, "top");
        check({0, -d}, c.bottom, "bottom");
    }
}

TEST_F(DrawTest, FillsShowTheRightPart) {
    struct Case {
        const char* name;
        // The meaning of origin depends on the method. In these cases 0 is the left for horizontal
        // and the bottom for vertical and radial; 1 is the right or the top, and the radial top is
        // 2. Three quarters clockwise from the bottom pass lower left, upper left and upper right,
        // leaving the lower right empty.
        int method, origin;
        float amount;
        bool filled[4];  // upper-right, upper-left, lower-left, lower-right
    } cases[] = {
        {"radial quarter from the top, clockwise", Image::FillRadial360, 2, 0.25f, {true, false, false, false}},
        {"radial three quarters from the bottom", Image::FillRadial360, 0, 0.75f, {true, true, true, false}},
        {"horizontal half from the left", Image::FillHorizontal, 0, 0.5f, {false, true, true, false}},
        {"horizontal half from the right", Image::FillHorizontal, 1, 0.5f, {true, false, false, true}},
        {"vertical half from the top", Image::FillVertical, 1, 0.5f, {true, true, false, false}},
        {"vertical half from the bottom", Image::FillVertical, 0, 0.5f, {false, false, true, true}},
        {"empty", Image::FillHorizontal, 0, 0, {false, false, false, false}},
    };
    // One probe for each quadrant, in the order of Case::filled. At 40 units from both axes they
    // keep clear of the fill edges, which run along the axes in these cases.
    const Vec2 quadrants[4] = {{40, 40}, {-40, 40}, {-40, -40}, {40, -40}};
    for (bool textured : {false, true}) {
        for (const Case& c : cases) {
            Image* img = nullptr;
            // Red tint on a red picture is still red, so one table of expectations serves both the
            // picture and the plain colour.
            Load([&](Scene& s) { img = Picture(MakeCanvas(s), "Fill", textured ? red : "", {}, {200, 200}, {1, 0, 0, 1}); });
            img->fillMethod = c.method;
            img->fillOrigin = c.origin;
            img->fillAmount = c.amount;
            Step();
            render->Render();
            for (int q = 0; q < 4; ++q) {
                Rgba p = PixelAtCanvas(quadrants[q]);
                // Comparing the two booleans also fails a quadrant that is red when it should be
                // empty, not just one that is missing.
                EXPECT_EQ(Near(p, kRed), c.filled[q])
                    << c.name << (textured ? " (picture)" : " (colour)") << ", quadrant " << q << ": " << p;
            }
        }
    }
}

TEST_F(DrawTest, AspectFillKeepsThePictureSquareAndMirrorsOrCropsTheSides) {
    // A square picture, left red and right blue, in rects of other shapes.
    struct Case {
        const char* name;
        Vec2 size;
        std::vector<std::pair<float, Rgba>> along;  // canvas x at y = 0, and the colour there
    } cases[] = {
        // 300 wide at 100 high: the picture is drawn 100 x 100 in the middle and
        // mirrored on each side, so each copy's edge meets the same colour.
        {"wider", {300, 100}, {{-140, kBlue}, {-60, kRed}, {-25, kRed}, {25, kBlue}, {60, kBlue}, {140, kRed}}},
        // 100 wide at 300 high: drawn 300 x 300, so only its middle shows.
        {"taller", {100, 300}, {{-40, kRed}, {40, kBlue}}},
    };
    for (const Case& c : cases) {
        Image* img = nullptr;
        Load([&](Scene& s) { img = Picture(MakeCanvas(s), "Back", halves, {}, c.size); });
        // In the wide rect the middle copy covers x -50 to 50 and the mirrored ones reach out to
        // 150. At -60 the left copy repeats the red it touches, and at -140 it shows blue. In the
        // tall rect x -50 to 50 shows the middle third of a 300 wide picture, with the seam still
        // at 0.
        img->aspectFill = true;
        Step();
        render->Render();
        for (auto& [x, want] : c.along)
            EXPECT_TRUE(Near(PixelAtCanvas({x, 0}), want)) << c.name << " at x " << x << ": " << PixelAtCanvas({x, 0});
        // Ten units above the rect's top edge, so a picture drawn past its height would show here.
        EXPECT_TRUE(Near(PixelAtCanvas({0, c.size.y * 0.5f + 10}), Background())) << c.name << ": nothing outside";
    }
}

TEST_F(DrawTest, MaskClipsWhatIsBelowIt) {
    Load([&](Scene& s) {
        // The mask spans y -50 to 50 and the content y -200 to 200. The probes at 150 and -150 lie
        // inside the content but outside the mask, so only clipping can leave the background
        // there.
        GameObject* viewport = Ui(MakeCanvas(s), "Viewport", {}, {200, 100});
        viewport->AddComponent<RectMask2D>();
        Picture(viewport, "Content", red, {}, {200, 400});
    });
    Step();
    render->Render();
    EXPECT_TRUE(Near(PixelAtCanvas({0, 30}), kRed));
    EXPECT_TRUE(Near(PixelAtCanvas({0, 150}), Background()));
    EXPECT_TRUE(Near(PixelAtCanvas({0, -150}), Background()));
}

TEST_F(DrawTest, CanvasOrderDecidesWhatIsOnTop) {
    struct Case {
        int firstOrder, secondOrder;
        Rgba want;
    } cases[] = {{1, 0, kBlue}, {0, 1, kRed}, {0, 0, kRed}};  // equal: the later canvas on top
    for (const Case& c : cases) {
        // The two pictures cover the same area, so the centre pixel tells which canvas was drawn
        // last. In the first case the earlier canvas wins because its order is higher.
        Load([&](Scene& s) {
            Picture(MakeCanvas(s, "First", c.firstOrder), "Blue", "", {}, {300, 300}, {0, 0, 1, 1});
            Picture(MakeCanvas(s, "Second", c.secondOrder), "Red", "", {}, {300, 300}, {1, 0, 0, 1});
        });
        Step();
        render->Render();
        EXPECT_TRUE(Near(PixelAtCanvas({0, 0}), c.want)) << c.firstOrder << " vs " << c.secondOrder;
    }
}

TEST_F(DrawTest, WorldSpritesGoThroughTheMainCameraUnderTheCanvas) {
    SpriteRenderer *low = nullptr, *high = nullptr;
    GameObject* cam = nullptr;
    Load([&](Scene& s) {
        cam = Root(s, "MainCamera");
        cam->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
        GameObject* a = Root(s, "High");
        high = a->AddComponent<SpriteRenderer>();
        high->sprite = halves;
        high->sortingOrder = 1;
        GameObject* b = Root(s, "Low");  // later in the hierarchy, lower order
        low = b->AddComponent<SpriteRenderer>();
        low->sprite = red;
        // Three world units are 225 pixels, 112.5 to each side of the centre. This shows around
        // the upper sprite, which reaches 37.5 pixels.
        low->size = {3, 3};
        a->transform()->localPosition = {1, 2, 0};
        b->transform()->localPosition = {1, 2, 0};
        Picture(MakeCanvas(s), "Corner", "", {-300, -600}, {100, 100}, {0, 0, 1, 1});
    });
    Step();
    render->Render();
    // Natural size 100 px → 1 world unit; 100 canvas units per world unit.
    Vec2 at = render->WorldToScreen({1, 2});
    // One world unit is 75 pixels: x 1 is 75 to the right of the centre at 270. World y points up
    // and screen y down, so y 2 is 150 less than 480.
    EXPECT_NEAR(at.x, 270 + 75, 1e-3);
    EXPECT_NEAR(at.y, 480 - 150, 1e-3);
    EXPECT_TRUE(Near(Pixel(int(at.x) - 20, int(at.y)), kRed));
    // The lower sprite is red all over, so it is this blue pixel, and not the red one at -20, that
    // proves the sprite with the higher order is on top.
    EXPECT_TRUE(Near(Pixel(int(at.x) + 20, int(at.y)), kBlue));
    EXPECT_TRUE(Near(Pixel(int(at.x) + 60, int(at.y)), kRed)) << "the lower sprite shows around it";
    // No sprite or picture reaches this corner, so it shows what the frame was cleared with.
    EXPECT_TRUE(Near(Pixel(5, 5), kBlack)) << "cleared with the camera's colour";

    high->flipX = true;
    // The camera moves onto the sprites, which brings them to the screen centre at 270, 480. There
    // is no Step in between: Render has to read the camera and the flip as they are now.
    cam->transform()->localPosition = {1, 2, -10};
    render->Render();
    EXPECT_TRUE(Near(Pixel(270 - 20, 480), kBlue)) << "flipped, and centred under the camera";
    Rect r;
    ASSERT_TRUE(render->Pass<CanvasRenderer>()->ScreenRectOf(high->gameObject(), r));
    // The sprite is 75 pixels wide and centred on 270, so its left edge is at 270 - 37.5 = 232.5.
    EXPECT_NEAR(r.x, 270 - 37.5f, 1e-3);
    EXPECT_NEAR(r.w, 75, 1e-3);
    // The camera has moved but this picture has not, because canvas positions do not depend on the
    // camera.
    EXPECT_TRUE(Near(PixelAtCanvas({-300, -600}), kBlue)) << "the canvas draws over the world";
}

TEST_F(DrawTest, TextRendersOnceUntilItsContentChanges) {
    Text* text = nullptr;
    Load([&](Scene& s) {
        GameObject* canvas = MakeCanvas(s);
        Picture(canvas, "Black", "", {}, {720, 400}, {0, 0, 0, 1});
        text = Ui(canvas, "Label", {}, {600, 200})->AddComponent<Text>();
        text->text = "Hello";
        text->fontSize = 80;
    });
    // Counts matches on every second pixel of a box around the screen centre, where the label is.
    // The results are samples, about a quarter of the true area, and the limits below are set for
    // that.
    auto countNear = [&](Rgba want) {
        int n = 0;
        for (int y = 420; y < 540; y += 2)
            for (int x = 100; x < 440; x += 2) n += Near(Pixel(x, y), want, 40) ? 1 : 0;
        return n;
    };
    Step();
    render->Render();
    render->Render();
    // renderCount counts how often the text was turned into a texture, not how often it was drawn:
    // two draws, one texture.
    EXPECT_EQ(text->renderCount(), 1);
    EXPECT_GT(countNear({255, 255, 255, 255}), 50);

    text->color = {1, 0, 0, 1};
    render->Render();
    EXPECT_EQ(text->renderCount(), 1) << "a colour change is a tint";
    EXPECT_GT(countNear(kRed), 50);
    // With no white left, the old texture was not merely drawn under the red one.
    EXPECT_EQ(countNear({255, 255, 255, 255}), 0);

    text->text = "Bye";
    render->Render();
    EXPECT_EQ(text->renderCount(), 2);

    // While the scale moves the texture is stretched; once it holds still at a
    // size whose glyphs are not cached, it is rendered sharp after kSettleDraws draws.
    for (float s : {1.05f, 1.1f, 1.15f, 1.2f}) {
        text->transform()->localScale = {s, s, 1};
        render->Render();
    }
    // Starting at 1 this makes kSettleDraws - 1 draws at the steady scale, one too few, so the
    // count must still be 2. The next draw completes the wait and brings it to 3. The last draw of
    // the loop above is not part of the wait, since the scale had just changed.
    for (int i = 1; i < Text::kSettleDraws; ++i) render->Render();
    EXPECT_EQ(text->renderCount(), 2);
    render->Render();
    EXPECT_EQ(text->renderCount(), 3);

    // No outline colour is set, so the pixels counted below show the default one. The fill goes
    // back to white to undo the red tint.
    text->outlineWidth = 6;
    text->color = Color::White();
    render->Render();
    EXPECT_GT(countNear({0x4A, 0x2C, 0x5A, 255}), 20) << "a plum outline by default";
}

TEST_F(DrawTest, ScreenshotOfASmallSceneIsNotBlank) {
    Load([&](Scene& s) {
        GameObject* canvas = MakeCanvas(s);
        auto* img = Ui(canvas, "Play", {0, 0}, {260, 260})->AddComponent<Image>();
        img->sprite = "art/ui/btn_play.svg";
        auto* t = Ui(canvas, "Title", {0, 300}, {600, 120})->AddComponent<Text>();
        t->text = "Smoothie";
        t->fontSize = 90;
        t->color = {1, 0.4f, 0.6f, 1};
    });
    Step();
    std::string path = (dir / "shot.png").string();
    std::string err;
    ASSERT_TRUE(render->Screenshot(path, err)) << err;
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    // at least four bytes a pixel in a known order are needed by the loop below, and the format
    // IMG_Load returns depends on the file.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(shot);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 540);
    EXPECT_EQ(rgba->h, 960);
    Rgba bg = Background();
    int changed = 0, pinkish = 0;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x) {
            const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
            Rgba c{p[0], p[1], p[2], p[3]};
            changed += Near(c, bg, 8) ? 0 : 1;
            // The title's colour 1, 0.4, 0.6 is 255, 102, 153 in bytes. Edge pixels blended with
            // the background mostly miss the margin, so the count stands for the solid parts of
            // the letters.
            pinkish += Near(c, {255, 102, 153, 255}, 10) ? 1 : 0;
        }
    SDL_FreeSurface(rgba);
    // 260 units * 0.75 are 195 pixels. The limit of 150 * 150 = 22500 out of 195 * 195 = 38025
    // leaves room for the parts of the picture that are transparent.
    EXPECT_GT(changed, 150 * 150) << "the button covers about 195 × 195 pixels";
    EXPECT_GT(pinkish, 500) << "the title";
}

TEST_F(DrawTest, CacheReusesTexturesAndRasterisesOnlyWhatIsMissing) {
    TextureCache& cache = render->Textures();
    // Counts are compared with this starting value, so anything rasterised before the test does
    // not matter.
    int base = cache.RasterCount();
    SDL_Texture* exact = cache.Prewarm(red, 100, 100);
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(cache.RasterCount(), base + 1);
    EXPECT_EQ(cache.Get(red, 100, 100), exact);
    EXPECT_EQ(cache.Get(red, 60, 60), exact) << "a smaller draw uses the larger texture";
    // 110 is 10 % over the cached 100, close enough to stretch. The request for 300 below is not,
    // and gets a texture of its own.
    EXPECT_EQ(cache.Get(red, 110, 110), exact) << "slightly larger: stretched, not rasterised";
    EXPECT_EQ(cache.RasterCount(), base + 1);

    SDL_Texture* big = cache.Get(red, 300, 300);
    ASSERT_NE(big, nullptr);
    EXPECT_NE(big, exact);
    int w = 0, h = 0;
    SDL_QueryTexture(big, nullptr, nullptr, &w, &h);
    // Sizes are rounded up to a bucket, so the texture is at least the 300 asked for but less than
    // 339. Nearby sizes such as 290 x 295 can then share it.
    EXPECT_EQ(w, TextureCache::Bucket(300));
    EXPECT_GE(w, 300);
    EXPECT_LT(w, 300 * 1.13);
    EXPECT_EQ(cache.Get(red, 290, 295), big);
    // Two rasters in all, one at 100 and one at the bucket for 300; the other requests were served
    // from these.
    EXPECT_EQ(cache.RasterCount(), base + 2);
}

TEST_F(DrawTest, MissingPictureIsLoggedOnceAndDrawsNothing) {
    Load([&](Scene& s) { Picture(MakeCanvas(s), "Broken", "art/not_there.svg", {}, {200, 200}); });
    Step();
    render->Render();
    // The picture is asked for by two draws and once more directly. The failure has to be
    // remembered, or each request would log its own line.
    render->Render();
    EXPECT_EQ(render->Textures().Get("art/not_there.svg", 10, 10), nullptr);
    int lines = 0;
    for (const std::string& l : LogSink::History()) lines += l.find("art/not_there.svg") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(Near(PixelAtCanvas({0, 0}), Background()));
}

TEST_F(DrawTest, PrewarmedScenePlaysWithoutDecoding) {
    GameObject* popup = nullptr;
    Load([&](Scene& s) {
        GameObject* canvas = MakeCanvas(s);
        Picture(canvas, "Shown", halves, {0, 300}, {300, 150});
        popup = Ui(canvas, "Popup", {}, {400, 400});
        // The pop-up is both inactive and at scale 0, so the first draw shows nothing of it; its
        // picture is ready only if the prewarm also looks at hidden objects and does not take
        // their size as 0.
        popup->SetActive(false);
        popup->transform()->localScale = {0, 0, 1};  // waits to pop in
        Picture(popup, "Panel", red, {}, {400, 400});
    });
    Step();
    render->Render();  // the first draw after a load prewarms
    int after = render->Textures().RasterCount();
    // Two pictures are the least: the one shown and the hidden panel's.
    EXPECT_GE(after, 2);
    popup->SetActive(true);
    for (int i = 0; i <= 20; ++i) {
        float t = i / 20.0f;
        // The scale climbs to 1.15 at t 0.7 and settles back to 1 at t 1. The panel is 300 pixels
        // wide at scale 1 and 345 at the peak, and even that must be drawn from the prewarmed
        // texture.
        float s = t < 0.7f ? t / 0.7f * 1.15f : 1.15f - (t - 0.7f) / 0.3f * 0.15f;
        popup->transform()->localScale = {s, s, 1};
        Step();
        render->Render();
    }
    // Equal counts mean that no frame of the animation had to rasterise a picture, which would
    // show as a stutter.
    EXPECT_EQ(render->Textures().RasterCount(), after);
    EXPECT_TRUE(Near(PixelAtCanvas({0, -100}), kRed));
}

}  // namespace
}  // namespace uitest
