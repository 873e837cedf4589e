/*
 * Plays bone animations: parses skeleton JSON into lists of bones and slots and maps of skins and
 * animations, then emits one textured quad for each slot that has something to show.
 * createWithJsonFile() fills an Impl through load() and its atlas; setSkin() and setAnimation()
 * then choose what is shown. update() only moves the play time, and draw() works out the pose
 * afresh from that time through pose() and sample(), so no pose is kept between frames. After
 * loading, the lists and maps stay unchanged, which the bone indices and the pointer to the
 * current animation rely on.
 */
#include "engine/SkeletonAnimation.h"

#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SkeletonAtlas.h"
#include "engine/Texture.h"

namespace engine {

namespace {

using json = nlohmann::json;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// A missing key and a value of the wrong type both give the fallback; the type check matters
// because get<float>() would throw on a string.
float num(const json& object, const char* key, float fallback) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_number()) return fallback;
    return found->get<float>();
}

// Empty means missing, not a string, or really empty. load() treats the three alike, so a bone
// whose parent is a number becomes a root.
std::string str(const json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return {};
    return found->get<std::string>();
}

// The skeleton files use the usual y-up, counter-clockwise convention:
// local = translate(x, y) * rotate(rotation) * scale(scaleX, scaleY).
AffineTransform localTransform(float x, float y, float degrees, float sx, float sy) {
    const float r = degrees * kDegToRad;
    const float c = std::cos(r), s = std::sin(r);
    // With 90 degrees, sx 2 and x 10, y 0, the point (1, 0) is stretched to (2, 0), turned to (0,
    // 2) and moved to (10, 2).
    return AffineTransform{c * sx, s * sx, -s * sy, c * sy, x, y};
}

struct Key {
    float time = 0;
    float x = 0, y = 0;  // angle in x for rotations
    // Applies to the stretch that starts at this key: its value is held until the next key's time
    // instead of blending.
    bool stepped = false;
};

struct BoneTimelines {
    std::vector<Key> rotate, translate, scale;
};

struct Bone {
    std::string name;
    // Index into Impl::bones, -1 for a root. load() only accepts parents already read, so it is
    // smaller than the bone's own index.
    int parent = -1;
    // The pose without animation. x and y already include the load scale; timelines are applied on
    // top of these values, not in their place.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct Slot {
    std::string name;
    int bone = 0;
    std::string attachment;
    Color4B color;
};

// Where a picture sits relative to its bone: x and y place its centre, width and height are its
// untrimmed size, and path is the name looked up in the atlas.
struct Region {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    std::string path;
};

// slot name -> attachment name -> region
using Skin = std::map<std::string, std::map<std::string, Region>>;

struct Animation {
    std::map<int, BoneTimelines> bones;  // by bone index
    // The latest key time over all bones and timelines; 0 when there are no keys or all sit at
    // time 0.
    float duration = 0;
};

// Reads RRGGBB or RRGGBBAA: "ff8000" gives 255, 128, 0 and full alpha. Fewer than six characters
// give a default Color4B, and a lone seventh digit is ignored.
Color4B parseColor(const std::string& hex) {
    Color4B c;
    if (hex.size() < 6) return c;
    auto byte = [&](size_t at) -> uint8_t {
        if (at + 2 > hex.size()) return 255;
        return uint8_t(std::strtoul(hex.substr(at, 2).c_str(), nullptr, 16));
    };
    c.r = byte(0);
    c.g = byte(2);
    c.b = byte(4);
    c.a = hex.size() >= 8 ? byte(6) : 255;
    return c;
}

// Brings an angle into [-180, 180): 350 becomes -10 and -190 becomes 170. fmod keeps the sign of
// its input, hence the extra turn for negative results.
float wrapDegrees(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    if (d < 0) d += 360.0f;
    return d - 180.0f;
}

// Value of a timeline at `time` (linear between keys, held before the first and after the
// last). Rotations take the short way round between keys.
std::optional<Key> sample(const std::vector<Key>& keys, float time, bool angular) {
    if (keys.empty()) return std::nullopt;
    if (time <= keys.front().time) return keys.front();
    if (time >= keys.back().time) return keys.back();
    // Finds the first key later than `time`. Of several keys at the same time the last one is left
    // as `a`, so such a pair makes a sudden jump. The two returns above guarantee that a later key
    // exists.
    size_t next = 1;
    while (next < keys.size() && keys[next].time <= time) ++next;
    const Key& a = keys[next - 1];
    const Key& b = keys[next];
    if (a.stepped || b.time <= a.time) return a;
    const float t = (time - a.time) / (b.time - a.time);
    Key out;
    out.time = time;
    if (angular) {
        // From 350 to 10 the plain difference is -340, which wraps to 20; halfway the result is
        // 360, not the 180 that plain blending would give.
        out.x = a.x + wrapDegrees(b.x - a.x) * t;
    } else {
        out.x = a.x + (b.x - a.x) * t;
        out.y = a.y + (b.y - a.y) * t;
    }
    return out;
}

}  // namespace

struct SkeletonAnimation::Impl {
    std::vector<Bone> bones;
    // File order, which is also draw order: later slots cover earlier ones.
    std::vector<Slot> slots;
    std::map<std::string, Skin> skins;
    std::map<std::string, Animation> animations;
    SkeletonAtlas atlas;
    float scale = 1;

    std::string skin = "default";
    // Points into `animations`; map nodes do not move, so it stays valid as long as that map is
    // not changed. Null shows the setup pose.
    const Animation* current = nullptr;
    bool loop = false;
    float time = 0;

    bool load(const json& root, float scale);
    std::vector<Key> readKeys(const json& list, bool angular, float valueScale, float fallback,
                              float& duration) const;
    const Region* findRegion(const Slot& slot) const;
    std::vector<AffineTransform> pose() const;
};

// Turns one JSON timeline into keys sorted by time, as sample() needs, and raises `duration` to
// the latest key. The caller passes the same `duration` for each timeline of an animation.
// Anything but a list gives no keys, which leaves the setup value alone.
std::vector<Key> SkeletonAnimation::Impl::readKeys(const json& list, bool angular, float valueScale,
                                                   float fallback, float& duration) const {
    std::vector<Key> keys;
    if (!list.is_array()) return keys;
    for (const json& k : list) {
        if (!k.is_object()) continue;
        Key key;
        key.time = num(k, "time", 0);
        if (angular) {
            key.x = num(k, "angle", 0);
        } else {
            // `fallback` is the value that changes nothing: 0 for a translation, 1 for a scale, so
            // a scale key with only x leaves y as it was.
            key.x = num(k, "x", fallback) * valueScale;
            key.y = num(k, "y", fallback) * valueScale;
        }
        // A curve given in another form, such as a list of control points, reads as empty here and
        // is played as a straight line.
        key.stepped = str(k, "curve") == "stepped";
        keys.push_back(key);
        duration = std::max(duration, key.time);
    }
    // Stable, so keys with equal times keep their file order and the last one written wins in
    // sample().
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
    return keys;
}

// Returns false when there are no bones, a bone is not an object, or a parent or a slot's bone is
// unknown. The Impl may then be half filled and must be dropped, as createWithJsonFile() does.
// Other malformed entries are skipped.
bool SkeletonAnimation::Impl::load(const json& root, float s) {
    scale = s;
    // value() returns a copy; binding it to a const reference keeps it alive for the rest of the
    // function.
    const json& boneList = root.value("bones", json::array());
    if (!boneList.is_array() || boneList.empty()) return false;
    std::map<std::string, int> boneIndex;
    for (const json& b : boneList) {
        if (!b.is_object()) return false;
        Bone bone;
        bone.name = str(b, "name");
        const std::string parent = str(b, "parent");
        if (!parent.empty()) {
            auto found = boneIndex.find(parent);
            if (found == boneIndex.end()) return false;  // parents come before children
            bone.parent = found->second;
        }
        // The load scale applies to lengths only. Angles and scale factors are left as they are,
        // since the parent's transform carries them on.
        bone.x = num(b, "x", 0) * s;
        bone.y = num(b, "y", 0) * s;
        bone.rotation = num(b, "rotation", 0);
        bone.scaleX = num(b, "scaleX", 1);
        bone.scaleY = num(b, "scaleY", 1);
        boneIndex[bone.name] = int(bones.size());
        bones.push_back(bone);
    }

    const json& slotList = root.value("slots", json::array());
    if (slotList.is_array()) {
        for (const json& sl : slotList) {
            if (!sl.is_object()) continue;
            Slot slot;
            slot.name = str(sl, "name");
            auto found = boneIndex.find(str(sl, "bone"));
            if (found == boneIndex.end()) return false;
            slot.bone = found->second;
            slot.attachment = str(sl, "attachment");
            if (sl.contains("color")) slot.color = parseColor(str(sl, "color"));
            slots.push_back(slot);
        }
    }

    auto readRegion = [s](const json& a) {
        Region r;
        r.x = num(a, "x", 0) * s;
        r.y = num(a, "y", 0) * s;
        r.rotation = num(a, "rotation", 0);
        r.scaleX = num(a, "scaleX", 1);
        r.scaleY = num(a, "scaleY", 1);
        r.width = num(a, "width", 0) * s;
        r.height = num(a, "height", 0) * s;
        r.path = str(a, "path");
        return r;
    };
    auto readSkin = [&](const json& slotsOfSkin, Skin& out) {
        if (!slotsOfSkin.is_object()) return;
        for (const auto& [slotName, attachments] : slotsOfSkin.items()) {
            if (!attachments.is_object()) continue;
            for (const auto& [name, a] : attachments.items()) {
                if (!a.is_object()) continue;
                const std::string type = str(a, "type");
                if (!type.empty() && type != "region") continue;  // only pictures are drawn
                Region r = readRegion(a);
                // Without a path of its own, an attachment is looked up in the atlas under its own
                // name.
                if (r.path.empty()) r.path = name;
                out[slotName][name] = r;
            }
        }
    };
    const json& skinData = root.value("skins", json::object());
    if (skinData.is_object()) {
        for (const auto& [name, content] : skinData.items()) readSkin(content, skins[name]);
    } else if (skinData.is_array()) {
        // The newer layout: a list of {"name", "attachments"}.
        for (const json& entry : skinData) {
            if (entry.is_object())
                readSkin(entry.value("attachments", json::object()), skins[str(entry, "name")]);
        }
    }

    const json& animationData = root.value("animations", json::object());
    if (animationData.is_object()) {
        for (const auto& [name, a] : animationData.items()) {
            Animation animation;
            const json& boneTimelines =
                a.is_object() ? a.value("bones", json::object()) : json::object();
            if (boneTimelines.is_object()) {
                for (const auto& [boneName, timelines] : boneTimelines.items()) {
                    auto found = boneIndex.find(boneName);
                    // Timelines for unknown bones are skipped, so one stale name does not cost the
                    // whole skeleton.
                    if (found == boneIndex.end() || !timelines.is_object()) continue;
                    BoneTimelines& t = animation.bones[found->second];
                    t.rotate = readKeys(timelines.value("rotate", json::array()), true, 1, 0,
                                        animation.duration);
                    // Offsets are lengths and take the load scale: at scale 0.5 a key with x 10
                    // moves the bone by 5. The scale timeline below is a ratio and takes 1.
                    t.translate = readKeys(timelines.value("translate", json::array()), false, s, 0,
                                           animation.duration);
                    t.scale = readKeys(timelines.value("scale", json::array()), false, 1, 1,
                                       animation.duration);
                }
            }
            animations[name] = std::move(animation);
        }
    }
    return true;
}

// Looks in the chosen skin first and then in "default", so a skin need only list the attachments
// it changes. The result points into `skins`.
const Region* SkeletonAnimation::Impl::findRegion(const Slot& slot) const {
    if (slot.attachment.empty()) return nullptr;
    for (const std::string& skinName : {skin, std::string("default")}) {
        auto s = skins.find(skinName);
        if (s == skins.end()) continue;
        auto sl = s->second.find(slot.name);
        if (sl == s->second.end()) continue;
        auto a = sl->second.find(slot.attachment);
        if (a != sl->second.end()) return &a->second;
    }
    return nullptr;
}

// Gives each bone's transform in the node's space, by bone index. Rotation and translation keys
// add to the setup pose and scale keys multiply it: a bone set at 30 degrees with a key of 15
// stands at 45.
std::vector<AffineTransform> SkeletonAnimation::Impl::pose() const {
    std::vector<AffineTransform> world(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        const Bone& b = bones[i];
        float x = b.x, y = b.y, rotation = b.rotation, sx = b.scaleX, sy = b.scaleY;
        if (current) {
            auto found = current->bones.find(int(i));
            if (found != current->bones.end()) {
                const BoneTimelines& t = found->second;
                if (auto k = sample(t.rotate, time, true)) rotation += k->x;
                if (auto k = sample(t.translate, time, false)) {
                    x += k->x;
                    y += k->y;
                }
                if (auto k = sample(t.scale, time, false)) {
                    sx *= k->x;
                    sy *= k->y;
                }
            }
        }
        const AffineTransform local = localTransform(x, y, rotation, sx, sy);
        // The parent's entry is already final here because parents come before children in
        // `bones`.
        world[i] = b.parent >= 0 ? world[size_t(b.parent)] * local : local;
    }
    return world;
}

// Starts with an empty Impl, so the other methods can use mImpl without a null check even when
// loading fails.
SkeletonAnimation::SkeletonAnimation() : mImpl(std::make_shared<Impl>()) { scheduleUpdate(); }

std::unique_ptr<SkeletonAnimation> SkeletonAnimation::createWithJsonFile(
    const std::string& jsonFile, const std::string& atlasFile, float scale) {
    auto node = std::make_unique<SkeletonAnimation>();
    if (!node->init()) return nullptr;
    auto& files = Director::getInstance().getFileUtils();
    auto jsonText = files.getStringFromFile(jsonFile);
    if (!jsonText) {
        logOnce("SkeletonAnimation: cannot read " + jsonFile);
        return node;
    }
    // The false argument makes a syntax error give a discarded value instead of an exception.
    json root = json::parse(*jsonText, nullptr, false);
    // Loaded apart from the node and handed over only on success; after a failure the node keeps
    // its empty Impl and draws nothing.
    auto impl = std::make_shared<Impl>();
    if (root.is_discarded() || !root.is_object() || !impl->load(root, scale)) {
        logOnce("SkeletonAnimation: malformed skeleton " + jsonFile);
        return node;
    }
    // A failed atlas is not fatal: the skeleton still loads and keeps time, but draw() finds no
    // pictures for its slots.
    if (!impl->atlas.loadFile(atlasFile)) {
        logOnce("SkeletonAnimation: cannot read atlas " + atlasFile);
    }
    node->mImpl = std::move(impl);
    return node;
}

// An unknown name returns false and keeps the current skin.
bool SkeletonAnimation::setSkin(const std::string& skinName) {
    if (!mImpl->skins.count(skinName)) return false;
    mImpl->skin = skinName;
    return true;
}

// Only track 0 exists. Success restarts from time 0, even for the animation already playing;
// failure leaves the current one running.
bool SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    auto found = mImpl->animations.find(name);
    if (track != 0 || found == mImpl->animations.end()) return false;
    mImpl->current = &found->second;
    mImpl->loop = loop;
    mImpl->time = 0;
    return true;
}

void SkeletonAnimation::update(float dt) {
    Impl& impl = *mImpl;
    if (!impl.current) return;
    impl.time += dt * mTimeScale;
    const float duration = impl.current->duration;
    // Must come before the loop case, where fmod by 0 would give NaN.
    if (duration <= 0) {
        impl.time = 0;
    } else if (impl.loop) {
        // With a duration of 2, time 4.5 becomes 0.5. A negative time scale can give -0.5, which
        // the next line turns into 1.5.
        impl.time = std::fmod(impl.time, duration);
        if (impl.time < 0) impl.time += duration;
    } else if (impl.time > duration) {
        impl.time = duration;
    }
}

void SkeletonAnimation::draw(DrawList& list, const AffineTransform& world, Color4B tint) const {
    const Impl& impl = *mImpl;
    if (impl.slots.empty()) return;
    const std::vector<AffineTransform> bones = impl.pose();
    for (const Slot& slot : impl.slots) {
        const Region* region = impl.findRegion(slot);
        if (!region) continue;
        const SkeletonAtlas::Region* packed = impl.atlas.find(region->path);
        if (!packed || !packed->texture) continue;
        // Applied from right to left: the picture's place on its bone, the bone's pose, then the
        // node's own transform.
        const AffineTransform toWorld =
            world * bones[size_t(slot.bone)] *
            localTransform(region->x, region->y, region->rotation, region->scaleX, region->scaleY);
        // The attachment covers the picture's original size; whitespace trimmed away when
        // packing leaves the stored pixels a smaller rectangle inside it.
        const float w = region->width, h = region->height;
        // An atlas entry without an original size counts as untrimmed.
        const float origW = packed->origWidth > 0 ? packed->origWidth : packed->width;
        const float origH = packed->origHeight > 0 ? packed->origHeight : packed->height;
        // For a width of 100, an original width of 50, an offset of 5 and 40 stored pixels, each
        // pixel covers 2 units: left is -50 + 10 = -40 and right is -40 + 80 = 40.
        const float left = -w * 0.5f + packed->offsetX * w / origW;
        const float bottom = -h * 0.5f + packed->offsetY * h / origH;
        const float right = left + packed->width * w / origW;
        const float top = bottom + packed->height * h / origH;

        DrawQuad quad;
        // A plain pointer; the atlas region holds the shared ownership that keeps the texture
        // alive.
        quad.texture = packed->texture.get();
        quad.uv = Rect(packed->x, packed->y, packed->width, packed->height);
        quad.corners[0] = toWorld.apply(Vec2(left, bottom));
        quad.corners[1] = toWorld.apply(Vec2(right, bottom));
        quad.corners[2] = toWorld.apply(Vec2(right, top));
        quad.corners[3] = toWorld.apply(Vec2(left, top));
        // Multiplies two channels as fractions of 255, rounded to nearest, so 255 leaves the other
        // value unchanged: 255 and 128 give 128.
        auto mul = [](uint8_t a, uint8_t b) { return uint8_t((int(a) * int(b) + 127) / 255); };
        quad.color = Color4B{mul(tint.r, slot.color.r), mul(tint.g, slot.color.g),
                             mul(tint.b, slot.color.b), mul(tint.a, slot.color.a)};
        if (quad.color.a == 0) continue;
        list.add(quad);
    }
}

}  // namespace engine
