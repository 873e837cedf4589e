#pragma once

#include <cstdint>

#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Texture.h"

namespace engine {

class DrawList;

// What a host plugs into the engine. The engine core never sees SDL or any other library
// behind these.

class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    // Full path in, pixels out; false when the file is missing or not a picture.
    virtual bool decode(const std::string& path, Image& out) = 0;
    // The picture's size from its header alone, when the decoder can tell it cheaply (then
    // pictures are decoded only when first drawn); false to have it decoded at once.
    virtual bool readSize(const std::string& path, int& width, int& height) {
        (void)path;
        (void)width;
        (void)height;
        return false;
    }
};

class FontRasteriser {
public:
    virtual ~FontRasteriser() = default;
    // Size in pixels (= design units) of one line of text; zero size when the font is missing.
    virtual Size measure(const std::string& fontPath, float fontSize, const std::string& text) = 0;
    // White text on transparent pixels; false when the font is missing.
    virtual bool render(const std::string& fontPath, float fontSize, const std::string& text,
                        Image& out) = 0;
};

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    // Plays a file once (or looping); overlapping copies allowed. Returns an id, -1 on failure.
    virtual int play2d(const std::string& path, bool loop, float volume) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws one whole frame of the list, design area mapped onto the frame in pixels.
    virtual void render(const DrawList& list, Size designSize) = 0;
    // Draws the frame again only inside `damage` (design units): everything outside it is
    // unchanged since the previous frame, which the renderer still shows. A renderer that
    // cannot keep its previous picture (or lost it) draws the whole frame.
    virtual void renderDamaged(const DrawList& list, Size designSize,
                               const std::vector<Rect>& damage) {
        (void)damage;
        render(list, designSize);
    }
    // Shows what the last render drew (a window's present); nothing for offscreen targets.
    virtual void present() {}
    // What the output showed is lost (a window uncovered or resized): the next frame draws
    // and shows all of it, the area around the frame included.
    virtual void pictureLost() {}

    // Where the frame goes in the output, in output pixels (origin top left, y down); the
    // output around it shows the clear colour. An empty rectangle, the default, is the whole
    // output. A window keeps a phone's proportions this way whatever its own shape is.
    void setFrameRect(const Rect& pixels) { mFrameRect = pixels; }
    const Rect& getFrameRect() const { return mFrameRect; }

    // What shows around the frame instead of the clear colour: a small picture (0xAARRGGBB
    // words, rows top first) laid over the frame as the design area's background is, its
    // edge carried on outwards, row by row to the sides and column by column above and
    // below. Given the table's felt, smoothed, the felt around the frame continues the
    // felt inside it without a seam. Empty: the clear colour.
    struct Surround {
        int width = 0, height = 0;
        std::vector<uint32_t> argb;
        bool empty() const { return width <= 0 || height <= 0; }
    };
    void setSurround(Surround surround) {
        mSurround = std::move(surround);
        ++mSurroundSerial;
        pictureLost();
    }

protected:
    Rect mFrameRect;
    Surround mSurround;
    uint64_t mSurroundSerial = 0;  // counts setSurround calls, for cached copies of it
};

}  // namespace engine
