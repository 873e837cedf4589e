/*
 * Cuts text at each separator, scanning left to right without overlaps: "aaa" cut at "aa" gives ""
 * and "a".
 */
#include "engine/Strings.h"

namespace engine {

std::vector<std::string> splitString(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    if (separator.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos;
         at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    // The remainder is added even when empty, so "a," gives two pieces.
    pieces.push_back(text.substr(start));
    return pieces;
}

}  // namespace engine
