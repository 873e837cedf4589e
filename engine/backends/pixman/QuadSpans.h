#pragma once

#include <cstdint>

namespace engine::spans {

// Premultiplied 0xAARRGGBB pixels, rows `stride` words apart.
struct Pixels {
    uint32_t* data = nullptr;
    int stride = 0;  // in words
    int width = 0, height = 0;
};
struct ConstPixels {
    const uint32_t* data = nullptr;
    int stride = 0;  // in words
    int width = 0, height = 0;
};

// How a picture's pixels meet what is below. The arithmetic is pixman's, rounding included,
// so these loops draw exactly what pixman's composites (and the tinted copies drawn before
// them) drew.
struct Blend {
    // Multiplied into every texel's colour (0xRRGGBB), alpha kept: the tinted copy's rule,
    // (channel * tint + 127) / 255. White: no tint.
    uint32_t tint = 0xffffff;
    // Small pictures (particles) were tinted in two passes instead of a copy: darken by the
    // coverage, then add the light times the tint and the opacity. Same for additive ones,
    // without the darkening.
    bool tintAsLight = false;
    uint8_t alpha = 255;  // displayed opacity
    bool additive = false;
};

// An affine map from target pixel centres to source texels in 16.16 fixed point, as pixman
// holds it: the texel for target pixel (x, y) is (x0 + x * dx.x + y * dy.x, ...) with the
// start taken from pixman_transform_point_3d, so sampling picks the very texel pixman's
// nearest filter picks.
struct Stepping {
    int64_t m[2][3];  // the inverse transform's top two rows, 16.16
};

// Draws `source` through `map` (nearest texel; outside the source nothing) over the target
// pixels of the box [x, x + w) x [y, y + h). Only pixels whose texel lies inside the source
// are visited; opaque texels are stored without blending where the blend allows it.
void drawMapped(const Pixels& target, int x, int y, int w, int h, const ConstPixels& source,
                const Stepping& map, const Blend& blend);

// Draws the source's pixels from (sx, sy) on, unscaled, over target pixels [x, x + w) x
// [y, y + h), with a tint and an opacity.
void drawUpright(const Pixels& target, int x, int y, int w, int h, const ConstPixels& source,
                 int sx, int sy, const Blend& blend);

}  // namespace engine::spans
