#pragma once

#include <memory>
#include <string>

#include "engine/Node.h"

namespace engine {

class Texture;

// One line of text in a TrueType font. Anchor at its centre; content size = the text's
// measured size. A missing font gives an empty label (size 0) and one log line.
class Label : public Node {
public:
    Label();
    static std::unique_ptr<Label> createWithTTF(const std::string& text,
                                                const std::string& fontFile, float fontSize);
    void setString(const std::string& text);
    const std::string& getString() const { return mText; }
    float getFontSize() const { return mFontSize; }

    void draw(DrawList& list, const AffineTransform& world, Color4B tint) const override;

private:
    void refresh();
    std::string mText;
    std::string mFontFile;
    float mFontSize = 12;
    mutable std::shared_ptr<Texture> mTexture;  // rendered lazily, on first draw
    mutable bool mTextureStale = true;
};

}  // namespace engine
