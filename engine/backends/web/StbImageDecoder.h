#pragma once

#include "engine/Backends.h"

namespace engine {

// PNG and JPEG from a file of the preloaded file system, synchronously as the engine asks.
// The size comes from the header alone, so a picture is decoded only when first drawn (a
// card face never shown is never decoded, and the first frame waits for fewer pictures).
class StbImageDecoder : public ImageDecoder {
public:
    bool decode(const std::string& path, Image& out) override;
    bool readSize(const std::string& path, int& width, int& height) override;
};

}  // namespace engine
