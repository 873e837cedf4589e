#pragma once

#include <map>
#include <optional>
#include <string>

namespace engine {

// A property-list dictionary with its values as text (numbers in decimal), which is all the
// particle descriptions and sprite sheets need.
using ValueMap = std::map<std::string, std::string>;

// Asset file access. Relative names ("cards_new/poker1.png") resolve against the asset
// folder the host configured.
class FileUtils {
public:
    void setAssetRoot(std::string root) { mRoot = std::move(root); }
    const std::string& getAssetRoot() const { return mRoot; }
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    std::optional<std::string> getStringFromFile(const std::string& name) const;
    // Top-level <dict> of a property-list file; empty (and one log line) when the file is
    // missing or malformed. Nested dictionaries are flattened as "outer/inner" keys.
    ValueMap getValueMapFromFile(const std::string& name) const;

private:
    std::string mRoot = ".";
};

}  // namespace engine
