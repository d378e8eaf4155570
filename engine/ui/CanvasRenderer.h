// The canvases' part of a frame (a screen pass of the RenderSystem): every
// root canvas by ascending sortingOrder (equal orders in hierarchy order),
// each drawn depth-first in hierarchy order (later siblings on top), skipping
// inactive objects and disabled components, CanvasGroup alphas multiplied down
// the tree, RectMask2D rectangles clipping what is below them. Every drawable
// on a canvas object but a world-only one is drawn there (graphics, particles).
//
// Growing layers: with the software renderer, a tree whose root grows or
// shrinks from one frame to the next while its insides hold still (a pop-up
// opening) is drawn once at its full size into a picture, which the frame then
// draws scaled (see the .cpp).
//
// One is made by every RenderSystem (registered in the .cpp).
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderSystem.h"

namespace engine {

class Canvas;

class CanvasRenderer : public ScreenPass {
public:
    explicit CanvasRenderer(RenderSystem& render) : m_render(render) {}
    ~CanvasRenderer() override;
    // The current render system's; null without one.
    static CanvasRenderer* Current();

    void Draw() override;
    void EndFrame() override;

    // A picture of one UI object and everything below it, as the frame would
    // draw them (nothing else of the scene): the part of its canvas inside
    // canvasArea (canvas units), at the screen's pixel size so every picture
    // is drawn from the textures the frame already uses. Opaque: the area is
    // first filled with the main camera's background colour. Main thread, at
    // any point of a frame; the frame's own drawing is not disturbed.
    // With maxWidth, a larger screen's picture is drawn smaller, at most that
    // many pixels wide (the textures scaled down), never made larger.
    bool CaptureObject(GameObject* root, const Rect& canvasArea, PixelImage& out, std::string& error,
                       int maxWidth = 0);
    // Screen-pixel bounds (top-left origin) of a UI object's rect, or of a
    // world object's sprite. False when it has neither.
    bool ScreenRectOf(const GameObject* go, Rect& screenRect);

private:
    void DrawTree(GameObject* go, const Affine& parentToScreen, float alpha);
    // A growing or shrinking tree drawn from a picture of it at full size;
    // false when it is drawn as it is.
    bool DrawGrowingLayer(GameObject* go, const Affine& parentToScreen, float alpha);
    void LayerBounds(GameObject* go, const Affine& toScreen, float& x0, float& y0, float& x1, float& y1);

    struct Root {
        Canvas* canvas;
        int sortingOrder;
        HierarchyKey key;
    };
    struct Layer {
        SDL_Texture* texture = nullptr;
        SDL_Rect bounds{};  // screen pixels of the tree at full size when it was made
        Affine full;        // the tree root's full-size matrix then
        uint64_t usedFrame = 0;
    };
    struct ScaleSeen {
        float scale = 1;
        uint64_t frame = 0;
        uint64_t smallFrame = 0;  // the last frame it was drawn at kSmall or less
    };
    // A layer while the scale is under kLayerBelow, when it was at kSmall or
    // less in the last kOpeningFrames (opening) or shrinks under kClosingBelow.
    static constexpr float kLayerBelow = 1.25f, kSmall = 0.25f, kClosingBelow = 0.9f;
    static constexpr int kOpeningFrames = 40;
    static constexpr int kLayerGraphics = 6;  // smaller trees are drawn as they are

    RenderSystem& m_render;
    std::vector<Root> m_roots;
    std::unordered_map<uint64_t, Layer> m_layers;
    std::unordered_map<uint64_t, ScaleSeen> m_layerScales;  // objects drawn at a scale other than 1
    uint64_t m_frameCount = 1;
};

}  // namespace engine
