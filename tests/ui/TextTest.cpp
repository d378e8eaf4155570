// Text drawn from the glyph cache: what a scene load warms, what a changed
// string and a scale animation still cost, outlines drawn as SDL_ttf's own
// pictures were, and strings that draw nothing or odd characters.
#include <SDL_ttf.h>

#include "engine/render/GlyphCache.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiFixture.h"

namespace uitest {
namespace {

class TextTest : public UiFixture {
protected:
    static Text* Label(GameObject* parent, const std::string& name, const std::string& s, Vec2 pos = {},
                       Vec2 size = {600, 120}) {
        auto* t = Ui(parent, name, pos, size)->AddComponent<Text>();
        t->text = s;
        t->fontSize = 60;
        return t;
    }
    int Rasters() { return render->Textures().Glyphs().RasterCount(); }
    // Pixels of the last frame inside a screen rectangle that are not the background.
    int Inked(int x0, int y0, int x1, int y1) {
        Color bg = render->defaultBackground;
        Rgba want{int(std::lround(bg.r * 255)), int(std::lround(bg.g * 255)), int(std::lround(bg.b * 255)), 255};
        int n = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2) n += Near(Pixel(x, y), want, 8) ? 0 : 1;
        return n;
    }
};

TEST_F(TextTest, ASceneLoadWarmsWhatItsTextsAndTheirCountersNeed) {
    Text *score = nullptr, *title = nullptr, *message = nullptr;
    GameObject* popup = nullptr;
    Load([&](Scene& s) {
        GameObject* canvas = MakeCanvas(s);
        score = Label(canvas, "Score", "Score: 0", {0, 400});
        popup = Ui(canvas, "Popup", {}, {600, 400});
        popup->SetActive(false);
        popup->transform()->localScale = {0, 0, 1};  // waits to pop in
        title = Label(popup, "Title", "Well done", {}, {600, 200});
        title->outlineWidth = 3;
        message = Label(popup, "Message", "", {0, -150}, {600, 100});  // set when the pop-up opens
    });
    Step();
    render->Render();  // the first draw after a load prewarms
    int warmed = Rasters();
    EXPECT_GT(warmed, 0);
    EXPECT_EQ(score->renderCount(), 1);
    EXPECT_EQ(title->renderCount(), 1) << "hidden texts are composed at the load too";

    score->text = "Score: 1,250 XP!";  // printable ASCII is warmed with every text
    render->Render();
    EXPECT_EQ(Rasters(), warmed);
    EXPECT_EQ(score->renderCount(), 2) << "a changed string is one composition";

    popup->SetActive(true);
    message->text = "Try again later!";
    for (int i = 0; i <= 20; ++i) {
        float t = i / 20.0f;
        float s = t < 0.7f ? t / 0.7f * 1.15f : 1.15f - (t - 0.7f) / 0.3f * 0.15f;
        popup->transform()->localScale = {s, s, 1};
        Step();
        render->Render();
    }
    render->Render();
    EXPECT_EQ(Rasters(), warmed) << "popping in draws the warmed texture scaled, then as it was";
    EXPECT_EQ(title->renderCount(), 1);
    EXPECT_EQ(message->renderCount(), 1) << "the message, set as it grows, is composed at the size warmed";
    EXPECT_GT(Inked(100, 430, 440, 530), 100) << "the title is drawn";

    score->text = "Score: \xc3\xa9";  // é
    render->Render();
    EXPECT_EQ(Rasters(), warmed + 1) << "a character no text had: its glyph, once";
}

TEST_F(TextTest, APopComposesAtItsTurningPointsOnlyFromCachedGlyphs) {
    // A daily reward's tile: 1 to 1.14 and back, its size holding for a draw
    // or two where it turns, as an eased clip's does.
    Text* day = nullptr;
    Load([&](Scene& s) {
        day = Label(MakeCanvas(s), "Day", "Day 1", {}, {164, 44});
        day->fontSize = 32;
        day->outlineWidth = 3;
    });
    Step();
    render->Render();
    const int warmed = Rasters();
    auto scaleTo = [&](float s, int draws) {
        day->transform()->localScale = {s, s, 1};
        for (int i = 0; i < draws; ++i) render->Render();
    };
    auto pop = [&](int holdAtTheTop) {
        for (float s : {1.03f, 1.08f, 1.12f, 1.138f}) scaleTo(s, 1);
        scaleTo(1.14f, holdAtTheTop);
        for (float s : {1.12f, 1.07f, 1.02f}) scaleTo(s, 1);
        scaleTo(1, 2);
    };
    pop(2);
    pop(3);
    EXPECT_EQ(Rasters(), warmed) << "no glyph of the sizes passed through";
    EXPECT_EQ(day->renderCount(), 1) << "the texture of the load, scaled";

    scaleTo(1.14f, Text::kSettleDraws);
    EXPECT_EQ(day->renderCount(), 1);
    scaleTo(1.14f, 1);
    EXPECT_EQ(day->renderCount(), 2) << "a size held still is composed sharp";
    EXPECT_GT(Rasters(), warmed);
    const int atTheTop = Rasters();
    scaleTo(1, 1);
    EXPECT_EQ(day->renderCount(), 2) << "moving back";
    scaleTo(1, 1);
    EXPECT_EQ(day->renderCount(), 3) << "at the warmed size again, composed at once";
    pop(2);
    EXPECT_EQ(day->renderCount(), 5) << "both turning points' sizes are cached now";
    EXPECT_EQ(Rasters(), atTheTop);
}

TEST_F(TextTest, AnOutlinedTextDrawsAsSdlTtfsOwnPicturesWouldAtTheSameScale) {
    // 46 units on the 540 x 960 screen are 34.5 pixels: composed at 35, with a
    // 2-pixel outline, and drawn a little smaller, as the title banner is.
    GameObject* canvas = nullptr;
    Text* title = nullptr;
    Load([&](Scene& s) {
        canvas = MakeCanvas(s);
        title = Label(canvas, "Title", "Smoothie Swirl", {}, {380, 60});
        title->fontSize = 46;
        title->outlineWidth = 3;
    });
    Step();
    render->Render();
    render->Render();
    const SDL_Rect area{60, 420, 420, 120};
    auto capture = [&] {
        std::vector<Rgba> out;
        for (int y = area.y; y < area.y + area.h; ++y)
            for (int x = area.x; x < area.x + area.w; ++x) out.push_back(Pixel(x, y));
        return out;
    };
    const std::vector<Rgba> ours = capture();

    // SDL_ttf's body and outlined pictures of the string, each stretched over
    // its box (the outline's centred on the body's) on the background alone.
    title->gameObject()->SetActive(false);
    render->Render();
    TTF_Font* f = render->Textures().Font("", 35);
    ASSERT_NE(f, nullptr);
    TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* pictures[2] = {};
    for (int outline : {0, 2}) {
        TTF_SetFontOutline(f, outline);
        pictures[outline / 2] = TTF_RenderUTF8_Blended_Wrapped(f, "Smoothie Swirl", SDL_Color{255, 255, 255, 255}, 289);
        ASSERT_NE(pictures[outline / 2], nullptr) << TTF_GetError();
    }
    TTF_SetFontOutline(f, 0);
    const Affine toScreen = canvas->GetComponent<Canvas>()->ScreenFromCanvas();
    const float u = 46.0f / 35;
    const float bw = pictures[0]->w * u, bh = pictures[0]->h * u, ow = pictures[1]->w * u, oh = pictures[1]->h * u;
    const Rect body{-bw / 2, -bh / 2, bw, bh}, outline{-ow / 2, -oh / 2, ow, oh};
    for (int i : {1, 0}) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(render->Textures().Renderer(), pictures[i]);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        render->DrawTexture(t, nullptr, i ? outline : body, toScreen, i ? Text::kPlum : Color::White());
        SDL_RenderFlush(render->Textures().Renderer());
        SDL_DestroyTexture(t);
        SDL_FreeSurface(pictures[i]);
    }
    const std::vector<Rgba> theirs = capture();

    // A tinted draw prepared as a copy (the text's second frame) rounds a
    // level or two apart from a direct one (the reference's only draw).
    int differ = 0, inked = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        differ += Near(ours[i], theirs[i], 3) ? 0 : 1;
        inked += Near(theirs[i], {255, 255, 255, 255}, 8) ? 1 : 0;
    }
    EXPECT_GT(inked, 500) << "the reference is drawn in the area";
    EXPECT_EQ(differ, 0) << "pixels of " << ours.size();
}

TEST_F(TextTest, StringsThatDrawNothingOrOddCharactersNeitherCrashNorRepeatWork) {
    struct Case {
        const char* name;
        std::string text, font;
        bool draws;
        int compositions;  // after three frames
    } cases[] = {
        {"empty", "", "", false, 0},
        {"blanks only", "   \n ", "", false, 1},
        {"missing font", "Hello", "fonts/not_there.ttf", false, 0},
        {"invalid UTF-8", "\xff\xfe ok \xc3(\xed\xa0\x80 \xf4\x90\x80\x80 \xe2\x82", "", true, 1},
        {"a codepoint the font lacks", "\xe4\xb8\xad ok", "", true, 1},
    };
    for (const Case& c : cases) {
        Text* t = nullptr;
        Load([&](Scene& s) {
            t = Label(MakeCanvas(s), "Label", "");
            t->font = c.font;
        });
        t->text = c.text;  // set after the load: the first draw composes
        Step();
        for (int i = 0; i < 3; ++i) render->Render();
        EXPECT_EQ(t->renderCount(), c.compositions) << c.name;
        EXPECT_EQ(Inked(0, 400, 540, 560) > 20, c.draws) << c.name;
    }
    int lines = 0;
    for (const std::string& l : LogSink::History()) lines += l.find("fonts/not_there.ttf") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1) << "a missing font is logged once";
}

}  // namespace
}  // namespace uitest
