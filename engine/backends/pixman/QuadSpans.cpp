#include "engine/backends/pixman/QuadSpans.h"

#include <algorithm>
#include <cmath>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace engine::spans {

namespace {

// pixman's 8-bit arithmetic (pixman-combine32.h), two channels at a time: red and blue in
// one word, alpha and green in another.
constexpr uint32_t kRb = 0x00ff00ff;
constexpr uint32_t kRbHalf = 0x00800080;
constexpr uint32_t kRbCarry = 0x10000100;

inline uint32_t rbMul(uint32_t x, uint32_t a) {
    uint32_t t = (x & kRb) * a + kRbHalf;
    return ((t + ((t >> 8) & kRb)) >> 8) & kRb;
}

inline uint32_t rbAdd(uint32_t x, uint32_t y) {
    uint32_t t = x + y;
    t |= kRbCarry - ((t >> 8) & kRb);
    return t & kRb;
}

// Every channel of x times a / 255.
inline uint32_t mul(uint32_t x, uint32_t a) { return rbMul(x, a) | rbMul(x >> 8, a) << 8; }

// Every channel of x times a / 255 plus y, saturating.
inline uint32_t mulAdd(uint32_t x, uint32_t a, uint32_t y) {
    return rbAdd(rbMul(x, a), y & kRb) | rbAdd(rbMul(x >> 8, a), (y >> 8) & kRb) << 8;
}

// Channel by channel sum, saturating.
inline uint32_t add(uint32_t x, uint32_t y) {
    return rbAdd(x & kRb, y & kRb) | rbAdd((x >> 8) & kRb, (y >> 8) & kRb) << 8;
}

inline uint32_t mul8(uint32_t x, uint32_t a) {
    const uint32_t t = x * a + 0x80;
    return (t + (t >> 8)) >> 8;
}

// Each channel times the same channel of m / 255.
inline uint32_t mulEach(uint32_t x, uint32_t m) {
    return mul8(x >> 24, m >> 24) << 24 | mul8((x >> 16) & 0xff, (m >> 16) & 0xff) << 16 |
           mul8((x >> 8) & 0xff, (m >> 8) & 0xff) << 8 | mul8(x & 0xff, m & 0xff);
}

enum class Tint { None, Copy, Light };

// What one quad does to a run of target pixels, given their texels.
template <Tint kTint, bool kAdditive, bool kMasked>
struct RowBlend {
    uint32_t tint;   // 0xffRRGGBB: the copy's tint, alpha kept
    uint32_t alpha;  // opacity
    uint32_t light;  // the light pass's colour: tint times opacity, and the opacity

    explicit RowBlend(const Blend& b) : tint(0xff000000u | b.tint), alpha(b.alpha) {
        const auto channel = [&](uint32_t c) { return (c * alpha + 127) / 255; };
        light = alpha << 24 | channel((b.tint >> 16) & 0xff) << 16 |
                channel((b.tint >> 8) & 0xff) << 8 | channel(b.tint & 0xff);
    }

    // (channel * tint + 127) / 255, the tinted copy's rule, is pixman's rounded product.
    inline void pixel(uint32_t* d, uint32_t s) const {
        if (s == 0) return;  // transparent: nothing changes, whatever the operator
        if constexpr (kTint == Tint::Light) {
            if constexpr (!kAdditive)
                *d = mul(*d, 255 - (kMasked ? mul8(s >> 24, alpha) : s >> 24));
            *d = add(*d, mulEach(s, light));
        } else {
            if constexpr (kTint == Tint::Copy) s = mulEach(s, tint);
            if constexpr (kMasked) s = mul(s, alpha);
            if constexpr (kAdditive) {
                *d = add(*d, s);
            } else if (s >= 0xff000000u) {
                *d = s;  // opaque: the interior of a card
            } else {
                *d = mulAdd(*d, 255 - (s >> 24), s);
            }
        }
    }

#ifdef __SSE2__
    // Two pixels in 16-bit lanes: x * a / 255, rounded as pixman rounds.
    static inline __m128i times(__m128i x, __m128i a) {
        const __m128i t = _mm_adds_epu16(_mm_mullo_epi16(x, a), _mm_set1_epi16(0x80));
        return _mm_mulhi_epu16(t, _mm_set1_epi16(0x101));
    }
    static inline __m128i alphas(__m128i x) {
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xff), 0xff);
    }
    static inline __m128i spread(uint32_t v) {
        return _mm_unpacklo_epi8(_mm_set1_epi32(int(v)), _mm_setzero_si128());
    }

    // Two pixels of the source (16-bit lanes) over two of the target.
    inline __m128i two(__m128i s, __m128i d, __m128i tintV, __m128i alphaV, __m128i lightV) const {
        const __m128i full = _mm_set1_epi16(0xff);
        __m128i cover;
        if constexpr (kTint == Tint::Light) {
            cover = kMasked ? times(alphas(s), alphaV) : alphas(s);
            s = times(s, lightV);
        } else {
            if constexpr (kTint == Tint::Copy) s = times(s, tintV);
            if constexpr (kMasked) s = times(s, alphaV);
            cover = alphas(s);
        }
        if constexpr (!kAdditive) d = times(d, _mm_sub_epi16(full, cover));
        return _mm_adds_epu8(d, s);  // lanes stay below 256: added as bytes after packing
    }
#endif

    void row(uint32_t* out, const uint32_t* in, int n) const {
        int i = 0;
#ifdef __SSE2__
        const __m128i zero = _mm_setzero_si128();
        const __m128i tintV = spread(tint), alphaV = _mm_set1_epi16(int16_t(alpha));
        const __m128i lightV = spread(light);
        for (; i + 4 <= n; i += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xffff) continue;
            if constexpr (kTint == Tint::None && !kMasked && !kAdditive) {
                const __m128i alpha4 = _mm_srli_epi32(s, 24);
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha4, _mm_set1_epi32(0xff))) == 0xffff) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), s);  // opaque
                    continue;
                }
            }
            __m128i* at = reinterpret_cast<__m128i*>(out + i);
            const __m128i d = _mm_loadu_si128(at);
            const __m128i lo =
                two(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), tintV, alphaV, lightV);
            const __m128i hi =
                two(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), tintV, alphaV, lightV);
            _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
        }
#endif
        for (; i < n; ++i) pixel(out + i, in[i]);
    }
};

// The first step k >= from at which v + k * u >= low holds from then on (u > 0), found by
// floating point and made exact by integer checks: no integer division in the row loop.
int64_t firstAtLeast(int64_t v, int64_t u, int64_t low) {
    int64_t k = int64_t(std::ceil(double(low - v) / double(u)));
    while (v + k * u < low) ++k;
    while (v + (k - 1) * u >= low) --k;
    return k;
}

// The last step k at which v + k * u <= high holds (u > 0).
int64_t lastAtMost(int64_t v, int64_t u, int64_t high) {
    int64_t k = int64_t(std::floor(double(high - v) / double(u)));
    while (v + k * u > high) --k;
    while (v + (k + 1) * u <= high) ++k;
    return k;
}

// Narrows [lo, hi] to the steps k with low <= v + k * u <= high.
void limit(int64_t v, int64_t u, int64_t low, int64_t high, int64_t& lo, int64_t& hi) {
    if (u == 0) {
        if (v < low || v > high) hi = lo - 1;
        return;
    }
    if (u > 0) {
        lo = std::max(lo, firstAtLeast(v, u, low));
        hi = std::min(hi, lastAtMost(v, u, high));
    } else {
        // Mirrored: v - k * |u|, i.e. -v + k * |u| between -high and -low.
        lo = std::max(lo, firstAtLeast(-v, -u, -high));
        hi = std::min(hi, lastAtMost(-v, -u, -low));
    }
}

template <typename Op>
void mappedRows(const Op& op, const Pixels& target, int x, int y, int w, int h,
                const ConstPixels& source, const Stepping& map) {
    const int64_t m00 = map.m[0][0], m01 = map.m[0][1], m02 = map.m[0][2];
    const int64_t m10 = map.m[1][0], m11 = map.m[1][1], m12 = map.m[1][2];
    // pixman_transform_point_3d on the pixel centre (x + 1/2, y + 1/2): the whole parts
    // multiply exactly, the halves are summed and rounded once.
    const int64_t halfX = (m00 * 0x8000 + m01 * 0x8000 + 0x8000) >> 16;
    const int64_t halfY = (m10 * 0x8000 + m11 * 0x8000 + 0x8000) >> 16;
    // The nearest filter takes texel floor((v - 1/65536) / 65536), so a texel lies inside
    // for 1 <= v <= size * 65536.
    const int64_t maxU = int64_t(source.width) << 16, maxV = int64_t(source.height) << 16;
    constexpr int kChunk = 256;
    uint32_t texels[kChunk];
    for (int row = y; row < y + h; ++row) {
        const int64_t u = m00 * x + m01 * row + m02 + halfX;
        const int64_t v = m10 * x + m11 * row + m12 + halfY;
        int64_t lo = 0, hi = w - 1;
        limit(u, m00, 1, maxU, lo, hi);
        limit(v, m10, 1, maxV, lo, hi);
        if (lo > hi) continue;
        uint32_t* out = target.data + size_t(row) * size_t(target.stride) + size_t(x);
        // 16.16 fits 32 bits for any picture a quad can show.
        int32_t su = int32_t(u + lo * m00 - 1), sv = int32_t(v + lo * m10 - 1);
        const int32_t du = int32_t(m00), dv = int32_t(m10);
        for (int64_t k = lo; k <= hi;) {
            const int n = int(std::min<int64_t>(kChunk, hi - k + 1));
            for (int i = 0; i < n; ++i, su += du, sv += dv) {
                texels[i] =
                    source.data[size_t(sv >> 16) * size_t(source.stride) + size_t(su >> 16)];
            }
            op.row(out + k, texels, n);
            k += n;
        }
    }
}

template <typename Op>
void uprightRows(const Op& op, const Pixels& target, int x, int y, int w, int h,
                 const ConstPixels& source, int sx, int sy) {
    for (int j = 0; j < h; ++j) {
        uint32_t* out = target.data + size_t(y + j) * size_t(target.stride) + size_t(x);
        op.row(out, source.data + size_t(sy + j) * size_t(source.stride) + size_t(sx), w);
    }
}

// Picks the loop made for the blend, so the per-pixel work has no tests it does not need.
template <typename Draw>
void dispatch(const Blend& b, const Draw& draw) {
    const bool masked = b.alpha != 255;
    const Tint tint = b.tint == 0xffffff ? Tint::None : b.tintAsLight ? Tint::Light : Tint::Copy;
    const auto withTint = [&]<bool A, bool M>() {
        switch (tint) {
            case Tint::None:
                draw(RowBlend<Tint::None, A, M>(b));
                break;
            case Tint::Copy:
                draw(RowBlend<Tint::Copy, A, M>(b));
                break;
            case Tint::Light:
                draw(RowBlend<Tint::Light, A, M>(b));
                break;
        }
    };
    if (b.additive) {
        masked ? withTint.template operator()<true, true>()
               : withTint.template operator()<true, false>();
    } else {
        masked ? withTint.template operator()<false, true>()
               : withTint.template operator()<false, false>();
    }
}

}  // namespace

void drawMapped(const Pixels& target, int x, int y, int w, int h, const ConstPixels& source,
                const Stepping& map, const Blend& blend) {
    if (w <= 0 || h <= 0 || source.width <= 0 || source.height <= 0) return;
    dispatch(blend, [&](const auto& op) { mappedRows(op, target, x, y, w, h, source, map); });
}

void drawUpright(const Pixels& target, int x, int y, int w, int h, const ConstPixels& source,
                 int sx, int sy, const Blend& blend) {
    if (w <= 0 || h <= 0) return;
    dispatch(blend, [&](const auto& op) { uprightRows(op, target, x, y, w, h, source, sx, sy); });
}

}  // namespace engine::spans
