#pragma once

#include <cstdint>

#include "engine/Backends.h"

namespace testsupport {

// A 2 x 4 surround for the renderers' tests: the left column reds growing downwards
// (0x10 to 0x40), the right column blues the same way.
inline engine::Renderer::Surround twoColumnSurround() {
    engine::Renderer::Surround s;
    s.width = 2;
    s.height = 4;
    for (uint32_t row = 0; row < 4; ++row) {
        s.argb.push_back(0xff000000u | (0x10u * (row + 1)) << 16);
        s.argb.push_back(0xff000000u | (0x10u * (row + 1)));
    }
    return s;
}

}  // namespace testsupport
