// Draws the ad layer (engine/ads) with the render system's renderer, after
// every canvas of the frame: pictures through the texture cache, text lines
// rendered once and kept until the renderer goes.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/ads/AdPainter.h"

struct SDL_Texture;

namespace engine {

class RenderSystem;

class AdLayerPainter : public AdPainter {
public:
    explicit AdLayerPainter(RenderSystem& render) : m_render(render) {}
    ~AdLayerPainter() override;
    AdLayerPainter(const AdLayerPainter&) = delete;
    AdLayerPainter& operator=(const AdLayerPainter&) = delete;

    void Fill(const Rect& px, Color color) override;
    void Picture(const std::string& contentPath, const Rect& px) override;
    void Label(const std::string& text, const Rect& px, float pixelSize, Color color, bool centred) override;

private:
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint32_t generation = 0;
    };
    RenderSystem& m_render;
    std::unordered_map<std::string, TextTexture> m_texts;  // "px|text"
    std::string m_key;
};

}  // namespace engine
