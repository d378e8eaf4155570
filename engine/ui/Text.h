// A text label, wrapped within its rect.
//
// fontSize is in canvas units; the text is rendered at the pixel size it is
// drawn at, into a texture kept until the text, font, size, wrap width,
// alignment or outline changes (colour changes are free: the texture is
// white and tinted when drawn). While the drawn size is changing (a scale
// animation) the existing texture is scaled; it is re-rendered sharp once the
// size holds still. alignment: 0 upper-left, 1 upper-centre, 2 upper-right,
// 3..5 middle, 6..8 lower; 4 is middle-centre. outlineWidth (canvas units)
// draws an outline of outlineColor around the glyphs.
#pragma once
#include <string>

#include "engine/ui/Graphic.h"

struct SDL_Texture;

namespace engine {

class Text : public Graphic {
    ENGINE_CLASS(Text, Graphic)
public:
    enum Alignment {
        UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
    };
    static constexpr Color kPlum{0x4A / 255.0f, 0x2C / 255.0f, 0x5A / 255.0f, 1};

    std::string text;
    std::string font;  // content path; empty: TextureCache::kDefaultFont
    float fontSize = 40;
    int alignment = MiddleCenter;
    Color outlineColor = kPlum;
    float outlineWidth = 0;

    ~Text() override;
    void Draw(DrawContext& ctx) override;
    void Prewarm(DrawContext& ctx) override;

    // How many times the text was rendered to a texture (tests).
    int renderCount() const { return m_renderCount; }

private:
    bool Render(DrawContext& ctx, int pixelSize, int wrapPixels, int outlinePixels);
    void FreeTextures();

    SDL_Texture* m_body = nullptr;
    SDL_Texture* m_outline = nullptr;
    uint32_t m_generation = 0;
    std::string m_renderedText, m_renderedFont;
    int m_px = 0, m_wrapPx = -1, m_alignColumn = -1, m_outlinePx = -1;
    int m_bodyW = 0, m_bodyH = 0, m_outlineW = 0, m_outlineH = 0;
    float m_lastSize = 0;
    int m_renderCount = 0;
};

}  // namespace engine
