/*
 * Reads a text atlas line by line into a map from region name to its texture and rectangle.
 * loadFile() fetches the text and derives the picture folder for parse(), which replaces earlier
 * contents; find() then serves lookups. The meaning of a line depends on what came before: after a
 * blank line a name without a colon is a page picture, later such names are regions, and "key:
 * value" lines fill the latest region. Pointers from find() last until the next parse().
 */
#include "engine/SkeletonAtlas.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace engine {

namespace {

// Also drops the carriage return that getline leaves at the end of lines in CRLF files.
std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// "64, 80" gives 64 and 80. Text that is not a number gives 0 and an empty value gives an empty
// list, so callers check the count before indexing.
std::vector<float> numbers(const std::string& value) {
    std::vector<float> out;
    std::stringstream in(value);
    std::string item;
    while (std::getline(in, item, ',')) out.push_back(std::strtof(trim(item).c_str(), nullptr));
    return out;
}

}  // namespace

bool SkeletonAtlas::loadFile(const std::string& atlasFile) {
    auto text = Director::getInstance().getFileUtils().getStringFromFile(atlasFile);
    if (!text) return false;
    // "ui/hero.atlas" gives the folder "ui"; a name without a slash gives an empty one, and pages
    // are then looked up by bare name.
    const auto slash = atlasFile.find_last_of('/');
    return parse(*text, slash == std::string::npos ? std::string() : atlasFile.substr(0, slash));
}

bool SkeletonAtlas::parse(const std::string& text, const std::string& folder) {
    mRegions.clear();
    std::stringstream in(text);
    std::string raw;
    bool expectPage = true;
    std::shared_ptr<Texture> page;
    Region* region = nullptr;
    bool skipRegion = false;
    std::string regionName;
    while (std::getline(in, raw)) {
        const std::string line = trim(raw);
        if (line.empty()) {
            expectPage = true;
            region = nullptr;
            continue;
        }
        const auto colon = line.find(':');
        if (colon == std::string::npos) {
            if (expectPage) {
                const std::string file = folder.empty() ? line : folder + "/" + line;
                // A picture that fails to load leaves `page` null. Its regions are still recorded,
                // and drawing code has to check the texture.
                page = Director::getInstance().getTextureCache().addImage(file);
                expectPage = false;
                region = nullptr;
            } else {
                regionName = line;
                // The pointer stays valid while other regions are added, since map nodes do not
                // move. A repeated name starts over from an empty Region.
                region = &mRegions[line];
                *region = Region{};
                region->texture = page;
                skipRegion = false;
            }
            continue;
        }
        if (!region) continue;  // page settings (size, format, filter, repeat) are not needed
        const std::string key = trim(line.substr(0, colon));
        const std::string value = trim(line.substr(colon + 1));
        const std::vector<float> v = numbers(value);
        if (key == "rotate") {
            if (value != "false" && !skipRegion) {
                // Rotated packing is not produced by our tools; showing it unturned would be
                // wrong, so the region is left out.
                logOnce("SkeletonAtlas: rotated region " + regionName + " is not supported");
                skipRegion = true;
            }
        } else if (key == "xy" && v.size() >= 2) {
            region->x = v[0];
            region->y = v[1];
        } else if (key == "size" && v.size() >= 2) {
            region->width = v[0];
            region->height = v[1];
        } else if (key == "bounds" && v.size() >= 4) {
            // One line holding what "xy" and "size" hold in two; "offsets" likewise joins "offset"
            // and "orig", in that order. A line with too few numbers matches no case and changes
            // nothing.
            region->x = v[0];
            region->y = v[1];
            region->width = v[2];
            region->height = v[3];
        } else if (key == "orig" && v.size() >= 2) {
            region->origWidth = v[0];
            region->origHeight = v[1];
        } else if (key == "offset" && v.size() >= 2) {
            region->offsetX = v[0];
            region->offsetY = v[1];
        } else if (key == "offsets" && v.size() >= 4) {
            region->offsetX = v[0];
            region->offsetY = v[1];
            region->origWidth = v[2];
            region->origHeight = v[3];
        }
        // Clearing the pointer along with the entry makes the region's remaining lines be skipped,
        // so nothing is written to erased memory.
        if (skipRegion) {
            mRegions.erase(regionName);
            region = nullptr;
        }
    }
    // False also when each region was left out as rotated.
    return !mRegions.empty();
}

const SkeletonAtlas::Region* SkeletonAtlas::find(const std::string& name) const {
    auto found = mRegions.find(name);
    return found == mRegions.end() ? nullptr : &found->second;
}

}  // namespace engine
