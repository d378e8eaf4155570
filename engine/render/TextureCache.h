// Pictures and fonts, decoded when a scene loads and kept while it plays.
//
// Textures are keyed by (content path, pixel width, pixel height). An SVG is
// rasterised at the size it is drawn (stretched to that size, as an image
// fills its rectangle); a PNG has one texture at its own size. Prewarm()
// rasterises at an exact size, which is what a scene load does for every
// picture it holds (RenderSystem::Prewarm, between BeginWarm and EndWarm,
// which also lets go of the pictures the new scene does not ask for). One
// texture serves the draws of its shape down to half its size, so a picture
// seldom has two. A draw at a size that is not in the cache reuses the
// closest texture of that file (of the draw's shape first) that is larger, or
// at most a bucket smaller, and only rasterises when there is none, at the size
// rounded up to a bucket (steps of 12 %), so a scale animation costs a few
// rasterisations at most and a prewarmed one none. Large pictures a scene
// shows only later wait as quarter-size previews, sharpened on a worker
// thread when first drawn (PrewarmPreview).
//
// Copies: the software renderer's prepared copies of still, transformed
// draws live here too (FindCopy, KeepCopy, EndFrame).
//
// A file that cannot be read is logged once (LogError with the path) and draws
// nothing. Content paths are relative to the content root ("art/ui/btn_play.svg").
//
// Ownership: the cache owns its textures and fonts. It belongs to one
// renderer; the backend calls ForgetRenderer() (a renderer-going hook) before destroying it, after
// which the cache holds nothing and hands out nothing.
#pragma once
#include <SDL_ttf.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class GlyphCache;
class PictureDiskCache;

class TextureCache {
public:
    static constexpr const char* kDefaultFont = "fonts/Quicksand-Bold.ttf";

    explicit TextureCache(SDL_Renderer* renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The folder content paths are relative to (default: the source tree's content/).
    static void SetContentRoot(std::string dir);
    static const std::string& ContentRoot();
    static std::string Resolve(const std::string& contentPath);

    // The texture to draw `path` at w × h pixels (see the policy above); nullptr
    // when the file is missing or broken. Never decodes a size twice.
    SDL_Texture* Get(const std::string& path, int w, int h);
    // Rasterises at exactly w × h unless the picture has that size already,
    // or a larger one of the same shape at most twice as large, which then
    // draws it. A new size replaces the smaller ones of its shape it can draw
    // that way: a picture is kept at one size unless its draws differ more.
    SDL_Texture* Prewarm(const std::string& path, int w, int h);
    // A scene load's warming: between BeginWarm and EndWarm, Prewarm only notes
    // what is asked for; EndWarm lets go of every picture that nothing asked for
    // since BeginWarm (pictures added with AddPng excepted), then rasterises
    // what was asked, so the old scene's pictures are gone before the new
    // scene's are made.
    void BeginWarm();
    void EndWarm();
    // While set, a rasterisation first looks for the picture's pixels there and
    // keeps what it makes there (counted as a rasterisation either way): a
    // window's first prewarm sets it (RenderSystem::DeferHiddenPrewarm).
    PictureDiskCache* diskCache = nullptr;
    // A large picture a scene may show but does not show yet (one of many
    // backgrounds to choose from): warmed at a quarter of its size, and drawn
    // from that when first asked for while a worker thread rasterises it at
    // the size asked; the sharp texture replaces the preview in a later frame
    // and goes again once the picture has not been drawn for kSharpFrames.
    void PrewarmPreview(const std::string& path, int w, int h);
    // Takes the pictures the worker has finished (call once a frame). With
    // waitForRefinements (runs whose frames do not keep time, which must draw
    // the same frames every time) a picture asked for kRefinementFrames frames
    // ago is taken then, waited for if need be and never sooner, so it
    // always arrives in the same frame.
    void Poll();
    bool waitForRefinements = false;
    // While above 0, Prewarm warms pictures of at least that many pixels as
    // previews (the render system sets it for pictures not shown yet).
    long long previewFrom = 0;
    static constexpr int kRefinementFrames = 12;
    static constexpr int kSharpFrames = 60;
    int RefineCount() const { return m_refineCount; }  // rasterisations done by the worker
    // A picture that did not come from the content folder (a downloaded
    // package's entry), under a key of the caller's ("downloaded:7/icon.png").
    // PNG only, its size read from the header and capped (PngInfo) before it is
    // decoded. False with the reason, and nothing kept, otherwise. An earlier
    // picture of the same key is replaced.
    bool AddPng(const std::string& key, const unsigned char* data, size_t size, std::string& error);
    // Lets go of a picture and its textures (a picture added with AddPng that
    // is no longer shown). A later Get of the key loads it again as a path.
    void Remove(const std::string& key);
    // The picture's own size in pixels (an SVG's width/height or viewBox).
    bool NaturalSize(const std::string& path, Vec2& out);

    // A TTF font at a pixel size (path empty: the default font); nullptr when missing.
    TTF_Font* Font(const std::string& path, int pixelSize);
    // The glyphs of these fonts, rasterised once each (engine/render/GlyphCache.h).
    GlyphCache& Glyphs();

    // A texture of the surface in the screen's pixel layout; *opaque (when
    // given) says whether every pixel is opaque, in which case the texture
    // is drawn without blending. The surface stays the caller's (its pixels
    // may have been reordered).
    static SDL_Texture* FromSurface(SDL_Renderer* renderer, SDL_Surface* surface, bool* opaque = nullptr);
    // Whether the renderer draws into memory (SDL's software renderer). Its
    // textures are made lockable (streaming), which costs it nothing, so the
    // RenderSystem's own pixel loops can read them.
    static bool DrawsInMemory(SDL_Renderer* renderer);
    // Whether every one of w × h ARGB8888 pixels, `pitch` bytes a row, is opaque.
    static bool AllOpaque(const void* pixels, int pitch, int w, int h);
    // True for a cached picture without a transparent pixel.
    bool IsOpaque(SDL_Texture* texture) const { return m_opaque.count(texture) != 0; }

    // ---- prepared copies (the software renderer's): a draw that scales,
    // rotates, flips or tints a texture and is repeated unchanged from one
    // frame to the next is drawn from a copy made once, at that size, angle
    // and colour and cut to the part of it that is visible (a straight draw
    // seen whole has one copy wherever it lies: its key's corners are 0); the copy is then
    // one plain copy a frame. The RenderSystem makes the copies; the cache
    // keeps them, lets go of those not drawn for two frames, and of every copy
    // of a texture when the texture goes.
    struct CopyKey {
        SDL_Texture* source = nullptr;
        int srcX = 0, srcY = 0, srcW = -1, srcH = -1;  // srcW -1: the whole texture
        float x = 0, y = 0, w = 0, h = 0;              // where the draw puts the texture (screen pixels)
        int angleCentidegrees = 0;
        int flip = 0;
        uint32_t rgb = 0xFFFFFF;
        int visibleX = 0, visibleY = 0, visibleW = 0, visibleH = 0;  // the part of the screen kept
        bool operator==(const CopyKey& o) const;
    };
    // The copy for the key, or nullptr; makeNow is set when the same draw was
    // asked for in the previous frame too (it holds still: worth a copy).
    SDL_Texture* FindCopy(const CopyKey& key, bool& makeNow);
    // Whether a copy of that many bytes fits the budget of EndFrame.
    bool CopyFits(size_t bytes) const { return m_copyBytes + bytes <= m_copyBudget; }
    void KeepCopy(const CopyKey& key, SDL_Texture* copy, size_t bytes);
    // A frame was drawn: copies not drawn in it nor in the one before go; the
    // budget for copies becomes `budgetBytes`.
    void EndFrame(size_t budgetBytes);
    size_t CopyBytes() const { return m_copyBytes; }

    // The most pixels a picture is rasterised at; a larger draw scales it up
    // (0: no limit). The default, twice a 1080 x 1920 screen, is reached only
    // by pictures that overfill a large tablet's screen several times.
    static constexpr int kDefaultMaxPixels = 2 * 1080 * 1920;
    int maxPixels = kDefaultMaxPixels;

    // Sizes round up to these steps: 8, then about 12 % apart.
    static int Bucket(int pixels);

    // Counters for tests and benchmarks.
    int RasterCount() const { return m_rasterCount; }  // decodes and rasterisations so far
    // Called with the path and pixel size of every decode and rasterisation
    // (tests and benchmarks that need to say which picture it was).
    static inline void (*onRaster)(const std::string& path, int w, int h) = nullptr;
    size_t TextureCount() const;
    size_t PictureBytes() const;  // the pixels of every picture's textures (copies apart)

    // Textures that other objects create on this renderer (rendered text) are
    // tagged with the cache's generation; DestroyOwned frees one only while
    // that renderer is alive.
    uint32_t Generation() const { return m_generation; }
    SDL_Renderer* Renderer() const { return m_renderer; }
    static TextureCache* Live() { return s_live; }
    static void DestroyOwned(SDL_Texture* texture, uint32_t generation);
    // Called by a backend right before it destroys its renderer.
    static void ForgetRenderer(SDL_Renderer* renderer);

private:
    // A lockable texture with an ARGB8888 surface's pixels, for a renderer
    // that draws into memory; nullptr for any other (or on failure).
    static SDL_Texture* SoftwareTextureFrom(SDL_Renderer* renderer, const SDL_Surface& argb);
    struct Sized {
        int w, h;
        SDL_Texture* texture;
    };
    struct Picture {
        bool loaded = false;  // the file was read
        bool missing = false;
        bool svg = false;
        Vec2 natural;
        std::string source;    // SVG text, kept to rasterise more sizes
        std::vector<Sized> sizes;  // a PNG has one entry
        uint64_t usedIn = 0;       // the last warm (scene load) that asked for it
        bool added = false;        // came from AddPng: its owner removes it
        bool preview = false;      // warmed small: sharper sizes come from the worker
        bool refining = false;     // a worker job for it is under way
        uint64_t lastDrawn = 0;    // the frame it was last asked for to draw
    };
    Picture* Load(const std::string& path);
    SDL_Texture* Rasterise(const std::string& path, Picture& p, int w, int h);
    void ReleaseAll();
    void ForgetCopiesOf(SDL_Texture* source);
    void Cap(int& w, int& h) const;  // the size scaled down to maxPixels, its shape kept
    void Refine(const std::string& path, Picture& p, int w, int h);
    SDL_Texture* PrewarmSize(const std::string& path, int w, int h);  // Prewarm without previews
    void StopWorker();
    struct Job {
        std::string path, svg;
        int w = 0, h = 0;
        uint64_t due = 0;
        SDL_Surface* out = nullptr;  // ARGB8888, set by the worker
        bool done = false;
    };
    void WorkerLoop();
    SDL_Texture* MakeTexture(SDL_Surface* surface);
    void DestroyTexture(SDL_Texture* texture);
    void Counted(const std::string& path, int w, int h);

    static inline std::string s_contentRoot = SMOOTHIE_SOURCE_DIR "/content";
    static inline TextureCache* s_live = nullptr;
    static inline uint32_t s_nextGeneration = 1;

    SDL_Renderer* m_renderer;
    uint32_t m_generation;
    std::unordered_map<std::string, Picture> m_pictures;
    std::unordered_map<std::string, TTF_Font*> m_fonts;  // "path#size"
    std::set<std::string> m_missingFonts;
    std::unique_ptr<GlyphCache> m_glyphs;
    std::unordered_set<SDL_Texture*> m_opaque;
    struct CopyHash {
        size_t operator()(const CopyKey& k) const;
    };
    struct CopyEntry {
        SDL_Texture* texture = nullptr;  // null until the draw holds still
        uint64_t lastSeen = 0;
        size_t bytes = 0;
    };
    std::unordered_map<CopyKey, CopyEntry, CopyHash> m_copies;
    // Lets go of the copies `drop` picks, their bytes with them.
    void DropCopies(const std::function<bool(const CopyKey&, const CopyEntry&)>& drop);
    uint64_t m_frame = 1;
    uint64_t m_warm = 0;  // BeginWarm's count
    bool m_collecting = false;
    struct Request {
        std::string path;
        int w, h;
    };
    std::vector<Request> m_requests;
    std::vector<Request> m_previews;
    std::thread m_worker;
    std::mutex m_jobsMutex;
    std::condition_variable m_jobsChanged;
    std::deque<std::shared_ptr<Job>> m_todo;       // guarded by m_jobsMutex
    std::vector<std::shared_ptr<Job>> m_submitted;  // main thread's list, done or not
    bool m_stopWorker = false;                      // guarded by m_jobsMutex
    int m_refineCount = 0;
    size_t m_copyBytes = 0;
    size_t m_copyBudget = 0;
    int m_rasterCount = 0;
    bool m_ttfUp = false;
};

}  // namespace engine
