#pragma once

#include <string>
#include <vector>

namespace engine {

// The pieces of `text` between occurrences of `separator`, empty pieces included: "1,,2"
// gives "1", "", "2" and "" gives one empty piece. An empty separator gives `text` whole.
std::vector<std::string> splitString(const std::string& text, const std::string& separator);

}  // namespace engine
