// Draws a frame: the world's sprites and particles through the main camera,
// then the canvases over them.
//
// Contents:
//   frame         Draw (the frame loop's hook: Render + Present), Render, Screenshot
//   prewarm       Prewarm: decode every picture of the loaded scenes at its drawn size
//   coordinates   canvas ↔ screen ↔ world conversions, ScreenRectOf
//   primitives    what drawable components call from their Draw()
//
// Order within a frame: clear with the main camera's background colour; world
// sprites and world particle systems by sortingOrder, then hierarchy order;
// then every root canvas by ascending sortingOrder (equal orders in hierarchy
// order), each drawn depth-first in hierarchy order (later siblings on top),
// skipping inactive objects and disabled components, CanvasGroup alphas
// multiplied down the tree, RectMask2D rectangles clipping what is below them.
//
// Ownership: the RenderSystem owns the TextureCache of its backend's renderer.
// It is created after the backend's Init and destroyed before its Shutdown
// (the cache lets go of its textures either way). Registered with
// Engine::AddSystem by the runtime; a headless runtime leaves
// Engine::drawThisFrame off and calls Screenshot() when asked.
#pragma once
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Backend.h"
#include "engine/platform/DrawContext.h"
#include "engine/platform/PictureSource.h"
#include "engine/platform/SavePng.h"
#include "engine/platform/TextureCache.h"
#include "engine/ui/HierarchyOrder.h"

namespace engine {

class Canvas;
class PictureDiskCache;

class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(Backend& backend);
    ~RenderSystem() override;
    static RenderSystem* Current() { return s_current; }

    // ---- frame
    void Draw() override;  // Render, then Present
    void Render();         // the frame into the back buffer, not presented
    // Renders the current frame and writes it as a PNG.
    bool Screenshot(const std::string& path, std::string& error);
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
    void OnSceneUnloading() override { m_prewarmPending = true; }

    // ---- prewarm: every Image, Text, SpriteRenderer and ParticleSystem of the
    // loaded scenes, active or not, at the size it would be drawn now, and
    // every picture a PictureSource names, at the size its Image draws it.
    // Runs by itself before the first Render after a scene change.
    void Prewarm();
    // Start-up in a window: the next Prewarm warms what is active (what the
    // first frame draws; of a text, the letters it shows) and keeps each hidden
    // object, at its transform of that moment, and each text for its spare
    // letters, for later; every Render after it then warms the kept objects up
    // to the next picture or glyphs, until a scene change (a full Prewarm)
    // takes the rest. With a folder, the pictures of that first prewarm are
    // kept there rasterised for the next launch (PictureDiskCache), and read
    // from there when an earlier launch kept them.
    void DeferHiddenPrewarm(const std::string& pictureFolder = "");
    bool HiddenPrewarmWaiting() const { return !m_prewarmLater.empty(); }

    // ---- coordinates (canvas points for the 720 × 1280 reference; see Canvas.h)
    float CanvasScale() const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;
    Vec2 ScreenToCanvas(Vec2 screenPoint) const;
    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    // Screen-pixel bounds (top-left origin) of a UI object's rect, or of a
    // world object's sprite. False when it has neither.
    bool ScreenRectOf(const GameObject* go, Rect& screenRect);
    // Canvas space → screen pixels for one canvas.
    static Affine ScreenFromCanvas(const Canvas& canvas);

    // ---- primitives: local rectangles through an affine map to screen pixels
    // The texture (or a part of it) stretched over a local rectangle.
    void DrawTexture(SDL_Texture* texture, const SDL_Rect* source, const Rect& local, const Affine& toScreen,
                     Color tint, bool flipX = false, bool flipY = false);
    // A plain colour rectangle.
    void FillRect(const Rect& local, const Affine& toScreen, Color color);
    // A triangle fan (points[0] is the centre) with texture coordinates; tex may be null.
    void DrawFan(SDL_Texture* texture, const Vec2* points, const Vec2* uvs, int count, const Affine& toScreen,
                 Color tint);
    // Clipping to the screen bounds of a local rectangle, intersected with the
    // clip in force. False when nothing is left visible (still pushed).
    bool PushClip(const Rect& local, const Affine& toScreen);
    void PopClip();

    TextureCache& Textures() { return m_textures; }
    SDL_Renderer* Renderer() const { return m_backend.Renderer(); }
    Backend& backend() { return m_backend; }
    Color defaultBackground{0.99f, 0.95f, 0.88f, 1};
    // Drawn after every canvas, in screen pixels (the ad layer); part of every
    // frame and screenshot. While overlayCovers() says the overlay hides the
    // whole screen (a full-screen ad), nothing below it is drawn.
    std::function<void()> overlay;
    std::function<bool()> overlayCovers;
    int drawCallsLastFrame() const { return m_drawCalls; }
    // The software renderer's shortcuts: prepared copies (TextureCache) and
    // the render system's own loop for translucent rectangles. They draw the
    // same pixels as SDL does; off, SDL draws everything itself.
    bool softwareShortcuts = true;

private:
    struct Drawable {
        Component* component;
        int sortingOrder;
        HierarchyKey key;
    };
    void ClearToBackground();  // the main camera's background colour, opaque
    // The frame's clear, done before the first thing drawn unless that is an
    // opaque copy (opaqueDraw, its screen rectangle) covering the whole screen.
    void ClearUnlessCovered(const SDL_Rect* opaqueDraw);
    // A growing or shrinking tree drawn from a picture of it at full size; false
    // when it is drawn as it is (see the .cpp). EndLayers drops unused layers.
    // A straight copy of a texture with its own alpha only (no tint, no
    // fade) onto the screen, by the engine's pixel loop (BlendPixels: SDL's
    // bytes, several pixels at a time; a scaled one seen whole after SDL's own
    // linear stretch, as SDL draws it) where the screen is in memory and the
    // texture can be read; false where SDL must draw it.
    bool BlendOntoScreen(SDL_Texture* tex, const SDL_Rect* src, const SDL_Rect& at);
    // A picture drawn into the render target `target` (still set), as a
    // texture the pixel loops can read; `target` itself if that fails.
    SDL_Texture* Readable(SDL_Texture* target, int w, int h);
    bool DrawGrowingLayer(GameObject* go, const Affine& parentToScreen, float alpha);
    void LayerBounds(GameObject* go, const Affine& toScreen, float& x0, float& y0, float& x1, float& y1);
    void EndLayers();
    // The draw from a prepared copy (see TextureCache); false when it is drawn
    // as it is. `whole` is the straight draw's pixel rectangle, null when it turns.
    bool DrawFromCopy(SDL_Texture* tex, const SDL_Rect* src, const SDL_Rect* whole, const SDL_FRect& exact,
                      double angle, int flip, const Uint8 rgb[3], Uint8 alpha, bool opaque);
    // A new w × h picture of transparent pixels, drawn into from now on;
    // `previous` is the target to go back to.
    SDL_Texture* BeginClearPicture(int w, int h, SDL_Texture*& previous);
    SDL_Texture* MakeCopy(SDL_Texture* tex, const SDL_Rect* src, const SDL_Rect* whole, const SDL_FRect& exact,
                          double angle, int flip, const Uint8 rgb[3], bool opaque, const SDL_Rect& visible);
    void DrawWorld();
    void DrawCanvasTree(GameObject* go, const Affine& parentToScreen, float alpha);
    void ApplyClip();
    // The transform go's pictures are warmed with; sets inCanvas when go holds the root canvas.
    Affine PrewarmTransform(GameObject* go, const Affine& parentToScreen, bool& inCanvas);
    void PrewarmComponents(GameObject* go, const Affine& toScreen, bool inCanvas, bool shownOnly = false);
    // Warms go and below; with activeOnly an inactive object and its subtree are kept for later.
    void PrewarmTree(GameObject* go, const Affine& parentToScreen, bool inCanvas, bool activeOnly);
    void KeepForPrewarm(GameObject* go, const Affine& toScreen, bool inCanvas);
    void PrewarmLaterStep();  // the kept objects up to the next picture warmed
    // What PrewarmTree multiplies down to the object (local → screen pixels).
    Affine PrewarmMatrix(GameObject* go, bool& inCanvas);
    void PrewarmShown(const PictureSource::Shown& shown);
    void KeepPicturesOf(GameObject* go);  // their pictures survive this warm's sweep
    Affine ScreenFromWorld() const;

    static inline RenderSystem* s_current = nullptr;
    Backend& m_backend;
    TextureCache m_textures;
    std::vector<Drawable> m_drawables;
    std::vector<SDL_Rect> m_clips;
    std::vector<PictureSource::Shown> m_shown;  // named by PictureSources during a prewarm
    bool m_prewarmPending = true;
    struct LaterPrewarm {
        Ref<GameObject> go;
        Affine toScreen;  // as it was when the object was kept
        bool inCanvas;
    };
    std::vector<LaterPrewarm> m_prewarmLater;  // in the order they are warmed
    size_t m_prewarmLaterNext = 0;
    bool m_deferHidden = false;
    std::unique_ptr<PictureDiskCache> m_firstFrameDisk;  // for the deferred prewarm only
    bool m_clearPending = false;
    bool m_copies = false;  // this frame draws from prepared copies (software renderer)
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
    std::unordered_map<uint64_t, Layer> m_layers;
    std::unordered_map<uint64_t, ScaleSeen> m_layerScales;  // objects drawn at a scale other than 1
    uint64_t m_frameCount = 1;
    bool m_inLayer = false;         // drawing a layer, or from one: no prepared copies
    bool m_layerFirstDraw = false;  // the next picture replaces the layer's pixels
    int m_screenW = 0, m_screenH = 0;
    int m_drawCalls = 0;
};

}  // namespace engine
