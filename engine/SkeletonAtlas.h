#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine {

class Texture;

// The text atlas of a skeleton: pages (a picture each) and the named regions packed into
// them, in the common libGDX-style layout:
//
//     orvint.png
//     size: 256,256
//     format: RGBA8888
//     filter: Linear,Linear
//     repeat: none
//     head
//       rotate: false
//       xy: 2, 2
//       size: 64, 80
//       orig: 64, 80
//       offset: 0, 0
//       index: -1
//
// Pages are separated by blank lines; page pictures are named relative to the atlas file.
class SkeletonAtlas {
public:
    struct Region {
        std::shared_ptr<Texture> texture;  // null when the page picture could not be loaded
        float x = 0, y = 0, width = 0, height = 0;  // in the page, pixels, origin top left
        float origWidth = 0, origHeight = 0;        // size before trimming
        float offsetX = 0, offsetY = 0;             // trimmed pixels' place, from bottom left
    };

    // Reads an asset file; false (and nothing loaded) when it is missing or has no region.
    bool loadFile(const std::string& atlasFile);
    // Parses atlas text; pages are looked up in the texture cache under `folder`/name.
    bool parse(const std::string& text, const std::string& folder);
    const Region* find(const std::string& name) const;
    size_t size() const { return mRegions.size(); }

private:
    std::map<std::string, Region> mRegions;
};

}  // namespace engine
