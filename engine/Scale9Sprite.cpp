/*
 * Draws a picture stretched to the node's size while its borders keep their thickness. create()
 * clamps the picture rectangle and the centre rectangle once, and draw() relies on that when it
 * cuts both node and texture into three columns and three rows. Each pair of matching cells
 * becomes one quad, so corners keep their size, edges stretch one way and the centre both ways.
 */
#include <algorithm>

#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace engine {

Scale9Sprite::Scale9Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

// The cap insets describe the stretchable centre, measured from the corner of rect and not from
// that of the texture.
std::unique_ptr<Scale9Sprite> Scale9Sprite::create(const std::string& file, Rect rect,
                                                   Rect capInsets) {
    auto sprite = std::make_unique<Scale9Sprite>();
    if (!sprite->init()) return nullptr;
    sprite->mTexture = Director::getInstance().getTextureCache().addImage(file);
    if (!sprite->mTexture) return sprite;  // empty: size 0, draws nothing
    const Size full = sprite->mTexture->getContentSize();
    // Keep the rectangle inside the picture and the centre inside the rectangle.
    rect.origin.x = std::clamp(rect.origin.x, 0.0f, full.width);
    // Origins are clamped before sizes, because the room left for a size depends on the final
    // origin and must not be negative. With a height of 100, an origin of 90 and a size of 50
    // become 90 and 10.
    rect.origin.y = std::clamp(rect.origin.y, 0.0f, full.height);
    rect.size.width = std::clamp(rect.size.width, 0.0f, full.width - rect.origin.x);
    rect.size.height = std::clamp(rect.size.height, 0.0f, full.height - rect.origin.y);
    capInsets.origin.x = std::clamp(capInsets.origin.x, 0.0f, rect.size.width);
    capInsets.origin.y = std::clamp(capInsets.origin.y, 0.0f, rect.size.height);
    capInsets.size.width =
        std::clamp(capInsets.size.width, 0.0f, rect.size.width - capInsets.origin.x);
    capInsets.size.height =
        std::clamp(capInsets.size.height, 0.0f, rect.size.height - capInsets.origin.y);
    sprite->mRect = rect;
    sprite->mCapInsets = capInsets;
    sprite->setContentSize(rect.size);
    return sprite;
}

std::unique_ptr<Scale9Sprite> Scale9Sprite::create(const std::string& file) {
    std::shared_ptr<Texture> texture = Director::getInstance().getTextureCache().addImage(file);
    // Without a picture there is no size to split, so the other overload deals with the failure.
    if (!texture) return create(file, Rect(), Rect());
    const Size s = texture->getContentSize();
    // The middle third stretches: a 90 by 60 picture gets a centre of 30 by 20 starting at (30,
    // 20).
    return create(file, Rect(0, 0, s.width, s.height),
                  Rect(s.width / 3, s.height / 3, s.width / 3, s.height / 3));
}

void Scale9Sprite::draw(DrawList& list, const AffineTransform& world, Color4B tint) const {
    if (!mTexture || mRect.size.width <= 0 || mRect.size.height <= 0) return;
    const Size size = getContentSize();
    if (size.width <= 0 || size.height <= 0) return;

    // Border sizes in texture pixels: left, right, top, bottom.
    const float left = mCapInsets.origin.x;
    // With a rectangle 40 wide and a centre from 10 to 30, left and right are both 10.
    const float right = mRect.size.width - mCapInsets.getMaxX();
    const float top = mCapInsets.origin.y;
    const float bottom = mRect.size.height - mCapInsets.getMaxY();
    // Borders keep their size unless the node is smaller than both together; then they shrink
    // in proportion and the centre vanishes.
    const float sx = left + right > size.width ? size.width / (left + right) : 1.0f;
    const float sy = top + bottom > size.height ? size.height / (top + bottom) : 1.0f;

    const float xs[4] = {0, left * sx, size.width - right * sx, size.width};
    const float ys[4] = {0, bottom * sy, size.height - top * sy, size.height};  // y up
    // Unscaled on purpose of the layout: a shrunken border still shows its whole strip of texture,
    // squeezed rather than cropped.
    const float us[4] = {mRect.getMinX(), mRect.getMinX() + left, mRect.getMaxX() - right,
                         mRect.getMaxX()};
    // Texture rows run top down: node row 0 (bottom) is the texture's bottom band.
    const float vs[4] = {mRect.getMaxY(), mRect.getMaxY() - bottom, mRect.getMinY() + top,
                         mRect.getMinY()};

    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const float x0 = xs[col], x1 = xs[col + 1], y0 = ys[row], y1 = ys[row + 1];
            // Also covers zero borders, where a whole row or column has no extent.
            if (x1 - x0 <= 0 || y1 - y0 <= 0) continue;
            const float u0 = us[col], u1 = us[col + 1];
            const float vTop = vs[row + 1], vBottom = vs[row];
            // A centre without texture pixels leaves a gap here, as there is nothing to stretch.
            if (u1 - u0 <= 0 || vBottom - vTop <= 0) continue;
            DrawQuad q;
            q.texture = mTexture.get();
            q.corners[0] = world.apply(Vec2(x0, y0));
            q.corners[1] = world.apply(Vec2(x1, y0));
            q.corners[2] = world.apply(Vec2(x1, y1));
            q.corners[3] = world.apply(Vec2(x0, y1));
            // The rectangle starts at the smaller v, the upper edge in the texture, while corner 0
            // is the lower left of the node.
            q.uv = Rect(u0, vTop, u1 - u0, vBottom - vTop);
            q.color = tint;
            list.add(q);
        }
    }
}

}  // namespace engine
