// The software renderer's shortcuts draw what SDL draws: the translucent
// rectangle loop byte for byte, a scene drawn from prepared copies (scaled,
// turned, mirrored, tinted, clipped, faded) as SDL draws it itself, and an
// opening pop-up from one picture of it, exactly once it is at rest.
#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "engine/render/SoftwareBlend.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "tests/ui/UiFixture.h"

namespace uitest {
namespace {

// Random bytes, alpha included: the loop must treat every channel as SDL does.
SDL_Surface* Noise(int w, int h, Uint32 format, unsigned seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    // The same seed gives the same pixels, so two calls with equal arguments start the loop and
    // SDL from identical surfaces. The caller frees the surface.
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y) {
        // Rows are found through the pitch, in bytes, because a surface may pad its rows beyond w
        // * 4.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) row[x] = rng();
    }
    return s;
}

// Each case blends one rectangle over two equal noise surfaces, once with the engine's loop and
// once through an SDL software renderer, then counts the pixels that differ. The background must
// be random: over a flat colour a rounding difference could go unseen.
TEST(SoftwareBlend, TranslucentRectangleIsSdlsByteForByte) {
    struct Case {
        Uint32 format;
        SDL_Rect rect;
        Uint8 r, g, b, a;
    } cases[] = {
        {SDL_PIXELFORMAT_ARGB8888, {0, 0, 37, 23}, 74, 44, 90, 153},     // the whole surface, odd width
        {SDL_PIXELFORMAT_ARGB8888, {-5, 3, 20, 40}, 255, 255, 255, 1},   // off the left and bottom edges
        {SDL_PIXELFORMAT_ARGB8888, {30, -2, 50, 9}, 0, 0, 0, 254},       // off the right and top edges
        {SDL_PIXELFORMAT_ARGB8888, {2, 2, 1, 1}, 13, 200, 77, 128},      // one pixel
        {SDL_PIXELFORMAT_RGB888, {1, 1, 33, 20}, 200, 10, 60, 67},
    };
    for (const Case& c : cases) {
        SDL_Surface* mine = Noise(37, 23, c.format, 7);
        SDL_Surface* sdl = Noise(37, 23, c.format, 7);
        // The rectangle goes in uncut, so BlendFillRect has to clip it to the surface itself. For
        // {-5, 3, 20, 40} on 37 x 23 that leaves columns 0 to 14 and rows 3 to 22.
        ASSERT_TRUE(engine::BlendFillRect(mine, c.rect, c.r, c.g, c.b, c.a));
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdl);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(renderer, &c.rect);
        // SDL queues render commands. Without the flush the surface could still hold the bare
        // noise when its pixels are read below.
        SDL_RenderFlush(renderer);
        // RGB888 has no alpha byte: SDL leaves it, the loop may not.
        const Uint32 mask = c.format == SDL_PIXELFORMAT_RGB888 ? 0x00FFFFFFu : 0xFFFFFFFFu;
        int differing = 0;
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 37; ++x) {
                Uint32 a = reinterpret_cast<Uint32*>(static_cast<Uint8*>(mine->pixels) + y * mine->pitch)[x];
                Uint32 b = reinterpret_cast<Uint32*>(static_cast<Uint8*>(sdl->pixels) + y * sdl->pitch)[x];
                // The comparison adds 0 or 1, so this counts pixels, however many of their
                // channels differ.
                differing += (a & mask) != (b & mask);
            }
        EXPECT_EQ(differing, 0) << "rect " << c.rect.x << "," << c.rect.y << " alpha " << int(c.a);
        // The renderer draws straight into the sdl surface, so it goes before the surface it
        // points to.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(mine);
        SDL_FreeSurface(sdl);
    }
    // ABGR8888 has the same pixel size but red and blue the other way round. Blending it as ARGB
    // would swap the colours, so the function must answer false.
    SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ABGR8888);
    EXPECT_FALSE(engine::BlendFillRect(other, {0, 0, 4, 4}, 1, 2, 3, 4)) << "a layout it does not know";
    SDL_FreeSurface(other);
}

TEST(SoftwareBlend, SoftEdgedPictureIsSdlsByteForByte) {
    // Random source pixels, with whole runs of alpha 0 and 255 as pictures have.
    SDL_Surface* picture = Noise(41, 29, SDL_PIXELFORMAT_ARGB8888, 11);
    // Of every five rows the first becomes fully transparent, the second fully opaque, and the
    // other three keep random alpha. Transparent pixels keep their random colour, which must not
    // leak into the result.
    for (int y = 0; y < picture->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
        for (int x = 0; x < picture->w; ++x)
            if (y % 5 == 0) row[x] &= 0x00FFFFFFu;
            else if (y % 5 == 1) row[x] |= 0xFF000000u;
    }
    struct Case {
        Uint32 format;
        SDL_Rect at;   // where the whole picture goes, cut to the screen
        SDL_Rect src;  // the part of the picture drawn
    } cases[] = {
        {SDL_PIXELFORMAT_ARGB8888, {0, 0, 41, 29}, {0, 0, 41, 29}},   // odd width: the loop's tail
        {SDL_PIXELFORMAT_ARGB8888, {9, 4, 30, 20}, {6, 5, 30, 20}},   // a part of it, inside the screen
        {SDL_PIXELFORMAT_ARGB8888, {-7, -3, 41, 29}, {0, 0, 41, 29}},  // off the left and top edges
        {SDL_PIXELFORMAT_RGB888, {20, 10, 41, 29}, {0, 0, 41, 29}},   // off the right and bottom edges
    };
    for (const Case& c : cases) {
        SDL_Surface* mine = Noise(48, 32, c.format, 3);
        SDL_Surface* sdl = Noise(48, 32, c.format, 3);
        SDL_Rect screen{0, 0, 48, 32}, area;
        // at and src have the same size in each case, so nothing is scaled. BlendPixels takes a
        // rectangle already cut to the target, which is why the cut is made here.
        ASSERT_TRUE(SDL_IntersectRect(&c.at, &screen, &area));
        // The source start moves by as much as the cut took off the left and top. With at = {-7,
        // -3, 41, 29} the area is {0, 0, 34, 26}, and reading starts at column 7, row 3 of the
        // picture. In the second case nothing is cut, so it starts at src's own 6, 5.
        const Uint8* from = static_cast<const Uint8*>(picture->pixels) + (c.src.y + area.y - c.at.y) * picture->pitch +
                            (c.src.x + area.x - c.at.x) * 4;
        ASSERT_TRUE(engine::BlendPixels(mine, area, from, picture->pitch));
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdl);
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
        // Set outright so that the reference blends by source alpha, whatever mode the texture
        // took from the surface.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(renderer, texture, &c.src, &c.at);
        SDL_RenderFlush(renderer);
        int differing = 0;
        // All 32 bits are compared, without the mask of the rectangle test, so in the RGB888 case
        // the unused byte has to match SDL's as well.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 48; ++x)
                differing += reinterpret_cast<Uint32*>(static_cast<Uint8*>(mine->pixels) + y * mine->pitch)[x] !=
                             reinterpret_cast<Uint32*>(static_cast<Uint8*>(sdl->pixels) + y * sdl->pitch)[x];
        EXPECT_EQ(differing, 0) << SDL_GetPixelFormatName(c.format) << " at " << c.at.x << "," << c.at.y;
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(mine);
        SDL_FreeSurface(sdl);
    }
    SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ABGR8888);
    EXPECT_FALSE(engine::BlendPixels(other, {0, 0, 4, 4}, picture->pixels, picture->pitch)) << "a layout it does not know";
    // The picture serves as the target here. It is 41 wide, so of columns 40 to 43 only the first
    // exists, and the call must refuse instead of clipping.
    EXPECT_FALSE(engine::BlendPixels(picture, {40, 0, 4, 4}, picture->pixels, picture->pitch)) << "past the edge";
    SDL_FreeSurface(other);
    SDL_FreeSurface(picture);
}

// Shared tools for the scene tests: SVG files written on the spot serve as sprites, and finished
// frames are read back as bytes to compare.
class SoftwareDrawTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The process id keeps test processes that run at the same time from overwriting each
        // other's pictures.
        dir = std::filesystem::path(::testing::TempDir()) / ("software_draw_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    std::string Svg(const std::string& name, const std::string& body) {
        std::string path = (dir / name).string();
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is handed out.
        std::ofstream(path) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
                            << body << "</svg>";
        return path;
    }
    Image* Picture(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 pos, Vec2 size,
                   Color color = Color::White()) {
        auto* img = Ui(parent, name, pos, size)->AddComponent<Image>();
        img->sprite = sprite;
        img->color = color;
        return img;
    }
    // Each call draws one more frame, so it also counts towards the frames after which a still
    // draw gets its copy. The result is tightly packed, four bytes a pixel in the order R, G, B,
    // A.
    std::vector<Uint8> Frame() {
        render->Render();
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(backend.Renderer(), &w, &h);
        std::vector<Uint8> px(static_cast<size_t>(w) * h * 4);
        SDL_RenderReadPixels(backend.Renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4);
        return px;
    }
    std::filesystem::path dir;
};

TEST_F(SoftwareDrawTest, CopiesAndLoopsDrawWhatSdlDraws) {
    std::string opaque = Svg("opaque.svg", R"(<rect width="100" height="100" fill="#20a040"/>)"
                                           R"(<circle cx="50" cy="50" r="30" fill="#f0e020"/>)");
    std::string round = Svg("round.svg", R"(<circle cx="50" cy="50" r="48" fill="#d03070"/>)"
                                         R"(<rect x="20" y="45" width="60" height="10" fill="#ffffff"/>)");
    Image* fading = nullptr;
    Load([&](Scene& s) {
        GameObject* canvas = MakeCanvas(s);
        Picture(canvas, "Back", opaque, {}, {800, 1400});  // over the whole screen: no clear
        Picture(canvas, "Scaled", round, {-150, 300}, {230, 230});
        Picture(canvas, "Turned", round, {150, 300}, {200, 200})->transform()->localEulerAngles.z = 33;
        Image* mirrored = Picture(canvas, "Mirrored", round, {-150, 0}, {180, 180}, {0.4f, 0.8f, 1, 1});
        // The negative x scale mirrors the picture and also widens it, from 180 to 234 units, so
        // mirroring, scaling and tint are tested in one draw.
        mirrored->transform()->localScale = {-1.3f, 1, 1};
        fading = Picture(canvas, "Fading", opaque, {150, 0}, {170, 170});
        // The picture inside is 260 units tall and the masked window only 120, so the mask has to
        // cut it.
        GameObject* window = Ui(canvas, "Window", {0, -300}, {300, 120});
        window->AddComponent<RectMask2D>();
        Picture(window, "Clipped", round, {60, 0}, {260, 260}, {1, 0.6f, 0.2f, 1});
        // With no sprite this is a plain rectangle, translucent through both its own colour and
        // its group. It comes last, so it blends over everything drawn before it.
        GameObject* dim = Ui(canvas, "Dim", {}, {720, 1280});
        dim->AddComponent<Image>()->color = {0.29f, 0.17f, 0.35f, 0.6f};
        dim->AddComponent<CanvasGroup>()->alpha = 0.5f;
    });
    Step();
    // Changed before the first frame, so all three frames see the same half alpha and the draw
    // counts as still.
    fading->color.a = 0.5f;
    // Frame 1 sees each draw, frame 2 makes the copies, frame 3 draws from them.
    std::vector<Uint8> shortcut;
    for (int i = 0; i < 3; ++i) shortcut = Frame();
    // Without this check the comparison below could pass with no copy in use.
    EXPECT_GT(render->Textures().CopyBytes(), 0u) << "the still draws were made into copies";
    // Only the switch changes between the two frames. The scene is not stepped, so any difference
    // comes from the way it is drawn.
    render->softwareShortcuts = false;
    std::vector<Uint8> sdl = Frame();
    ASSERT_EQ(shortcut.size(), sdl.size());
    // Turning a tinted picture: SDL tints before turning it into a copy and
    // after turning it on the screen; that moves an edge pixel's channel a little.
    int differing = 0, largest = 0;
    for (size_t i = 0; i < sdl.size(); ++i) {
        int d = std::abs(int(shortcut[i]) - int(sdl[i]));
        largest = std::max(largest, d);
        differing += d > 2;
    }
    EXPECT_EQ(differing, 0) << "largest difference " << largest;
    EXPECT_LE(largest, 2);
}

// Here the match must be exact, with no tolerance: none of the pictures is tinted or turned.
TEST_F(SoftwareDrawTest, PicturesThatMoveOrGrowEveryFrameAreBlendedAsSdlBlendsThem) {
    std::string round = Svg("round.svg", R"(<circle cx="50" cy="50" r="48" fill="#d03070"/>)"
                                         R"(<rect x="20" y="45" width="60" height="10" fill="#ffffff"/>)");
    std::string back = Svg("back.svg", R"(<rect width="100" height="100" fill="#20a040"/>)");
    Image *growing = nullptr, *sliding = nullptr, *cut = nullptr;
    Load([&](Scene& s) {
        GameObject* canvas = MakeCanvas(s);
        Picture(canvas, "Back", back, {}, {800, 1400});
        growing = Picture(canvas, "Growing", round, {-120, 200}, {200, 200});
        sliding = Picture(canvas, "Sliding", round, {120, -200}, {150, 150});
        cut = Picture(canvas, "Cut", round, {-330, -450}, {180, 180});  // over the screen's corner
    });
    Step();
    for (int i = 0; i < 4; ++i) {
        // The sizes run 0.55, 0.75, 0.95, 1.15, so the pictures are drawn both smaller and larger
        // than their rectangles.
        const float s = 0.55f + 0.2f * i;  // a pop-in: a new size every frame, so never a copy
        growing->transform()->localScale = {s, s, 1};
        cut->transform()->localScale = {s, s, 1};
        // At 0.75 pixels a unit on the 540 x 960 screen, each step is 28.125 pixels, so the
        // picture also lands between whole pixels.
        sliding->rectTransform()->anchoredPosition = {120, -200 + 37.5f * i};
        std::vector<Uint8> shortcut = Frame();
        // The reference is taken at the same pose, then the shortcuts go back on, or the next
        // round would compare SDL with itself.
        render->softwareShortcuts = false;
        std::vector<Uint8> sdl = Frame();
        render->softwareShortcuts = true;
        ASSERT_EQ(shortcut.size(), sdl.size());
        size_t differing = 0;
        for (size_t k = 0; k < sdl.size(); ++k) differing += shortcut[k] != sdl[k];
        EXPECT_EQ(differing, 0u) << "frame " << i;
    }
}

TEST_F(SoftwareDrawTest, CopiesGoWhenTheirDrawStopsOrItsPictureGoes) {
    std::string round = Svg("round.svg", R"(<circle cx="50" cy="50" r="48" fill="#d03070"/>)");
    Image* img = nullptr;
    Load([&](Scene& s) { img = Picture(MakeCanvas(s), "Tinted", round, {}, {230, 230}, {1, 0.5f, 0.5f, 1}); });
    Step();
    for (int i = 0; i < 3; ++i) render->Render();
    ASSERT_GT(render->Textures().CopyBytes(), 0u);
    // A draw that changes every frame (a pop-in) is never copied.
    for (int i = 0; i < 4; ++i) {
        // The first round repeats scale 1, which the copy was made for. The sizes change from the
        // second on, and after the last frame no copy may be left.
        img->transform()->localScale = {1 + 0.1f * i, 1 + 0.1f * i, 1};
        render->Render();
    }
    EXPECT_EQ(render->Textures().CopyBytes(), 0u);
    // Holding still for three frames brings a copy back, so that Remove has something to drop.
    img->transform()->localScale = {1, 1, 1};
    for (int i = 0; i < 3; ++i) render->Render();
    ASSERT_GT(render->Textures().CopyBytes(), 0u);
    // No frame is drawn before the check, so Remove itself has to free the copies made from this
    // picture.
    render->Textures().Remove(round);
    EXPECT_EQ(render->Textures().CopyBytes(), 0u) << "a copy of a picture that is gone";
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

class GrowingLayerTest : public SoftwareDrawTest {
protected:
    // A panel with six pictures on it under a holder that waits at scale 0, as a pop-up does.
    GameObject* Build(Image*& spot) {
        std::string panel = Svg("panel.svg", R"(<rect x="4" y="4" width="92" height="92" rx="20" fill="#f0a040"/>)");
        std::string dot = Svg("dot.svg", R"(<circle cx="50" cy="50" r="40" fill="#3070d0"/>)");
        GameObject* holder = nullptr;
        Load([&](Scene& s) {
            GameObject* canvas = MakeCanvas(s);
            holder = Ui(canvas, "AnimationHolder", {}, {720, 1280});
            // At scale 0 nothing of the panel shows until a test sets the holder's scale, which
            // then carries the body and its dots along together.
            holder->transform()->localScale = {0, 0, 1};
            GameObject* body = Picture(holder, "Body", panel, {}, {500, 600})->gameObject();
            // spot is overwritten on each pass and ends as the last dot, at x = -150 + 60 * 5 =
            // 150.
            for (int i = 0; i < 6; ++i)
                spot = Picture(body, "Dot" + std::to_string(i), dot, {-150.0f + 60 * i, 100}, {80, 80});
        });
        Step();
        return holder;
    }
    // Counts pixels with at least one colour channel more than over levels apart. Alpha is
    // ignored, and the break keeps a pixel from counting more than once.
    int Differing(const std::vector<Uint8>& a, const std::vector<Uint8>& b, int over) {
        int n = 0;
        for (size_t i = 0; i + 3 < a.size(); i += 4)
            for (int k = 0; k < 3; ++k)
                if (std::abs(int(a[i + k]) - int(b[i + k])) > over) {
                    ++n;
                    break;
                }
        return n;
    }
};

TEST_F(GrowingLayerTest, AnOpeningIsDrawnFromOnePictureOfItAndAsItIsOnceAtRest) {
    Image* spot = nullptr;
    GameObject* holder = Build(spot);
    int direct = 0, layered = 0;
    // One frame for each size, past full size to 1.05 and back, as a pop-up overshoots. The frame
    // at 1.0 is the first at rest, so the single picture must already be given up there.
    for (float s : {0.1f, 0.4f, 0.7f, 1.05f, 1.0f}) {
        holder->transform()->localScale = {s, s, 1};
        std::vector<Uint8> frame = Frame();
        // Halfway through, up to one percent of the pixels may be more than 60 levels off: 5184 of
        // the 518400 on a 540 x 960 screen.
        if (s == 0.7f) {
            // Read before the reference frame, which replaces the count with its own.
            layered = render->drawCallsLastFrame();
            render->softwareShortcuts = false;
            std::vector<Uint8> sdl = Frame();
            direct = render->drawCallsLastFrame();
            render->softwareShortcuts = true;
            // Scaled once as a whole instead of picture by picture: edges move by a pixel at most.
            EXPECT_LT(Differing(frame, sdl, 60), static_cast<int>(frame.size() / 4 / 100)) << "at scale " << s;
        }
        if (s == 1.0f) {
            render->softwareShortcuts = false;
            std::vector<Uint8> sdl = Frame();
            render->softwareShortcuts = true;
            EXPECT_EQ(Differing(frame, sdl, 2), 0) << "at rest it is drawn as it is";
        }
    }
    EXPECT_LT(layered, direct) << "the opening panel and its pictures came as one";
}

TEST_F(GrowingLayerTest, APulseNeverFreezesWhatIsInside) {
    Image* spot = nullptr;
    GameObject* holder = Build(spot);
    for (int i = 0; i < 12; ++i) {
        // The scale climbs from 0.92 to 0.995 in six steps and then drops back, so it changes
        // every frame and never reaches 1.
        float s = 0.92f + 0.015f * static_cast<float>(i % 6);
        holder->transform()->localScale = {s, s, 1};
        // Changed in the middle of the second climb, at scale 0.95. A picture of the panel kept
        // from an earlier frame would still show the dot blue.
        if (i == 8) spot->color = {0, 0, 0, 1};
        Frame();
    }
    render->softwareShortcuts = false;
    // Both frames are drawn at 0.995, the scale of the last round, so the dot's colour and the way
    // of drawing are all that can set them apart.
    std::vector<Uint8> sdl = Frame();
    render->softwareShortcuts = true;
    std::vector<Uint8> shortcut = Frame();
    EXPECT_EQ(Differing(shortcut, sdl, 2), 0) << "the pulse is drawn as it is, the dot turned black";
}

}  // namespace
}  // namespace uitest
