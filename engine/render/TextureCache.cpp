/*
 * Supplies SDL textures for pictures at the pixel size they are drawn, and fonts by file and size.
 * Load reads a picture once; an SVG keeps its source text and gains textures per size, while a
 * bitmap has one texture. Get picks a texture that fits or rasterises a new one, and a large SVG
 * may show a small preview while a worker thread rasterises the sharp one, which Poll then
 * collects. BeginWarm and EndWarm bracket a scene change, between which prewarm requests are just
 * gathered. The mutex covers the job queue and job results, not the pictures.
 */
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/PngInfo.h"
#include "engine/platform/Backend.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/PictureDiskCache.h"

namespace engine {

namespace {

std::string ReadFile(const std::string& file, bool& ok) {
    std::ifstream in(file, std::ios::binary);
    ok = static_cast<bool>(in);
    if (!ok) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The <svg ...> start tag: [begin, end) with end just before '>'.
bool SvgTag(const std::string& s, size_t& begin, size_t& end) {
    // On success end sits before the closing '>' or '/>', so text inserted or cut within the range
    // stays inside the tag.
    begin = s.find("<svg");
    if (begin == std::string::npos) return false;
    end = s.find('>', begin);
    if (end == std::string::npos) return false;
    if (end > begin && s[end - 1] == '/') --end;
    return true;
}

// The value of attribute `name` inside the tag, matched as a whole attribute name.
bool Attribute(const std::string& s, size_t begin, size_t end, const char* name, std::string& value,
               size_t* attrBegin = nullptr, size_t* attrEnd = nullptr) {
    std::string key = std::string(name) + "=";
    for (size_t at = s.find(key, begin); at != std::string::npos && at < end; at = s.find(key, at + 1)) {
        // Looking for "width=" also finds "stroke-width="; the character before it, '-', is not
        // white space, so that match is passed over.
        char before = s[at - 1];
        if (before != ' ' && before != '\n' && before != '\t' && before != '\r') continue;
        size_t q = at + key.size();
        if (q >= end) return false;
        char quote = s[q];
        size_t close = s.find(quote, q + 1);
        if (close == std::string::npos || close > end) return false;
        value = s.substr(q + 1, close - q - 1);
        if (attrBegin) *attrBegin = at;
        if (attrEnd) *attrEnd = close + 1;
        return true;
    }
    return false;
}

// Uses width and height when both are present and positive, otherwise the last two numbers of
// viewBox. strtof stops at a unit, so "24px" reads as 24; with no width, viewBox="0 0 24 48" gives
// 24 x 48.
bool ParseNaturalSize(const std::string& s, Vec2& out) {
    size_t b, e;
    if (!SvgTag(s, b, e)) return false;
    std::string w, h, vb;
    float fw = 0, fh = 0;
    if (Attribute(s, b, e, "width", w) && Attribute(s, b, e, "height", h)) {
        fw = std::strtof(w.c_str(), nullptr);
        fh = std::strtof(h.c_str(), nullptr);
    }
    if ((fw <= 0 || fh <= 0) && Attribute(s, b, e, "viewBox", vb)) {
        float x, y;
        std::istringstream in(vb);
        char sep;
        if (vb.find(',') != std::string::npos)
            in >> x >> sep >> y >> sep >> fw >> sep >> fh;
        else
            in >> x >> y >> fw >> fh;
    }
    if (fw <= 0 || fh <= 0) return false;
    out = {fw, fh};
    return true;
}

// The same SVG drawn stretched to exactly w × h: the start tag's size
// attributes are replaced and the aspect ratio released.
std::string SizedSvg(const std::string& s, Vec2 natural, int w, int h) {
    size_t b, e;
    if (!SvgTag(s, b, e)) return s;
    std::string tag = s.substr(b, e - b);
    std::string vb;
    bool hasViewBox = Attribute(tag, 0, tag.size(), "viewBox", vb);
    for (const char* name : {"width", "height", "preserveAspectRatio"}) {
        std::string v;
        size_t ab, ae;
        if (Attribute(tag, 0, tag.size(), name, v, &ab, &ae)) tag.erase(ab, ae - ab);
    }
    std::string extra = " width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
                        "\" preserveAspectRatio=\"none\"";
    // Without a viewBox the drawing would keep its old coordinates inside the new size and not
    // stretch, so one is made from the natural size.
    if (!hasViewBox)
        extra += " viewBox=\"0 0 " + std::to_string(natural.x) + " " + std::to_string(natural.y) + "\"";
    // Position 4 is just after "<svg", and extra begins with a space, so the attributes that
    // follow stay separate.
    tag.insert(4, extra);
    return s.substr(0, b) + tag + s.substr(e);
}

// Sizes that grow by about 12 percent, rounded up: 8, 9, 11, 13, 15, 17, 20 and so on, until one
// reaches 16384.
std::vector<int> MakeBuckets() {
    std::vector<int> v{8};
    while (v.back() < 16384) v.push_back(std::max(v.back() + 1, static_cast<int>(std::ceil(v.back() * 1.12))));
    return v;
}

}  // namespace

// A failed TTF_Init leaves the cache usable for pictures; Font then returns nullptr. s_live lets
// the static functions find the cache.
TextureCache::TextureCache(SDL_Renderer* renderer) : m_renderer(renderer), m_generation(s_nextGeneration++) {
    if (TTF_Init() == 0)
        m_ttfUp = true;
    else
        LogError(std::string("Fonts are unavailable: ") + TTF_GetError());
    s_live = this;
}

// The worker is joined before anything is released, so no job runs while the members go. TTF_Quit
// comes after the fonts are closed, and runs just when this cache's TTF_Init succeeded.
TextureCache::~TextureCache() {
    StopWorker();
    ReleaseAll();
    m_glyphs.reset();  // it has fonts of its own to close first
    if (m_ttfUp) TTF_Quit();
    if (s_live == this) s_live = nullptr;
}

// Destroys the cache's textures, copies and fonts, so pointers handed out earlier are dead
// afterwards. It must run while m_renderer is still set, because DestroyTexture skips SDL without
// one.
void TextureCache::ReleaseAll() {
    {
        // Jobs under way finish into nothing: their pictures are gone.
        std::lock_guard<std::mutex> lock(m_jobsMutex);
        m_todo.clear();
    }
    // An empty path tells Poll to discard the result. The worker never reads path, so this needs
    // no lock.
    for (auto& job : m_submitted) job->path.clear();
    for (auto& [path, p] : m_pictures)
        for (auto& s : p.sizes) DestroyTexture(s.texture);
    m_pictures.clear();
    m_opaque.clear();
    DropCopies([](const CopyKey&, const CopyEntry&) { return true; });
    for (auto& [key, f] : m_fonts) TTF_CloseFont(f);
    m_fonts.clear();
}

namespace {
// A backend tells the cache before it destroys its renderer.
const bool kForgetsRenderers = (Backend::AddRendererGoingHook(&TextureCache::ForgetRenderer), true);
}  // namespace

// Has to be called before the renderer is destroyed, since ReleaseAll still frees textures through
// it. Other renderers are ignored.
void TextureCache::ForgetRenderer(SDL_Renderer* renderer) {
    TextureCache* c = s_live;
    if (!c || c->m_renderer != renderer) return;
    c->ReleaseAll();
    c->m_renderer = nullptr;
    c->m_generation = s_nextGeneration++;  // text textures of the old renderer are never freed by hand
}

// Frees a texture held outside the cache, but only if it was made under the live cache's current
// generation. Otherwise its renderer has gone and took its textures with it, so a destroy call
// would touch freed memory. Prepared copies are dropped first because they are keyed by this
// pointer.
void TextureCache::DestroyOwned(SDL_Texture* texture, uint32_t generation) {
    if (!texture) return;
    TextureCache* c = s_live;
    if (c && !c->m_copies.empty()) c->ForgetCopiesOf(texture);
    if (c && c->m_renderer && c->m_generation == generation) SDL_DestroyTexture(texture);
}

void TextureCache::SetContentRoot(std::string dir) { s_contentRoot = std::move(dir); }
const std::string& TextureCache::ContentRoot() { return s_contentRoot; }
// A path starting with '/' is used as it stands; any other is taken from the content root.
std::string TextureCache::Resolve(const std::string& contentPath) {
    if (!contentPath.empty() && contentPath[0] == '/') return contentPath;
    return s_contentRoot + "/" + contentPath;
}

// Rounds up to the next bucket: 10 becomes 11, and 8 or less becomes 8. Beyond the last bucket the
// size is kept as asked.
int TextureCache::Bucket(int pixels) {
    static const std::vector<int> buckets = MakeBuckets();
    if (pixels <= buckets.front()) return buckets.front();
    auto it = std::lower_bound(buckets.begin(), buckets.end(), pixels);
    return it == buckets.end() ? pixels : *it;
}

bool TextureCache::DrawsInMemory(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

bool TextureCache::AllOpaque(const void* pixels, int pitch, int w, int h) {
    for (int y = 0; y < h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) + static_cast<size_t>(y) * pitch);
        // ANDing a row's pixels leaves the top byte at 255 just when each alpha in it is 255.
        // Testing per row lets a transparent picture stop early.
        Uint32 all = 0xFF000000u;
        for (int x = 0; x < w; ++x) all &= row[x];
        if ((all & 0xFF000000u) != 0xFF000000u) return false;
    }
    return true;
}

// Fills a streaming texture directly for a software renderer. nullptr means this route does not
// apply or failed, and FromSurface then uses SDL's own conversion.
SDL_Texture* TextureCache::SoftwareTextureFrom(SDL_Renderer* renderer, const SDL_Surface& argb) {
    if (!DrawsInMemory(renderer) || argb.format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(&argb))
        return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, argb.w, argb.h);
    void* pixels = nullptr;
    int pitch = 0;
    if (!t || SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
        if (t) SDL_DestroyTexture(t);
        return nullptr;
    }
    const size_t row = static_cast<size_t>(argb.w) * 4;
    // Copies row by row because the texture's pitch may differ from the surface's.
    for (int y = 0; y < argb.h; ++y)
        std::memcpy(static_cast<Uint8*>(pixels) + static_cast<size_t>(y) * pitch,
                    static_cast<const Uint8*>(argb.pixels) + static_cast<size_t>(y) * argb.pitch, row);
    SDL_UnlockTexture(t);
    return t;
}

// The caller keeps ownership of surface, but its pixels may be changed: an ABGR8888 surface has
// red and blue swapped in place while its format field still says ABGR8888. Do not read it by its
// declared format afterwards.
SDL_Texture* TextureCache::FromSurface(SDL_Renderer* renderer, SDL_Surface* surface, bool* opaque) {
    if (!renderer || !surface) return nullptr;
    // The screen's own layout, so a copy never swizzles channels, and a
    // picture without a transparent pixel is known as such once, here. The
    // decoders' R, G, B, A bytes become B, G, R, A where they lie, rather than
    // in a second full-size surface.
    SDL_Surface* argb = surface;
    if (surface->format->format == SDL_PIXELFORMAT_ABGR8888 && !SDL_MUSTLOCK(surface)) {
        for (int y = 0; y < surface->h; ++y) {
            Uint8* p = static_cast<Uint8*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
            for (int x = 0; x < surface->w; ++x, p += 4) std::swap(p[0], p[2]);
        }
        // This surface borrows the same pixels, so freeing it below leaves them to the original.
        argb = SDL_CreateRGBSurfaceWithFormatFrom(surface->pixels, surface->w, surface->h, 32, surface->pitch,
                                                  SDL_PIXELFORMAT_ARGB8888);
    } else if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    }
    if (!argb) return nullptr;
    const bool solid = AllOpaque(argb->pixels, argb->pitch, argb->w, argb->h);
    SDL_Texture* t = SoftwareTextureFrom(renderer, *argb);
    if (!t) t = SDL_CreateTextureFromSurface(renderer, argb);
    if (argb != surface) SDL_FreeSurface(argb);
    if (!t) return nullptr;
    // A solid picture is drawn without blending, which gives the same result for less work.
    SDL_SetTextureBlendMode(t, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (opaque) *opaque = solid;
    return t;
}

SDL_Texture* TextureCache::MakeTexture(SDL_Surface* surface) {
    bool opaque = false;
    SDL_Texture* t = FromSurface(m_renderer, surface, &opaque);
    if (t && opaque) m_opaque.insert(t);
    return t;
}

// Undoes MakeTexture's bookkeeping before the pointer dies. SDL may give a later texture the same
// address, which would otherwise inherit the opaque mark or another picture's copies.
void TextureCache::DestroyTexture(SDL_Texture* texture) {
    if (!texture) return;
    m_opaque.erase(texture);
    if (!m_copies.empty()) ForgetCopiesOf(texture);
    if (m_renderer) SDL_DestroyTexture(texture);
}

// ---- prepared copies --------------------------------------------------------------------

bool TextureCache::CopyKey::operator==(const CopyKey& o) const {
    return source == o.source && srcX == o.srcX && srcY == o.srcY && srcW == o.srcW && srcH == o.srcH && x == o.x &&
           y == o.y && w == o.w && h == o.h && angleCentidegrees == o.angleCentidegrees && flip == o.flip &&
           rgb == o.rgb && visibleX == o.visibleX && visibleY == o.visibleY && visibleW == o.visibleW &&
           visibleH == o.visibleH;
}

// Mixes the fields that operator== compares, so equal keys hash alike. A field added to the key
// must go into the comparison, and belongs here too.
size_t TextureCache::CopyHash::operator()(const CopyKey& k) const {
    size_t h = std::hash<const void*>()(k.source);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    for (int v : {k.srcX, k.srcY, k.srcW, k.srcH, k.angleCentidegrees, k.flip, k.visibleX, k.visibleY, k.visibleW,
                  k.visibleH})
        mix(std::hash<int>()(v));
    for (float v : {k.x, k.y, k.w, k.h}) mix(std::hash<float>()(v));
    mix(k.rgb);
    return h;
}

// Asks for a copy only on a key's second consecutive frame, so something that moves each frame
// never causes one. First seen in frame 10, makeNow is false; seen again in frame 11 without a
// texture, 10 + 1 == 11 makes it true. A repeat within one frame does not count.
SDL_Texture* TextureCache::FindCopy(const CopyKey& key, bool& makeNow) {
    makeNow = false;
    auto [it, added] = m_copies.try_emplace(key);
    CopyEntry& e = it->second;
    if (!added) makeNow = !e.texture && e.lastSeen + 1 == m_frame;
    e.lastSeen = m_frame;
    return e.texture;
}

// Takes ownership of copy. A texture already held under the key is destroyed and its bytes
// subtracted, so that m_copyBytes stays the sum over the held copies.
void TextureCache::KeepCopy(const CopyKey& key, SDL_Texture* copy, size_t bytes) {
    CopyEntry& e = m_copies[key];
    if (e.texture) {
        m_copyBytes -= e.bytes;
        SDL_DestroyTexture(e.texture);
    }
    e.texture = copy;
    e.bytes = bytes;
    e.lastSeen = m_frame;
    m_copyBytes += bytes;
}

// Entries without a texture are keys that were merely seen; they hold no bytes and are just
// erased.
void TextureCache::DropCopies(const std::function<bool(const CopyKey&, const CopyEntry&)>& drop) {
    for (auto it = m_copies.begin(); it != m_copies.end();) {
        if (!drop(it->first, it->second)) {
            ++it;
            continue;
        }
        if (it->second.texture) {
            m_copyBytes -= it->second.bytes;
            if (m_renderer) SDL_DestroyTexture(it->second.texture);
        }
        it = m_copies.erase(it);
    }
}

void TextureCache::EndFrame(size_t budgetBytes) {
    m_copyBudget = budgetBytes;
    // Ending frame 12 drops entries last seen in frame 10 or earlier and keeps those of frame 11,
    // as 11 + 1 < 12 is false. This must precede the increment. The budget is stored above but not
    // applied here.
    DropCopies([this](const CopyKey&, const CopyEntry& e) { return e.lastSeen + 1 < m_frame; });
    ++m_frame;
}

void TextureCache::ForgetCopiesOf(SDL_Texture* source) {
    DropCopies([source](const CopyKey& k, const CopyEntry&) { return k.source == source; });
}

// Also called for textures read from the disk cache and for SVGs that failed to rasterise, so the
// count is of attempts, not of live textures.
void TextureCache::Counted(const std::string& path, int w, int h) {
    m_rasterCount++;
    if (onRaster) onRaster(path, w, h);
}

// Counts 4 bytes a pixel, so 100 x 50 adds 20000. Prepared copies and glyphs are not included.
size_t TextureCache::PictureBytes() const {
    size_t bytes = 0;
    for (auto& [path, p] : m_pictures)
        for (const Sized& s : p.sizes) bytes += static_cast<size_t>(s.w) * static_cast<size_t>(s.h) * 4;
    return bytes;
}

size_t TextureCache::TextureCount() const {
    size_t n = 0;
    for (auto& [path, p] : m_pictures) n += p.sizes.size();
    return n;
}

// Returns the picture's entry, reading the file on the first request. Setting loaded before the
// work means a missing or broken file is read and logged once, with missing answering later calls.
// Each call also stamps usedIn, which keeps the picture through the next EndWarm.
TextureCache::Picture* TextureCache::Load(const std::string& path) {
    Picture& p = m_pictures[path];
    p.usedIn = m_warm;
    if (p.loaded) return p.missing ? nullptr : &p;
    p.loaded = true;
    std::string file = Resolve(path);
    size_t dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    for (auto& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    p.svg = ext == "svg";
    // An SVG is not rasterised here, because the size it will be drawn at is not known yet.
    if (p.svg) {
        bool ok = false;
        p.source = ReadFile(file, ok);
        if (!ok) {
            LogError("Picture not found: " + path + " (" + file + ")");
            p.missing = true;
            return nullptr;
        }
        if (!ParseNaturalSize(p.source, p.natural)) {
            LogError("Picture is not a usable SVG: " + path);
            p.missing = true;
            return nullptr;
        }
        return &p;
    }
    if (!m_renderer) return nullptr;
    SDL_Surface* surf = IMG_Load(file.c_str());
    if (!surf) {
        LogError("Picture not found: " + path + " (" + IMG_GetError() + ")");
        p.missing = true;
        return nullptr;
    }
    Counted(path, surf->w, surf->h);
    SDL_Texture* t = MakeTexture(surf);
    p.natural = {static_cast<float>(surf->w), static_cast<float>(surf->h)};
    SDL_FreeSurface(surf);
    if (!t) {
        LogError("Picture could not become a texture: " + path + " (" + SDL_GetError() + ")");
        p.missing = true;
        return nullptr;
    }
    p.sizes.push_back({static_cast<int>(p.natural.x), static_cast<int>(p.natural.y), t});
    return &p;
}

// Registers PNG bytes under a key as though they were a file. The header is checked before
// decoding, and the old picture is replaced only once the new texture exists, so a failure leaves
// it in place. The data is not needed after the call.
bool TextureCache::AddPng(const std::string& key, const unsigned char* data, size_t size, std::string& error) {
    PngInfo info;
    if (!ReadPngInfo(data, size, info, error)) return false;
    if (!m_renderer) {
        error = "no renderer";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_Surface* surf = rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr;
    if (!surf) {
        error = std::string("the PNG does not decode: ") + IMG_GetError();
        return false;
    }
    if (static_cast<uint32_t>(surf->w) != info.width || static_cast<uint32_t>(surf->h) != info.height) {
        SDL_FreeSurface(surf);
        error = "the PNG's pixels are not the size its header gives";
        return false;
    }
    SDL_Texture* t = MakeTexture(surf);
    SDL_FreeSurface(surf);
    if (!t) {
        error = std::string("the PNG could not become a texture: ") + SDL_GetError();
        return false;
    }
    Counted(key, static_cast<int>(info.width), static_cast<int>(info.height));
    Picture& p = m_pictures[key];
    for (auto& sized : p.sizes) DestroyTexture(sized.texture);
    p = Picture{};
    p.loaded = true;
    // Spares the picture in EndWarm, since there is no file to load it from again; it stays until
    // Remove or ReleaseAll.
    p.added = true;
    p.usedIn = m_warm;
    p.natural = {static_cast<float>(info.width), static_cast<float>(info.height)};
    p.sizes.push_back({static_cast<int>(info.width), static_cast<int>(info.height), t});
    return true;
}

void TextureCache::Remove(const std::string& key) {
    auto it = m_pictures.find(key);
    if (it == m_pictures.end()) return;
    for (auto& sized : it->second.sizes) DestroyTexture(sized.texture);
    m_pictures.erase(it);
}

namespace {
// The zeros take the size from the SVG itself, which SizedSvg has already written into the tag. It
// touches neither renderer nor cache members, so the worker thread can call it too.
SDL_Surface* RasteriseSvg(const std::string& svg) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* surf = rw ? IMG_LoadSizedSVG_RW(rw, 0, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    return surf;
}
}  // namespace

// Makes a texture of exactly w x h and adds it to the picture. The disk cache is keyed by the
// sized SVG text, so each size and each change to the source has its own entry.
SDL_Texture* TextureCache::Rasterise(const std::string& path, Picture& p, int w, int h) {
    if (!m_renderer) return nullptr;
    std::string svg = SizedSvg(p.source, p.natural, w, h);
    bool opaque = false;
    if (SDL_Texture* kept = diskCache ? diskCache->LoadTexture(svg, m_renderer, opaque) : nullptr) {
        if (opaque) m_opaque.insert(kept);
        Counted(path, w, h);
        p.sizes.push_back({w, h, kept});
        return kept;
    }
    SDL_Surface* surf = RasteriseSvg(svg);
    Counted(path, w, h);
    if (!surf) {
        LogError("Picture could not be rasterised: " + path + " (" + IMG_GetError() + ")");
        // Load will now refuse this path, so a broken SVG is not tried again on each draw. A
        // failed texture further down sets no such mark and can be retried.
        p.missing = true;
        return nullptr;
    }
    SDL_Texture* t = MakeTexture(surf);
    // Kept as the texture took them, in the screen's layout (MakeTexture
    // reorders SDL_image's bytes where they lie), which is the only layout a
    // later launch's first frame reads back.
    const bool reordered = surf->format->format == SDL_PIXELFORMAT_ABGR8888 && !SDL_MUSTLOCK(surf);
    // Must follow MakeTexture, whose in-place swap puts the bytes into the order to be stored.
    if (diskCache && t && (reordered || surf->format->format == SDL_PIXELFORMAT_ARGB8888))
        diskCache->Store(svg, *surf);
    SDL_FreeSurface(surf);
    if (!t) {
        LogError("Picture could not become a texture: " + path + " (" + SDL_GetError() + ")");
        return nullptr;
    }
    p.sizes.push_back({w, h, t});
    return t;
}

namespace {
// Two sizes of a stretched picture draw alike only at the same shape.
bool SameShape(int w1, int h1, int w2, int h2) {
    // Cross-multiplies to compare ratios without dividing, within 2 percent. For 101 x 50 against
    // 100 x 50 the difference is 50 and the limit 100, so they match; for 103 x 50 it is 150, so
    // they do not.
    return std::abs(static_cast<double>(w1) * h2 - static_cast<double>(w2) * h1) <=
           0.02 * static_cast<double>(w2) * h1;
}
}  // namespace

// Shrinks both sides by one factor until the area fits maxPixels; zero or less means no limit.
// With a limit of 1000000, 2000 x 1000 is scaled by 0.707 to 1414 x 707.
void TextureCache::Cap(int& w, int& h) const {
    const double pixels = static_cast<double>(w) * static_cast<double>(h);
    if (pixels <= static_cast<double>(maxPixels) || maxPixels <= 0) return;
    const double k = std::sqrt(static_cast<double>(maxPixels) / pixels);
    w = std::max(1, static_cast<int>(std::floor(w * k)));
    h = std::max(1, static_cast<int>(std::floor(h * k)));
}

// ---- refinement -------------------------------------------------------------------------

void TextureCache::WorkerLoop() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(m_jobsMutex);
            // The condition is tested under the lock, so a job queued before the wait begins is
            // not missed and a spurious wake goes back to sleep.
            m_jobsChanged.wait(lock, [&] { return m_stopWorker || !m_todo.empty(); });
            if (m_stopWorker) return;
            job = m_todo.front();
            m_todo.pop_front();
        }
        // Runs outside the lock, so the drawing thread can queue and poll meanwhile.
        SDL_Surface* surf = RasteriseSvg(job->svg);
        // Converting here spares the drawing thread the work: MakeTexture takes ARGB8888 as it is.
        // If either step fails, out stays null and Poll reports it.
        SDL_Surface* argb = surf && surf->format->format != SDL_PIXELFORMAT_ARGB8888
                                ? SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0)
                                : surf;
        if (argb != surf) SDL_FreeSurface(surf);
        std::lock_guard<std::mutex> lock(m_jobsMutex);
        job->out = argb;
        job->done = true;
        m_jobsChanged.notify_all();
    }
}

void TextureCache::StopWorker() {
    {
        std::lock_guard<std::mutex> lock(m_jobsMutex);
        m_stopWorker = true;
        m_todo.clear();
        m_jobsChanged.notify_all();
    }
    // Joined without holding the mutex, which the worker needs to finish its current job. After
    // that no other thread touches the jobs, so their surfaces are freed without a lock.
    if (m_worker.joinable()) m_worker.join();
    for (auto& job : m_submitted)
        if (job->out) SDL_FreeSurface(job->out);
    m_submitted.clear();
}

// Queues a sharp rendering, one at a time per picture. The job carries its own copy of the SVG
// text, so the worker never reads a Picture. m_submitted keeps the job for Poll while m_todo hands
// it to the worker, which is started on first use.
void TextureCache::Refine(const std::string& path, Picture& p, int w, int h) {
    if (p.refining || !m_renderer) return;
    p.refining = true;
    auto job = std::make_shared<Job>();
    job->path = path;
    job->svg = SizedSvg(p.source, p.natural, w, h);
    job->w = w;
    job->h = h;
    job->due = m_frame + kRefinementFrames;
    m_submitted.push_back(job);
    std::lock_guard<std::mutex> lock(m_jobsMutex);
    if (!m_worker.joinable()) m_worker = std::thread([this] { WorkerLoop(); });
    m_todo.push_back(std::move(job));
    m_jobsChanged.notify_all();
}

void TextureCache::Poll() {
    for (size_t i = 0; i < m_submitted.size();) {
        std::shared_ptr<Job> job = m_submitted[i];
        // Frames that do not keep time take a picture in its due frame, never
        // sooner, however fast the worker was.
        if (waitForRefinements && m_frame < job->due) {
            ++i;
            continue;
        }
        {
            std::unique_lock<std::mutex> lock(m_jobsMutex);
            // Blocks until the worker is done, so the picture appears in the same frame on each
            // run, whatever the machine's speed. Otherwise an unfinished job is left for a later
            // call.
            if (!job->done && waitForRefinements) m_jobsChanged.wait(lock, [&] { return job->done; });
            if (!job->done) {
                ++i;
                continue;
            }
        }
        m_submitted.erase(m_submitted.begin() + static_cast<std::ptrdiff_t>(i));
        // A job whose path was cleared, or whose picture has since been removed, has its surface
        // freed and is forgotten.
        auto it = job->path.empty() ? m_pictures.end() : m_pictures.find(job->path);
        SDL_Texture* t = it != m_pictures.end() && job->out ? MakeTexture(job->out) : nullptr;
        if (job->out) SDL_FreeSurface(job->out);
        if (it == m_pictures.end()) continue;
        Picture& p = it->second;
        // Cleared on failure too, so the picture keeps drawing from its preview and a later Get
        // may ask again.
        p.refining = false;
        if (!t) {
            LogError("Picture could not be rasterised: " + job->path);
            continue;
        }
        ++m_refineCount;
        p.sizes.push_back({job->w, job->h, t});
    }
    // A picture with a preview that has not been drawn for a second falls back to it.
    if (m_frame % 30 != 0) return;
    for (auto& [path, q] : m_pictures) {
        if (!q.preview || q.refining || q.sizes.size() < 2 || q.lastDrawn + kSharpFrames > m_frame) continue;
        auto smallest = std::min_element(q.sizes.begin(), q.sizes.end(),
                                         [](const Sized& a, const Sized& b) { return a.w * a.h < b.w * b.h; });
        // A copy, not a reference, because assign below overwrites the vector it came from.
        Sized keep = *smallest;
        for (const Sized& s : q.sizes)
            if (s.texture != keep.texture) DestroyTexture(s.texture);
        q.sizes.assign(1, keep);
    }
}

void TextureCache::PrewarmPreview(const std::string& path, int w, int h) {
    if (path.empty() || !m_renderer || w <= 0 || h <= 0) return;
    if (m_collecting) {
        m_pictures[path].usedIn = m_warm;
        m_previews.push_back({path, w, h});
        return;
    }
    // Bitmaps have a single texture, so a preview makes no sense for them and they take the
    // ordinary path.
    Picture* p = Load(path);
    if (!p || !p->svg) {
        PrewarmSize(path, w, h);
        return;
    }
    Cap(w, h);
    p->preview = true;
    // A quarter of each side is a sixteenth of the pixels: 1600 x 800 is prepared at 400 x 200.
    // This calls PrewarmSize because Prewarm could send a large size straight back here.
    PrewarmSize(path, std::max(1, w / 4), std::max(1, h / 4));
}

// Finds a texture to draw path at about w x h, rasterising on the spot if none fits and there is
// no preview. The cache keeps ownership, and the result may be of another size, so the caller must
// scale it to its rectangle.
SDL_Texture* TextureCache::Get(const std::string& path, int w, int h) {
    if (path.empty() || !m_renderer) return nullptr;
    Picture* p = Load(path);
    if (!p) return nullptr;
    p->lastDrawn = m_frame;
    if (!p->svg) return p->sizes.empty() ? nullptr : p->sizes.front().texture;
    w = std::max(w, 1);
    h = std::max(h, 1);
    Cap(w, h);
    // Exact size, else the smallest larger texture, else one at most a bucket
    // smaller; one of the draw's own shape first (a stretched picture drawn
    // from another shape would stretch its corners).
    const Sized* larger = nullptr;
    const Sized* smaller = nullptr;
    // Shape outranks size: among candidates of equal standing the smallest larger one or the
    // biggest smaller one wins.
    auto better = [&](const Sized* have, const Sized& s, bool wantLarger) {
        if (!have) return true;
        bool shape = SameShape(s.w, s.h, w, h), haveShape = SameShape(have->w, have->h, w, h);
        if (shape != haveShape) return shape;
        return wantLarger ? s.w * s.h < have->w * have->h : s.w * s.h > have->w * have->h;
    };
    for (const Sized& s : p->sizes) {
        if (s.w == w && s.h == h) return s.texture;
        if (s.w >= w && s.h >= h) {
            if (better(larger, s, true)) larger = &s;
        } else if (s.w * 10 >= w * 8 && s.h * 10 >= h * 8) {
            if (better(smaller, s, false)) smaller = &s;
        }
    }
    // Enlarging slightly from the right shape looks better than shrinking from a wrong one, so
    // here the smaller texture goes first.
    if (larger && smaller && SameShape(smaller->w, smaller->h, w, h) && !SameShape(larger->w, larger->h, w, h))
        return smaller->texture;
    if (larger) return larger->texture;
    if (smaller) return smaller->texture;
    if (p->preview && !p->sizes.empty()) {
        // Drawn from its preview until the worker's sharp one arrives.
        Refine(path, *p, w, h);
        return std::max_element(p->sizes.begin(), p->sizes.end(), [](const Sized& a, const Sized& b) {
                   return a.w * a.h < b.w * b.h;
               })->texture;
    }
    // Rounding up lets a slowly growing picture reuse textures: 45 x 24 is made at 50 x 26, which
    // also serves 47 x 25.
    return Rasterise(path, *p, Bucket(w), Bucket(h));
}

SDL_Texture* TextureCache::Prewarm(const std::string& path, int w, int h) {
    // Large pictures are prepared as previews, so there is no full-size texture to return. The
    // product is taken in 64 bits to avoid overflow.
    if (previewFrom > 0 && static_cast<long long>(w) * h >= previewFrom) {
        PrewarmPreview(path, w, h);
        return nullptr;
    }
    return PrewarmSize(path, w, h);
}

// Makes a texture of the exact size ahead of drawing, without Get's rounding to buckets. While a
// warm-up is collecting it just notes the request, so nullptr does not mean failure.
SDL_Texture* TextureCache::PrewarmSize(const std::string& path, int w, int h) {
    if (path.empty() || !m_renderer) return nullptr;
    if (m_collecting) {
        m_pictures[path].usedIn = m_warm;
        if (w > 0 && h > 0) m_requests.push_back({path, w, h});
        return nullptr;
    }
    Picture* p = Load(path);
    if (!p) return nullptr;
    if (!p->svg) return p->sizes.empty() ? nullptr : p->sizes.front().texture;
    if (w <= 0 || h <= 0) return nullptr;
    Cap(w, h);
    const Sized* draws = nullptr;  // the smallest of the sizes that can draw this one
    for (const Sized& s : p->sizes) {
        if (s.w == w && s.h == h) return s.texture;
        // Accepts a texture up to twice the size on each side: 200 x 100 serves 100 x 50, but 210
        // x 105 does not.
        if (s.w >= w && s.h >= h && s.w <= 2 * w && s.h <= 2 * h && SameShape(s.w, s.h, w, h) &&
            (!draws || s.w < draws->w))
            draws = &s;
    }
    if (draws) return draws->texture;
    SDL_Texture* t = Rasterise(path, *p, w, h);
    if (!t) return nullptr;
    // The reverse case: a new 200 x 100 makes an old 100 x 50 of the same shape needless, while a
    // 90 x 45 stays, being less than half as big.
    auto replaced = [&](const Sized& s) {
        return s.texture != t && s.w <= w && s.h <= h && 2 * s.w >= w && 2 * s.h >= h && SameShape(s.w, s.h, w, h);
    };
    for (const Sized& s : p->sizes)
        if (replaced(s)) DestroyTexture(s.texture);
    p->sizes.erase(std::remove_if(p->sizes.begin(), p->sizes.end(), replaced), p->sizes.end());
    return t;
}

// Starts a new warm number. Pictures stamped with it before EndWarm survive; the others, except
// added ones, are freed there.
void TextureCache::BeginWarm() {
    ++m_warm;
    m_collecting = true;
    m_requests.clear();
}

void TextureCache::EndWarm() {
    if (!m_collecting) return;
    // Cleared first, or the prewarm calls below would queue their requests again instead of
    // carrying them out.
    m_collecting = false;
    // The old scene's copies go with it; the new scene makes its own.
    DropCopies([](const CopyKey&, const CopyEntry&) { return true; });
    // Unused pictures go before new ones are made, so that both scenes' textures are not held at
    // once.
    for (auto it = m_pictures.begin(); it != m_pictures.end();) {
        Picture& p = it->second;
        if (p.usedIn == m_warm || p.added) {
            ++it;
            continue;
        }
        for (const Sized& s : p.sizes) DestroyTexture(s.texture);
        it = m_pictures.erase(it);
    }
    // Largest first, so a smaller size of the same shape draws from it.
    std::vector<Request> requests;
    requests.swap(m_requests);
    std::stable_sort(requests.begin(), requests.end(),
                     [](const Request& a, const Request& b) { return a.w * a.h > b.w * b.h; });
    for (const Request& r : requests) PrewarmSize(r.path, r.w, r.h);
    std::vector<Request> previews;
    previews.swap(m_previews);
    for (const Request& r : previews) PrewarmPreview(r.path, r.w, r.h);
}

// The first call for a picture may read its file. On failure out is left unchanged.
bool TextureCache::NaturalSize(const std::string& path, Vec2& out) {
    if (path.empty()) return false;
    Picture* p = Load(path);
    if (!p) return false;
    out = p->natural;
    return true;
}

GlyphCache& TextureCache::Glyphs() {
    if (!m_glyphs) m_glyphs = std::make_unique<GlyphCache>(*this);
    return *m_glyphs;
}

// Opens each file and size once, under a key such as "file#24", and keeps ownership, so callers
// must not close the font. Sizes are held to 1..1024.
TTF_Font* TextureCache::Font(const std::string& path, int pixelSize) {
    if (!m_ttfUp) return nullptr;
    const std::string& file = path.empty() ? std::string(kDefaultFont) : path;
    pixelSize = std::clamp(pixelSize, 1, 1024);
    std::string key = file + "#" + std::to_string(pixelSize);
    auto it = m_fonts.find(key);
    if (it != m_fonts.end()) return it->second;
    // Remembered by file without the size, so a missing font is logged once and not tried again at
    // other sizes.
    if (m_missingFonts.count(file)) return nullptr;
    TTF_Font* f = TTF_OpenFont(Resolve(file).c_str(), pixelSize);
    if (!f) {
        LogError("Font not found: " + file + " (" + TTF_GetError() + ")");
        m_missingFonts.insert(file);
        return nullptr;
    }
    m_fonts.emplace(std::move(key), f);
    return f;
}

}  // namespace engine
