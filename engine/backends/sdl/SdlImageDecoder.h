#pragma once

#include <cstdint>
#include <string>

#include "engine/Backends.h"

namespace engine {

// Decodes PNG pictures (the only kind the game ships) to RGBA pixels with libpng. Needs no
// window or video subsystem, so headless hosts use it too.
class SdlImageDecoder : public ImageDecoder {
public:
    bool decode(const std::string& path, Image& out) override;
    bool readSize(const std::string& path, int& width, int& height) override;
};

// Writes 0xAARRGGBB pixels as a PNG; false with `error` set when it cannot.
bool writePng(const std::string& path, const uint32_t* argb, int width, int height, int strideBytes,
              std::string& error);

}  // namespace engine
