/*
 * Blends a flat colour or a block of pixels straight into the memory of a 32-bit SDL surface. Both
 * entry points check the format, lock the surface if it needs it, walk it row by row and unlock it
 * again. Each row is handled in vector steps of four pixels while they fit, and a scalar loop
 * finishes the remainder from the same index. Vector and scalar arithmetic must stay identical, or
 * the last pixels of a row would differ from the rest.
 */
#include "engine/render/SoftwareBlend.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// x * y / 255 truncated, for x, y in 0..255, without a division.
inline unsigned MulDiv255(unsigned x, unsigned y) {
    // 200 * 128 = 25600: (25600 + 1 + 100) >> 8 = 100, as 25600 / 255 truncated. The largest sum,
    // for 255 * 255, is 65025 + 1 + 254 = 65280, which still fits the unsigned 16-bit lanes used
    // below.
    unsigned n = x * y;
    return (n + 1 + (n >> 8)) >> 8;
}

}  // namespace

// Each byte becomes its old value times (255 - a) / 255 plus a term fixed for its channel, so that
// term is worked out once. With a = 128, a channel of 200 over 100 gives 100 + 49 = 149. The two
// truncated parts add up to at most (255 - a) + a = 255, so no clamping is needed.
bool BlendFillRect(SDL_Surface* surface, const SDL_Rect& rect, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    if (!surface || !surface->format || surface->format->BytesPerPixel != 4) return false;
    Uint32 format = surface->format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return false;
    SDL_Rect bounds{0, 0, surface->w, surface->h}, area;
    // A rectangle wholly outside the surface is a success with nothing to draw, not a reason for
    // the caller to fall back.
    if (!SDL_IntersectRect(&rect, &bounds, &area)) return true;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    const unsigned inverse = 255u - a;
    // Bytes of a pixel in memory order (little-endian ARGB8888: B, G, R, A);
    // the alpha byte takes dst * (255 - a) / 255 + a, as SDL's does.
    uint8_t add[4];
    const uint32_t packed = (static_cast<uint32_t>(a) << 24) | (MulDiv255(r, a) << 16) | (MulDiv255(g, a) << 8) |
                            MulDiv255(b, a);
    // Copying the packed word gives add the same byte order as the surface's pixels in memory, so
    // add[i & 3] belongs to byte i of a row as long as i starts at a pixel boundary.
    std::memcpy(add, &packed, 4);
    // Sixteen bytes (four pixels) at a time in 16-bit lanes, the rest one by one.
    using Bytes16 = uint8_t __attribute__((vector_size(16)));
    using Lanes16 = uint16_t __attribute__((vector_size(32)));
    Lanes16 addLanes, inverseLanes;
    for (int i = 0; i < 16; ++i) {
        addLanes[i] = add[i & 3];
        inverseLanes[i] = static_cast<uint16_t>(inverse);
    }
    const int bytes = area.w * 4;
#if defined(__SSE2__)
    const __m128i inverse16 = _mm_set1_epi16(static_cast<short>(inverse)), one16 = _mm_set1_epi16(1);
    const __m128i add16 = _mm_setr_epi16(add[0], add[1], add[2], add[3], add[0], add[1], add[2], add[3]);
#endif
    for (int y = area.y; y < area.y + area.h; ++y) {
        uint8_t* p = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch +
                     static_cast<size_t>(area.x) * 4;
        int i = 0;
#if defined(__SSE2__)
        // Widens the bytes to 16 bits in two halves, applies MulDiv255's formula to each lane,
        // adds the colour term and packs back to bytes. Unaligned loads and stores are needed
        // because area.x can start a row at any pixel.
        for (; i + 16 <= bytes; i += 16) {
            const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            auto half = [&](__m128i x) {
                const __m128i n = _mm_mullo_epi16(x, inverse16);
                return _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(n, one16), _mm_srli_epi16(n, 8)), 8),
                                     add16);
            };
            const __m128i zero = _mm_setzero_si128();
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i),
                             _mm_packus_epi16(half(_mm_unpacklo_epi8(in, zero)), half(_mm_unpackhi_epi8(in, zero))));
        }
#endif
        // Does the same work where SSE2 is absent. After the SSE2 loop fewer than sixteen bytes
        // are left, so this one then does not run.
        for (; i + 16 <= bytes; i += 16) {
            Bytes16 in;
            std::memcpy(&in, p + i, 16);
            Lanes16 n = __builtin_convertvector(in, Lanes16) * inverseLanes;
            Lanes16 out = ((n + 1 + (n >> 8)) >> 8) + addLanes;
            Bytes16 packedOut = __builtin_convertvector(out, Bytes16);
            std::memcpy(p + i, &packedOut, 16);
        }
        for (; i < bytes; ++i) p[i] = static_cast<uint8_t>(MulDiv255(p[i], inverse) + add[i & 3]);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

namespace {

// One channel of SDL's pixel-alpha blend, for a alpha strictly between 0 and 255.
inline unsigned BlendChannel(unsigned s, unsigned d, unsigned a) { return ((s * a) >> 8) + ((d * (255u - a)) >> 8); }

// The ends of the alpha range need their own cases because the shifts divide by 256, not 255: at
// alpha 255 a source channel of 255 would come out as 65025 >> 8 = 254. In between, 200 over 100
// at alpha 128 gives 100 + 49 = 149. The alpha channel blends as though its source were 255.
inline uint32_t BlendPixel(uint32_t s, uint32_t d) {
    const unsigned a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    return (BlendChannel(255, d >> 24, a) << 24) | (BlendChannel((s >> 16) & 255, (d >> 16) & 255, a) << 16) |
           (BlendChannel((s >> 8) & 255, (d >> 8) & 255, a) << 8) | BlendChannel(s & 255, d & 255, a);
}

}  // namespace

bool BlendPixels(SDL_Surface* surface, const SDL_Rect& area, const void* from, int fromPitch) {
    if (!surface || !surface->format || surface->format->BytesPerPixel != 4 || !from) return false;
    Uint32 format = surface->format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return false;
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN) return false;  // the lanes below take a pixel's alpha as its fourth byte
    // An empty area succeeds before its position is checked, so it may lie outside the surface. A
    // non-empty one is refused if it sticks out, since nothing below cuts it.
    if (area.w <= 0 || area.h <= 0) return true;
    if (area.x < 0 || area.y < 0 || area.x + area.w > surface->w || area.y + area.h > surface->h) return false;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    for (int y = 0; y < area.h; ++y) {
        const uint8_t* sp = static_cast<const uint8_t*>(from) + static_cast<size_t>(y) * fromPitch;
        uint8_t* dp = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(area.y + y) * surface->pitch +
                      static_cast<size_t>(area.x) * 4;
        int x = 0;
#if defined(__SSE2__)
        // Four pixels at a time, in 16-bit lanes. In memory a pixel is B, G, R,
        // A; each lane takes its pixel's alpha, and the alpha lane's source is 255.
        const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), opaque = _mm_set1_epi32(255);
        const __m128i alphaByte = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        for (; x + 4 <= area.w; x += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sp + x * 4));
            const __m128i alpha = _mm_srli_epi32(s, 24);
            const __m128i keep = _mm_cmpeq_epi32(alpha, zero), take = _mm_cmpeq_epi32(alpha, opaque);
            // Skipping four clear pixels, or copying four opaque ones, avoids the arithmetic and,
            // for both, reading the surface. Mixed groups take the full path below.
            if (_mm_movemask_epi8(keep) == 0xFFFF) continue;  // four clear pixels
            if (_mm_movemask_epi8(take) == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dp + x * 4), s);
                continue;
            }
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dp + x * 4));
            // Spreads the alpha over its pixel's four bytes: 0x00000080 becomes 0x00008080, then
            // 0x80808080.
            __m128i a = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 8));
            a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
            const __m128i s255 = _mm_or_si128(s, alphaByte);
            // Same formula as BlendChannel. Products reach at most 255 * 255 = 65025, so the low
            // 16 bits hold them whole, and the logical shift treats them as unsigned.
            auto half = [&](__m128i s8, __m128i d8, __m128i a8) {
                return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s8, a8), 8),
                                     _mm_srli_epi16(_mm_mullo_epi16(d8, _mm_sub_epi16(full, a8)), 8));
            };
            const __m128i low = half(_mm_unpacklo_epi8(s255, zero), _mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(a, zero));
            const __m128i high = half(_mm_unpackhi_epi8(s255, zero), _mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(a, zero));
            __m128i out = _mm_packus_epi16(low, high);
            // Alpha 0 keeps the pixel and 255 takes the source's, as SDL's does.
            out = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(keep, take), out),
                               _mm_or_si128(_mm_and_si128(keep, d), _mm_and_si128(take, s)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dp + x * 4), out);
        }
#endif
        // Finishes the last zero to three pixels of the row, or the whole row without SSE2. memcpy
        // avoids assuming that either pointer is aligned for uint32_t.
        for (; x < area.w; ++x) {
            uint32_t s, d;
            std::memcpy(&s, sp + x * 4, 4);
            std::memcpy(&d, dp + x * 4, 4);
            d = BlendPixel(s, d);
            std::memcpy(dp + x * 4, &d, 4);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

}  // namespace engine
