/*
 * Resolves asset names against the root folder, reads files whole and flattens property lists into
 * a text map. Each public step builds on the one before: path, existence test, read, parse.
 * readDict() and readValue() then call each other down the nested containers, lengthening the key
 * as they go and filling one shared map.
 */
#include "engine/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <pugixml.hpp>

#include "engine/Log.h"

namespace engine {

// A name that starts with '/' bypasses the root. Roots "a" and "a/" both turn "b.png" into
// "a/b.png".
std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (name.front() == '/') return name;
    if (mRoot.empty()) return name;
    if (mRoot.back() == '/') return mRoot + name;
    return mRoot + "/" + name;
}

bool FileUtils::isFileExist(const std::string& name) const {
    if (name.empty()) return false;
    // With an error code the test returns false on failure instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(fullPathForFilename(name), ec);
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) const {
    if (!isFileExist(name)) return std::nullopt;
    std::ifstream in(fullPathForFilename(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {

void readDict(const pugi::xml_node& dict, const std::string& prefix, ValueMap& out);

// Containers add no entry of their own: x = 5 inside dict "f" becomes "f/x", and an array "p"
// gives "p/0", "p/1". A repeated key keeps its last value.
void readValue(const pugi::xml_node& value, const std::string& key, ValueMap& out) {
    const std::string type = value.name();
    if (type == "dict") {
        readDict(value, key + "/", out);
    } else if (type == "array") {
        int index = 0;
        for (pugi::xml_node item = value.first_child(); item; item = item.next_sibling()) {
            if (item.type() != pugi::node_element) continue;
            readValue(item, key + "/" + std::to_string(index++), out);
        }
    } else if (type == "true" || type == "false") {
        out[key] = type;
    } else {
        out[key] = value.child_value();
    }
}

void readDict(const pugi::xml_node& dict, const std::string& prefix, ValueMap& out) {
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        pugi::xml_node value = key.next_sibling();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        // A key with no value is skipped; the loop then reaches the following key by itself.
        if (!value || std::string(value.name()) == "key") continue;
        readValue(value, prefix + key.child_value(), out);
    }
}

}  // namespace

ValueMap FileUtils::getValueMapFromFile(const std::string& name) const {
    ValueMap out;
    std::optional<std::string> text = getStringFromFile(name);
    if (!text) {
        logOnce("FileUtils: cannot read " + name);
        return out;
    }
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text->data(), text->size());
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!parsed || !dict) {
        logOnce("FileUtils: " + name + " is not a property list");
        return out;
    }
    readDict(dict, "", out);
    return out;
}

}  // namespace engine
