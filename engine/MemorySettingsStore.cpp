/*
 * Keeps settings in a map whose values are either an integer or a string. Setters replace both
 * value and type; getters return the default for an unknown key and otherwise let the
 * settingsValueAs helpers convert what is stored.
 */
#include "engine/MemorySettingsStore.h"

#include "engine/SettingsValue.h"

namespace engine {

bool MemorySettingsStore::getBoolForKey(const std::string& key, bool defaultValue) {
    auto it = mValues.find(key);
    return it == mValues.end() ? defaultValue : settingsValueAsBool(it->second, defaultValue);
}

int MemorySettingsStore::getIntegerForKey(const std::string& key, int defaultValue) {
    auto it = mValues.find(key);
    return it == mValues.end() ? defaultValue : settingsValueAsInt(it->second, defaultValue);
}

std::string MemorySettingsStore::getStringForKey(const std::string& key,
                                                 const std::string& defaultValue) {
    auto it = mValues.find(key);
    return it == mValues.end() ? defaultValue : settingsValueAsString(it->second, defaultValue);
}

void MemorySettingsStore::setBoolForKey(const std::string& key, bool value) {
    // Booleans have no type of their own here: true is stored just as setIntegerForKey(key, 1)
    // would store it.
    mValues[key] = (long long)(value ? 1 : 0);
}

void MemorySettingsStore::setIntegerForKey(const std::string& key, int value) {
    mValues[key] = (long long)value;
}

void MemorySettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    mValues[key] = value;
}

}  // namespace engine
