/*
 * Turns a line of text into one textured quad in two stages. refresh() runs on creation and
 * whenever the text changes: it drops the old picture and asks the director's font rasteriser only
 * for the size, so layout can use it before anything is drawn. The first draw() after that renders
 * the picture, which later frames reuse.
 */
#include "engine/Label.h"

#include "engine/Backends.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace engine {

Label::Label() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

std::unique_ptr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile,
                                            float fontSize) {
    auto label = std::make_unique<Label>();
    if (!label->init()) return nullptr;
    label->mText = text;
    label->mFontFile = fontFile;
    // Zero, negative and NaN sizes all fail the test and fall back to 12.
    label->mFontSize = fontSize > 0 ? fontSize : 12;
    label->refresh();
    return label;
}

void Label::setString(const std::string& text) {
    // Setting the same text again keeps the rendered picture, so calling this every frame costs
    // one comparison.
    if (text == mText) return;
    mText = text;
    refresh();
}

void Label::refresh() {
    mTexture.reset();
    mTextureStale = true;
    Director& director = Director::getInstance();
    FontRasteriser* fonts = director.getFontRasteriser();
    if (!fonts) {
        logOnce("Label: no font rasteriser installed, text is not drawn");
        setContentSize(Size());
        return;
    }
    if (mText.empty()) {
        // An empty line still has the font's height, so layouts do not jump.
        const Size probe =
            fonts->measure(director.getFileUtils().fullPathForFilename(mFontFile), mFontSize, " ");
        setContentSize(Size(0, probe.height));
        return;
    }
    const std::string full = director.getFileUtils().fullPathForFilename(mFontFile);
    const Size measured = fonts->measure(full, mFontSize, mText);
    if (measured.width <= 0 && measured.height <= 0) {
        logOnce("Label: cannot load font " + mFontFile);
    }
    setContentSize(measured);
}

void Label::draw(DrawList& list, const AffineTransform& world, Color4B tint) const {
    if (mText.empty()) return;
    if (mTextureStale) {
        // Cleared before the attempt, so a font that fails to render is tried once per text, not
        // on every frame.
        mTextureStale = false;
        Director& director = Director::getInstance();
        if (FontRasteriser* fonts = director.getFontRasteriser()) {
            Image image;
            const std::string full = director.getFileUtils().fullPathForFilename(mFontFile);
            if (fonts->render(full, mFontSize, mText, image) && !image.empty()) {
                mTexture = std::make_shared<Texture>(std::move(image), mFontFile);
            }
        }
    }
    if (!mTexture) return;
    // The picture is drawn over the measured box, so layout and drawing agree even if the
    // rasteriser pads its output.
    const Size box = getContentSize();
    // Each axis falls back to the picture's pixel size on its own when the measured one is not
    // positive.
    const float w = box.width > 0 ? box.width : float(mTexture->getPixelsWide());
    const float h = box.height > 0 ? box.height : float(mTexture->getPixelsHigh());
    DrawQuad q;
    q.texture = mTexture.get();
    q.corners[0] = world.apply(Vec2(0, 0));
    q.corners[1] = world.apply(Vec2(w, 0));
    q.corners[2] = world.apply(Vec2(w, h));
    q.corners[3] = world.apply(Vec2(0, h));
    // The source rectangle is in pixels and covers the whole picture, whatever size the corners
    // stretch it to.
    q.uv = Rect(0, 0, float(mTexture->getPixelsWide()), float(mTexture->getPixelsHigh()));
    q.color = tint;
    list.add(q);
}

}  // namespace engine
