// Draws a frame: the world's drawables through the main camera, then the
// screen passes (the ui's canvases) over them, then the overlay.
//
// Contents:
//   frame         Draw (the frame loop's hook: Render + Present), Render, Screenshot
//   registered    world drawables and screen passes, made known once by their folders
//   pictures      drawing into a picture instead of the screen
//   prewarm       Prewarm: decode every picture of the loaded scenes at its drawn size
//   coordinates   reference canvas ↔ screen ↔ world conversions, ScreenRectOf
//   primitives    what drawables call from their Draw()
//
// Order within a frame: clear with the main camera's background colour; the
// world drawables (the sprites, and what the registered collectors give) by
// sortingOrder, then hierarchy order; then each screen pass in the order they
// were registered; then the overlay. The render system knows no drawable's
// kind: it finds them as Drawable components, and the prewarm switches to
// screen space under a ScreenSpace component (Drawable.h).
//
// Ownership: the RenderSystem owns the TextureCache of its backend's renderer,
// and one of every registered screen pass. It is created after the backend's
// Init and destroyed before its Shutdown (the cache lets go of its textures
// either way). Registered with Engine::AddSystem by the runtime; a headless
// runtime leaves Engine::drawThisFrame off and calls Screenshot() when asked.
#pragma once
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/HierarchyOrder.h"
#include "engine/platform/Backend.h"
#include "engine/render/Drawable.h"
#include "engine/render/PictureSource.h"
#include "engine/render/SavePng.h"
#include "engine/render/TextureCache.h"

namespace engine {

class PictureDiskCache;
class RenderSystem;

// Drawn by the frame after the world, in screen space, by its own walk of its
// own trees (the ui's canvases). Every RenderSystem makes one of each kind
// registered with RenderSystem::AddScreenPass.
class ScreenPass {
public:
    virtual ~ScreenPass() = default;
    virtual void Draw() = 0;    // after the world, before the overlay
    virtual void EndFrame() {}  // after the overlay
};

// Axis-aligned screen bounds of a local rectangle through m.
void ScreenBounds(const Rect& local, const Affine& m, float& x0, float& y0, float& x1, float& y1);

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
    void OnSceneUnloading() override { m_prewarmPending = true; }

    // ---- registered: each kind once, from a static initialiser of its folder
    struct WorldDraw {
        Component* component;
        Drawable* drawable;
        int sortingOrder;
        HierarchyKey key;
        static WorldDraw Of(Component* c, Drawable* d, int sortingOrder) {
            return {c, d, sortingOrder, HierarchyKey::Of(c->gameObject())};
        }
    };
    // Adds the enabled world drawables of one kind to a frame's list.
    using WorldCollector = void (*)(std::vector<WorldDraw>& out);
    static void AddWorldDrawables(WorldCollector collect);
    using PassMaker = std::unique_ptr<ScreenPass> (*)(RenderSystem& render);
    static void AddScreenPass(PassMaker make);
    // This render system's pass of that kind; null when none was registered.
    template <class T>
    T* Pass() const {
        for (const auto& p : m_passes)
            if (auto* t = dynamic_cast<T*>(p.get())) return t;
        return nullptr;
    }

    // ---- pictures: for a screen pass that draws a tree once and shows it as one picture
    // Whether this frame may draw from such pictures: the software renderer's
    // shortcuts are on and nothing is being drawn into a picture already.
    bool PicturesThisFrame() const { return m_copies && !m_inPicture; }
    // A new picture of `bounds` (screen pixels), transparent, with what `draw`
    // draws into it through the matrices it is given (screen → picture pixels
    // is `shift`); the frame's clips and pending clear wait meanwhile, and the
    // first thing drawn replaces the transparent pixels instead of blending
    // over them. Readable by the pixel loops, blending; null when none could
    // be made. The caller destroys it.
    SDL_Texture* DrawIntoPicture(const SDL_Rect& bounds, const std::function<void(const Affine& shift)>& draw);
    // Such a picture drawn over a local rectangle (no prepared copy: it moves every frame).
    void DrawPicture(SDL_Texture* picture, const Rect& local, const Affine& toScreen, Color tint);
    // A w × h picture read back into `out`, opaque: filled with the main
    // camera's background colour, then what `draw` draws. Main thread, at any
    // point of a frame; the frame's own drawing is not disturbed.
    bool DrawIntoImage(int w, int h, const std::function<void()>& draw, PixelImage& out, std::string& error);
    // The screen's size in pixels as this frame draws it.
    SDL_Rect ScreenPixels() const { return {0, 0, m_screenW, m_screenH}; }

    // ---- prewarm: every drawable of the loaded scenes, active or not, at the
    // size it would be drawn now (one drawn on a canvas only, when it is under
    // a ScreenSpace), and every picture a PictureSource names, at the size the
    // drawable that will show it draws it.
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

    // ---- coordinates (canvas points for the reference resolution, ReferenceScale.h)
    float CanvasScale() const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;
    Vec2 ScreenToCanvas(Vec2 screenPoint) const;
    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    // Screen-pixel bounds (top-left origin) of a world object's sprite; false
    // when it has none (a UI object's: CanvasRenderer::ScreenRectOf).
    bool ScreenRectOf(const GameObject* go, Rect& screenRect);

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
    // Drawn after every screen pass, in screen pixels (the ad layer); part of every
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
    void ClearToBackground();  // the main camera's background colour, opaque
    // The frame's clear, done before the first thing drawn unless that is an
    // opaque copy (opaqueDraw, its screen rectangle) covering the whole screen.
    void ClearUnlessCovered(const SDL_Rect* opaqueDraw);
    // A straight copy of a texture with its own alpha only (no tint, no
    // fade) onto the screen, by the engine's pixel loop (BlendPixels: SDL's
    // bytes, several pixels at a time; a scaled one seen whole after SDL's own
    // linear stretch, as SDL draws it) where the screen is in memory and the
    // texture can be read; false where SDL must draw it.
    bool BlendOntoScreen(SDL_Texture* tex, const SDL_Rect* src, const SDL_Rect& at);
    // A picture drawn into the render target `target` (still set), as a
    // texture the pixel loops can read; `target` itself if that fails.
    SDL_Texture* Readable(SDL_Texture* target, int w, int h);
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
    void ApplyClip();
    // The transform go's pictures are warmed with; sets inCanvas when go lays out its tree in screen space.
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
    std::vector<WorldDraw> m_drawables;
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
    bool m_inPicture = false;          // drawing into a picture, or from one: no prepared copies
    bool m_firstDrawReplaces = false;  // the next thing drawn replaces the picture's pixels
    int m_screenW = 0, m_screenH = 0;
    int m_drawCalls = 0;
    std::vector<std::unique_ptr<ScreenPass>> m_passes;  // in the order their kinds were registered
};

}  // namespace engine
