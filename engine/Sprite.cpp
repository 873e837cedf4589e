/*
 * Shows one rectangle of a texture as a single quad. The factories and initWithFile() lead through
 * setTexture() or straight to setSpriteFrame(), the one place that stores the frame, so the
 * content size changes together with the picture. draw() then reads the stored frame.
 */
#include "engine/Sprite.h"

#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/Texture.h"

namespace engine {

Sprite::Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

std::unique_ptr<Sprite> Sprite::create() {
    auto sprite = std::make_unique<Sprite>();
    if (!sprite->init()) return nullptr;
    return sprite;
}

std::unique_ptr<Sprite> Sprite::create(const std::string& file) {
    auto sprite = create();
    // The result of initWithFile() is ignored on purpose of keeping the node: a missing picture
    // still returns a usable, empty sprite.
    if (sprite) sprite->initWithFile(file);
    return sprite;
}

std::unique_ptr<Sprite> Sprite::createWithSpriteFrame(const SpriteFrame& frame) {
    auto sprite = create();
    if (sprite) sprite->setSpriteFrame(frame);
    return sprite;
}

bool Sprite::initWithFile(const std::string& file) {
    std::shared_ptr<Texture> texture = Director::getInstance().getTextureCache().addImage(file);
    setTexture(texture);
    return texture != nullptr;
}

void Sprite::setTexture(std::shared_ptr<Texture> texture) {
    SpriteFrame frame;
    if (texture)
        frame.rect = Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height);
    // Moved only after the size has been read above.
    frame.texture = std::move(texture);
    setSpriteFrame(frame);
}

void Sprite::setSpriteFrame(const SpriteFrame& frame) {
    mFrame = frame;
    // Without a texture the size is zero, whatever the rectangle says.
    setContentSize(frame.texture ? frame.rect.size : Size());
}

void Sprite::draw(DrawList& list, const AffineTransform& world, Color4B tint) const {
    if (!mFrame.texture || mFrame.rect.size.width <= 0 || mFrame.rect.size.height <= 0) return;
    const float w = mFrame.rect.size.width, h = mFrame.rect.size.height;
    DrawQuad q;
    q.texture = mFrame.texture.get();
    // Corners run from the origin along x first, the same order the skeleton's quads use.
    q.corners[0] = world.apply(Vec2(0, 0));
    q.corners[1] = world.apply(Vec2(w, 0));
    q.corners[2] = world.apply(Vec2(w, h));
    q.corners[3] = world.apply(Vec2(0, h));
    q.uv = mFrame.rect;
    q.color = tint;
    list.add(q);
}

}  // namespace engine
