#pragma once

#include <memory>
#include <string>

#include "engine/Node.h"

namespace engine {

class Texture;

// A rectangle of a texture; frames of a sprite sheet or a whole picture.
struct SpriteFrame {
    std::shared_ptr<Texture> texture;
    Rect rect;  // in texture pixels, origin top left
};

// A picture. Anchor at its centre; content size = the picture's size. A missing file gives
// an empty sprite (size 0, draws nothing) and one log line.
class Sprite : public Node {
public:
    Sprite();
    static std::unique_ptr<Sprite> create();  // empty
    static std::unique_ptr<Sprite> create(const std::string& file);
    static std::unique_ptr<Sprite> createWithSpriteFrame(const SpriteFrame& frame);

    bool initWithFile(const std::string& file);  // replaces the picture
    void setTexture(std::shared_ptr<Texture> texture);
    void setSpriteFrame(const SpriteFrame& frame);
    const std::shared_ptr<Texture>& getTexture() const { return mFrame.texture; }
    const SpriteFrame& getSpriteFrame() const { return mFrame; }

    void draw(DrawList& list, const AffineTransform& world, Color4B tint) const override;

protected:
    SpriteFrame mFrame;
};

// A picture whose centre stretches and whose borders keep their size, so one small panel
// serves buttons and toasts of any size.
class Scale9Sprite : public Node {
public:
    Scale9Sprite();
    // rect: the part of the file used (texture pixels); capInsets: the stretchable centre
    // inside that rect.
    static std::unique_ptr<Scale9Sprite> create(const std::string& file, Rect rect, Rect capInsets);
    static std::unique_ptr<Scale9Sprite> create(const std::string& file);  // insets: middle third

    void setPreferredSize(Size size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }

    void draw(DrawList& list, const AffineTransform& world, Color4B tint) const override;

private:
    std::shared_ptr<Texture> mTexture;
    Rect mRect;
    Rect mCapInsets;
};

}  // namespace engine
