#pragma once

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <variant>

namespace engine {

// A stored setting: an INTEGER (bools and ints) or a TEXT. Reading a value as another type
// converts the way a typed key-value store is expected to: text "12" reads as 12, a number
// reads as its decimal text, anything else gives the caller's default.
using SettingsValue = std::variant<long long, std::string>;

inline bool parseSettingsInteger(const std::string& text, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be the number: a NUL inside it ends C's reading, not the text.
    if (errno != 0 || end == text.c_str() || end != text.c_str() + text.size()) return false;
    out = v;
    return true;
}

inline int settingsValueAsInt(const SettingsValue& v, int defaultValue) {
    long long n = 0;
    if (const long long* i = std::get_if<long long>(&v)) {
        n = *i;
    } else if (!parseSettingsInteger(std::get<std::string>(v), n)) {
        return defaultValue;
    }
    if (n < INT_MIN || n > INT_MAX) return defaultValue;
    return int(n);
}

inline bool settingsValueAsBool(const SettingsValue& v, bool defaultValue) {
    if (const long long* i = std::get_if<long long>(&v)) return *i != 0;
    const std::string& s = std::get<std::string>(v);
    if (s == "true") return true;
    if (s == "false") return false;
    long long n = 0;
    return parseSettingsInteger(s, n) ? n != 0 : defaultValue;
}

inline std::string settingsValueAsString(const SettingsValue& v, const std::string&) {
    if (const long long* i = std::get_if<long long>(&v)) return std::to_string(*i);
    return std::get<std::string>(v);
}

}  // namespace engine
