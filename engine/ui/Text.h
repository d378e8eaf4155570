// A text label, wrapped within its rect.
//
// fontSize is in canvas units; the text is laid out at the pixel size it is
// drawn at (TextLayout: SDL_ttf's wrapping, kerning and alignment) from the
// glyphs of the TextureCache's GlyphCache, and composed into a texture kept
// until the text, font, size, wrap width, alignment or outline changes
// (colour changes are free: the texture is white and tinted when drawn).
// Composing rasterises only glyphs the cache lacks. The body's texture is the
// laid-out box and the outline's the box SDL_ttf renders the outlined string
// in, centred on it, so a texture drawn a little off its size (a canvas
// scale) samples as SDL_ttf's surfaces did.
//
// While the drawn size is changing (a scale animation) the existing texture
// is scaled, unless that would more than double it. Once the size holds still
// (to a hundredth of a pixel from one draw to the next) it is composed sharp
// at once if the glyphs of that size are cached, and otherwise only after
// kSettleDraws draws at that size: the turning point of a pulse or a pop,
// where the size holds for a draw or two, composes from cached glyphs or not
// at all, and a size a text stays at gets its glyphs rasterised. A string
// changed while its size moves is composed at the size composed or warmed
// before if that rasterises nothing, and scaled.
// Prewarm (every text of a loaded scene, at the size it is drawn at) caches
// the glyphs of the text and of kRuntimeCharacters (those not with
// DrawContext::shownOnly) and composes the texture, so a scene plays without
// rasterising a glyph, even as counters and messages change their strings.
// alignment: 0 upper-left, 1 upper-centre, 2 upper-right, 3..5 middle, 6..8
// lower; 4 is middle-centre. outlineWidth (canvas units) draws an outline of
// outlineColor around the glyphs, under them.
//
// The texture is made on the TextureCache's renderer and freed with the
// text (DestroyOwned: only while that renderer lives).
#pragma once
#include <SDL.h>

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
    ENGINE_CLASS(Text, Graphic)
public:
    enum Alignment {
        UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
    };
    static constexpr Color kPlum{0x4A / 255.0f, 0x2C / 255.0f, 0x5A / 255.0f, 1};
    // What strings set at run time are made of besides a scene's own texts
    // (numbers, day counters, messages): printable ASCII, warmed for every
    // (font, size, outline) a scene's texts use. Over the kitchen game that
    // is about 100 ms more of loading in all (digits and punctuation only:
    // about 70 ms; all of it: about 170 ms), and no message pop-up
    // rasterises its letters while it opens.
    static constexpr const char* kRuntimeCharacters =
        " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";

    std::string text;
    std::string font;  // content path; empty: TextureCache::kDefaultFont
    float fontSize = 40;
    int alignment = MiddleCenter;
    Color outlineColor = kPlum;
    float outlineWidth = 0;

    ~Text() override;
    void Draw(DrawContext& ctx) override;
    void Prewarm(DrawContext& ctx) override;
    bool WarmsAgainLater() const override { return true; }  // its spare letters

    // Draws at one uncached size before the text is composed there.
    static constexpr int kSettleDraws = 30;

    // How many times the text was composed into a texture (tests and
    // benchmarks): what a text change still costs once its glyphs are cached.
    int renderCount() const { return m_renderCount; }
    // How many glyphs its prewarms and compositions rasterised (the cache's
    // total is GlyphCache::RasterCount).
    int rasterCount() const { return m_rasterCount; }

private:
    struct Settings {
        int px = 0, wrapPx = -1, outlinePx = -1;
        bool operator==(const Settings&) const = default;
    };
    Settings SettingsAt(float drawnSize) const;
    bool SameContent(const DrawContext& ctx) const;
    // Whether laying the text out at `s` rasterises nothing.
    bool Cached(const DrawContext& ctx, const Settings& s) const;
    // Whether the same content, drawn at a size composed for `m_settings`,
    // is composed again at `s` now (rather than scaled).
    bool Sharpens(const DrawContext& ctx, const Settings& s) const;
    // Where a changed string drawn at `s` is composed: there, unless `s` is a
    // size passed through whose glyphs are not cached while those of the size
    // composed (or, for a text empty until then, warmed) before are: a
    // message set as its pop-up grows.
    Settings NewContentSettings(const DrawContext& ctx, const Settings& s) const;
    void Compose(DrawContext& ctx, const Settings& s);
    void FreeTextures();

    SDL_Texture* m_body = nullptr;
    SDL_Texture* m_outline = nullptr;
    uint32_t m_generation = 0;
    bool m_composed = false;  // m_rendered* and m_settings describe the textures (none: nothing draws)
    std::string m_renderedText, m_renderedFont;
    int m_alignColumn = -1;
    Settings m_settings;
    int m_boxW = 0, m_boxH = 0;          // the body's texture, the laid-out box, in pixels
    int m_outlineW = 0, m_outlineH = 0;  // the outline's
    int m_warmedPx = 0;                  // the pixel size of the last Prewarm
    float m_stillSize = 0;               // the drawn size, and how many draws it has held
    int m_stillDraws = 0;
    int m_renderCount = 0, m_rasterCount = 0;
};

}  // namespace engine
