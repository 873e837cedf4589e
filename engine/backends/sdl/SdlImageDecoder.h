#pragma once

#include "engine/Backends.h"

namespace engine {

// Decodes PNG (and whatever else SDL_image reads) to RGBA pixels. Needs no window or video
// subsystem, so headless hosts use it too.
class SdlImageDecoder : public ImageDecoder {
public:
    bool decode(const std::string& path, Image& out) override;
};

}  // namespace engine
