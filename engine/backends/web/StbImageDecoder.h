#pragma once

#include "engine/Backends.h"

namespace engine {

// PNG (and the other formats stb_image reads) from a file of the preloaded file system,
// synchronously as the engine asks.
class StbImageDecoder : public ImageDecoder {
public:
    bool decode(const std::string& path, Image& out) override;
};

}  // namespace engine
