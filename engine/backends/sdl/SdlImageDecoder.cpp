#include "engine/backends/sdl/SdlImageDecoder.h"

#include <SDL_image.h>

#include "engine/backends/sdl/SdlSurfaceImage.h"

namespace engine {

bool SdlImageDecoder::decode(const std::string& path, Image& out) {
    if (path.empty()) return false;
    return takeSurfaceAsImage(IMG_Load(path.c_str()), out);
}

}  // namespace engine
