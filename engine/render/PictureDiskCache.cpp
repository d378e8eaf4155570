#include "engine/render/PictureDiskCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/core/LateLibrary.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

constexpr char kMagic[8] = {'S', 'W', 'P', 'I', 'X', 0, 0, 1};

// What an entry starts with; the pixels follow, `pitch` bytes a row.
struct Header {
    char magic[8];
    uint64_t svgHash;
    uint64_t svgBytes;
    uint32_t imageVersion;  // SDL_image's, as SDL_VERSIONNUM
    uint32_t format;        // SDL_PixelFormatEnum
    int32_t w, h, pitch;
    int32_t spare = 0;
};

uint64_t Fnv1a(const std::string& s) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

// The SDL_image that rasterises. Until the library is open (a window's first
// frame draws before it opens), the one the game was built against: that is
// the one opened unless the library changed since the build, and then no entry
// matches and each is rasterised and kept again, with the version that made it.
uint32_t ImageVersion() {
    if (!ImageLibrary().IsOpen()) return SDL_VERSIONNUM(SDL_IMAGE_MAJOR_VERSION, SDL_IMAGE_MINOR_VERSION, SDL_IMAGE_PATCHLEVEL);
    const SDL_version* v = IMG_Linked_Version();
    return static_cast<uint32_t>(SDL_VERSIONNUM(v->major, v->minor, v->patch));
}

Header KeyOf(const std::string& svg) {
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.svgHash = Fnv1a(svg);
    h.svgBytes = svg.size();
    h.imageVersion = ImageVersion();
    return h;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;
}  // namespace

std::string PictureDiskCache::FileFor(const std::string& svg) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.pixels", static_cast<unsigned long long>(Fnv1a(svg)));
    return name;
}

SDL_Texture* PictureDiskCache::LoadTexture(const std::string& svg, SDL_Renderer* renderer, bool& opaque) {
    if (!renderer) return nullptr;
    const std::string name = FileFor(svg);
    File f(std::fopen((fs::path(m_folder) / name).c_str(), "rb"));
    Header h{};
    if (!f || std::fread(&h, sizeof h, 1, f.get()) != 1) return nullptr;
    Header want = KeyOf(svg);
    // Entries in another layout (older launches kept SDL_image's own) are
    // rasterised again and kept anew.
    if (std::memcmp(h.magic, want.magic, sizeof h.magic) != 0 || h.svgHash != want.svgHash ||
        h.svgBytes != want.svgBytes || h.imageVersion != want.imageVersion || h.w <= 0 || h.h <= 0 ||
        h.w > 16384 || h.h > 16384 || h.pitch < h.w * 4 || h.pitch > h.w * 4 + 64 ||
        h.format != SDL_PIXELFORMAT_ARGB8888)
        return nullptr;
    // A file cut short or grown is not read into a texture of the size its header claims.
    std::error_code ec;
    const auto bytes = fs::file_size(fs::path(m_folder) / name, ec);
    if (ec || bytes != sizeof h + static_cast<uintmax_t>(h.pitch) * static_cast<uintmax_t>(h.h)) return nullptr;

    // A renderer that draws from memory lends the texture's own pixels, so the
    // file is read straight into them; others take the pixels from a buffer.
    const bool inMemory = TextureCache::DrawsInMemory(renderer);
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                       inMemory ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, h.w, h.h);
    if (!t) return nullptr;
    std::vector<uint8_t> buffer;
    void* pixels = nullptr;
    int pitch = 0;
    if (inMemory) {
        if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) pixels = nullptr;
    } else {
        buffer.resize(static_cast<size_t>(h.pitch) * static_cast<size_t>(h.h));
        pixels = buffer.data();
        pitch = h.pitch;
    }
    bool read = pixels && pitch >= h.w * 4;
    const size_t rowBytes = static_cast<size_t>(h.w) * 4;
    if (read && pitch == h.pitch) {
        read = std::fread(pixels, static_cast<size_t>(h.pitch), static_cast<size_t>(h.h), f.get()) ==
               static_cast<size_t>(h.h);
    } else {
        for (int y = 0; read && y < h.h; ++y)
            read = std::fread(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * pitch, rowBytes, 1, f.get()) ==
                       1 &&
                   std::fseek(f.get(), h.pitch - static_cast<long>(rowBytes), SEEK_CUR) == 0;
    }
    const bool solid = read && TextureCache::AllOpaque(pixels, pitch, h.w, h.h);
    if (inMemory && pixels) SDL_UnlockTexture(t);
    if (read && !inMemory) read = SDL_UpdateTexture(t, nullptr, pixels, pitch) == 0;
    if (!read) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    opaque = solid;
    m_used.insert(name);
    return t;
}

void PictureDiskCache::Store(const std::string& svg, const SDL_Surface& surface) {
    if (surface.format->BytesPerPixel != 4 || SDL_MUSTLOCK(&surface)) return;
    std::error_code ec;
    fs::create_directories(m_folder, ec);
    const std::string name = FileFor(svg);
    const fs::path file = fs::path(m_folder) / name, part = file.string() + ".part";
    Header h = KeyOf(svg);
    h.format = SDL_PIXELFORMAT_ARGB8888;
    h.w = surface.w;
    h.h = surface.h;
    h.pitch = surface.pitch;
    bool ok = false;
    if (File f{std::fopen(part.c_str(), "wb")}) {
        ok = std::fwrite(&h, sizeof h, 1, f.get()) == 1 &&
             std::fwrite(surface.pixels, static_cast<size_t>(surface.pitch), static_cast<size_t>(surface.h),
                         f.get()) == static_cast<size_t>(surface.h);
        ok = std::fclose(f.release()) == 0 && ok;
    }
    if (ok) fs::rename(part, file, ec);
    if (!ok || ec) {
        fs::remove(part, ec);
        return;
    }
    m_used.insert(name);
}

void PictureDiskCache::DropUnused() {
    std::error_code ec;
    std::vector<fs::path> unused;
    for (fs::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec))
        if (!m_used.count(it->path().filename().string())) unused.push_back(it->path());
    for (const fs::path& p : unused) fs::remove(p, ec);
}

}  // namespace engine
