// The SQLite settings store's typed reads on fuzzed writes: bools, ints and texts written
// under a few keys, read back as every type, before and after the store is closed and
// opened again. The expected values come from the last write alone: text reads back as
// written; a number reads as its decimal text; text reads as a number only when it is one
// (in int range) and as a bool when it is "true", "false" or a number; else the default.
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "engine/Settings.h"

namespace {

const char* const kKeys[] = {"kKeyScore", "kKeyGoals", "kKeyPlaying", "kKeyUndoFreecell"};

using Written = std::variant<long long, std::string>;

// A whole decimal number, as C reads one: leading blanks, a sign, digits to the end.
std::optional<long long> wholeNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
        if (value > (LLONG_MAX - 9) / 10) return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "settings store: %s\n", what.c_str());
    std::abort();
}

void expectReads(engine::SettingsStore& store, const std::map<std::string, Written>& model,
                 const char* when) {
    for (const char* key : kKeys) {
        const auto found = model.find(key);
        const std::string where = std::string(key) + " " + when;
        if (found == model.end()) {
            if (store.getIntegerForKey(key, 7) != 7 || store.getStringForKey(key, "d") != "d" ||
                store.getBoolForKey(key, true) != true) {
                fail(where + ": a key never written does not read its default");
            }
            continue;
        }
        if (const long long* n = std::get_if<long long>(&found->second)) {
            if (store.getIntegerForKey(key, 7) != *n) fail(where + ": int reads back changed");
            if (store.getStringForKey(key, "d") != std::to_string(*n))
                fail(where + ": an int does not read as its decimal text");
            if (store.getBoolForKey(key, false) != (*n != 0)) fail(where + ": int as bool");
            continue;
        }
        const std::string& text = std::get<std::string>(found->second);
        if (store.getStringForKey(key, "d") != text) fail(where + ": text reads back changed");
        const std::optional<long long> number = wholeNumber(text);
        const bool inRange = number && *number >= INT_MIN && *number <= INT_MAX;
        if (store.getIntegerForKey(key, 7) != (inRange ? int(*number) : 7))
            fail(where + ": text read as a number: '" + text + "'");
        const bool asBool = text == "true"    ? true
                            : text == "false" ? false
                            : number          ? *number != 0
                                              : true;  // the default given below
        if (store.getBoolForKey(key, true) != asBool)
            fail(where + ": text read as a bool: '" + text + "'");
    }
}

std::string storePath() {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    return (base / ("lumorra-fuzz-settings-" + std::to_string(getpid()) + ".sqlite3")).string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = storePath();
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::string error;
    auto store = engine::SqliteSettingsStore::open(path, error);
    if (!store) fail("cannot open a fresh store: " + error);

    // Each step: a byte (low two bits the kind, the next two the key), then the value:
    // bool one byte, int four bytes, text a length byte and that many bytes.
    std::map<std::string, Written> model;
    size_t i = 0;
    auto next = [&]() -> int { return i < size ? data[i++] : 0; };
    while (i < size) {
        const int step = next();
        const char* key = kKeys[(step >> 2) & 3];
        switch (step & 3) {
            case 0: {
                const bool b = next() & 1;
                store->setBoolForKey(key, b);
                model[key] = (long long)b;
                break;
            }
            case 1: {
                uint32_t u = 0;
                for (int k = 0; k < 4; ++k) u = (u << 8) | uint32_t(next());
                const int n = int(u);
                store->setIntegerForKey(key, n);
                model[key] = (long long)n;
                break;
            }
            case 2: {
                const size_t length = size_t(next());
                std::string text;
                while (text.size() < length && i < size) text += char(next());
                store->setStringForKey(key, text);
                model[key] = text;
                break;
            }
            default:
                if (!store->flush()) fail("flush failed");
        }
    }
    expectReads(*store, model, "before closing");
    if (!store->flush()) fail("flush failed");
    store.reset();
    store = engine::SqliteSettingsStore::open(path, error);
    if (!store) fail("cannot open the store again: " + error);
    expectReads(*store, model, "after opening again");
    return 0;
}
