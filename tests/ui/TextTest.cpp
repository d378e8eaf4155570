// Text drawn from the glyph cache: what a scene load warms, what a changed
// string still costs, and strings that draw nothing or odd characters.
#include "engine/ui/GlyphCache.h"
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
    Text *score = nullptr, *title = nullptr;
    GameObject* popup = nullptr;
    Load([&](Scene& s) {
        GameObject* canvas = MakeCanvas(s);
        score = Label(canvas, "Score", "Score: 0", {0, 400});
        popup = Ui(canvas, "Popup", {}, {600, 400});
        popup->SetActive(false);
        popup->transform()->localScale = {0, 0, 1};  // waits to pop in
        title = Label(popup, "Title", "Well done", {}, {600, 200});
        title->outlineWidth = 3;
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
    EXPECT_GT(Inked(100, 430, 440, 530), 100) << "the title is drawn";

    score->text = "Score: \xc3\xa9";  // é
    render->Render();
    EXPECT_EQ(Rasters(), warmed + 1) << "a character no text had: its glyph, once";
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
