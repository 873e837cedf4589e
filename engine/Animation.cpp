/*
 * Builds frame lists for animations and fills a table of named frames from property-list sprite
 * sheets. A sheet arrives as a flat map whose keys are paths joined by slashes. The loader first
 * finds and loads the picture, then collects the frame names from the keys, then reads one
 * rectangle per name. Frames of one sheet share a single texture, and a frame stored under an
 * existing name replaces the old one.
 */
#include "engine/Animation.h"

#include <cstdio>
#include <set>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace engine {

std::shared_ptr<Animation> Animation::create() { return std::make_shared<Animation>(); }

void Animation::addSpriteFrameWithFile(const std::string& file) {
    SpriteFrame frame;
    frame.texture = Director::getInstance().getTextureCache().addImage(file);
    if (frame.texture) {
        const Size s = frame.texture->getContentSize();
        frame.rect = Rect(0, 0, s.width, s.height);
    }
    // Added even without a texture, so the frame count, and with it getDuration(), stays as the
    // caller planned.
    mFrames.push_back(frame);
}

void SpriteFrameCache::addSpriteFrame(const std::string& name, const SpriteFrame& frame) {
    mFrames[name] = frame;
}

namespace {

// "{{x,y},{w,h}}" as property-list sprite sheets write frame rectangles.
bool parseRect(const std::string& text, Rect& out) {
    float x, y, w, h;
    // A space in the format matches any amount of white space, even none, so "{{2,3},{40,50}}" and
    // a spaced-out form both parse. The result counts the numbers read, and out stays untouched
    // unless there are four.
    if (std::sscanf(text.c_str(), " { { %f , %f } , { %f , %f } }", &x, &y, &w, &h) != 4) {
        return false;
    }
    out = Rect(x, y, w, h);
    return true;
}

float number(const ValueMap& m, const std::string& key) {
    auto it = m.find(key);
    // A missing key and text that is not a number both give 0.
    return it == m.end() ? 0.0f : std::strtof(it->second.c_str(), nullptr);
}

}  // namespace

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    FileUtils& files = Director::getInstance().getFileUtils();
    const ValueMap plist = files.getValueMapFromFile(plistPath);
    if (plist.empty()) return false;

    std::string picture;
    for (const char* key : {"metadata/realTextureFileName", "metadata/textureFileName"}) {
        auto it = plist.find(key);
        if (it != plist.end() && !it->second.empty()) {
            picture = it->second;
            break;
        }
    }
    // The picture lies beside the sheet unless named otherwise.
    const auto slash = plistPath.rfind('/');
    // Keeps the slash, so "ui/cards.plist" gives "ui/" and the picture name can simply be
    // appended.
    const std::string folder = slash == std::string::npos ? "" : plistPath.substr(0, slash + 1);
    if (picture.empty()) {
        const auto dot = plistPath.rfind('.');
        // Already contains the folder: "ui/cards.plist" becomes "ui/cards.png".
        picture = plistPath.substr(0, dot == std::string::npos ? plistPath.size() : dot) + ".png";
    } else if (picture.front() != '/' && !folder.empty()) {
        picture = folder + picture;
    }
    std::shared_ptr<Texture> texture = Director::getInstance().getTextureCache().addImage(picture);
    if (!texture) {
        log("SpriteFrameCache: %s names the missing picture %s", plistPath.c_str(),
            picture.c_str());
        return false;
    }

    // A frame has several keys, one per field; the set reduces them to one name.
    std::set<std::string> names;
    const std::string prefix = "frames/";
    for (const auto& [key, value] : plist) {
        if (key.compare(0, prefix.size(), prefix) != 0) continue;
        const auto last = key.rfind('/');
        if (last <= prefix.size()) continue;
        // Cuts at the last slash, so names may contain slashes themselves: "frames/a/b.png/frame"
        // gives "a/b.png".
        names.insert(key.substr(prefix.size(), last - prefix.size()));
    }
    for (const std::string& name : names) {
        const std::string base = prefix + name + "/";
        Rect rect;
        bool ok = false;
        for (const char* field : {"frame", "textureRect"}) {
            auto it = plist.find(base + field);
            if (it != plist.end() && parseRect(it->second, rect)) {
                ok = true;
                break;
            }
        }
        // Some sheets store the rectangle as separate numbers; a width marks that form, and the
        // other three default to 0.
        if (!ok && plist.count(base + "width")) {
            rect = Rect(number(plist, base + "x"), number(plist, base + "y"),
                        number(plist, base + "width"), number(plist, base + "height"));
            ok = true;
        }
        // An unreadable frame is skipped without failing the sheet, so true does not promise that
        // every name was stored.
        if (!ok) continue;
        mFrames[name] = SpriteFrame{texture, rect};
    }
    return true;
}

SpriteFrame SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = mFrames.find(name);
    if (it == mFrames.end()) {
        logOnce("SpriteFrameCache: unknown frame " + name);
        return {};
    }
    return it->second;
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const {
    return mFrames.count(name) != 0;
}

}  // namespace engine
