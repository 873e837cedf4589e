#pragma once

#include <map>
#include <string>
#include <variant>

#include "engine/Settings.h"

namespace engine {

// Keeps everything in memory; the director's store until a host installs a real one.
class MemorySettingsStore : public SettingsStore {
public:
    bool getBoolForKey(const std::string& key, bool defaultValue = false) override;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) override;
    std::string getStringForKey(const std::string& key,
                                const std::string& defaultValue = "") override;
    void setBoolForKey(const std::string& key, bool value) override;
    void setIntegerForKey(const std::string& key, int value) override;
    void setStringForKey(const std::string& key, const std::string& value) override;
    bool flush() override { return true; }

private:
    std::map<std::string, std::variant<long long, std::string>> mValues;  // see SettingsValue.h
};

}  // namespace engine
