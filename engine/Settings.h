#pragma once

#include <memory>
#include <string>

namespace engine {

// The key-value settings store the games keep their games in progress in. Reads see every
// write at once; flush() makes the writes since the last flush durable in one step, so a
// crash leaves either the old or the new content, never a mix.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual bool getBoolForKey(const std::string& key, bool defaultValue = false) = 0;
    virtual int getIntegerForKey(const std::string& key, int defaultValue = 0) = 0;
    virtual std::string getStringForKey(const std::string& key,
                                        const std::string& defaultValue = "") = 0;
    virtual void setBoolForKey(const std::string& key, bool value) = 0;
    virtual void setIntegerForKey(const std::string& key, int value) = 0;
    virtual void setStringForKey(const std::string& key, const std::string& value) = 0;
    virtual bool flush() = 0;
    // Why the latest flush failed, in a few words; empty after a successful one.
    virtual std::string lastError() const { return {}; }
    // Where a damaged or foreign store found at opening was kept (its new name), the store
    // having started empty; empty when it opened what was there.
    virtual std::string setAsideAtOpen() const { return {}; }
};

// SQLite file: table settings(key TEXT PRIMARY KEY NOT NULL, value NOT NULL); bool and int
// as INTEGER, text as TEXT. A file that is not a readable database is moved aside (same
// folder, ".damaged" and a time stamp) and the store starts empty.
class SqliteSettingsStore : public SettingsStore {
public:
    // Returns nullptr with `error` set when the file cannot be opened or created (for
    // example a folder that cannot be written, or a database locked by another process).
    static std::unique_ptr<SqliteSettingsStore> open(const std::string& path, std::string& error);
    ~SqliteSettingsStore() override;

    bool getBoolForKey(const std::string& key, bool defaultValue = false) override;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) override;
    std::string getStringForKey(const std::string& key,
                                const std::string& defaultValue = "") override;
    void setBoolForKey(const std::string& key, bool value) override;
    void setIntegerForKey(const std::string& key, int value) override;
    void setStringForKey(const std::string& key, const std::string& value) override;
    bool flush() override;
    std::string lastError() const override;
    std::string setAsideAtOpen() const override;
    // For a host that set the damaged database aside itself before opening this one (the
    // browser's store, whose database is not a file).
    void noteSetAside(const std::string& where);

private:
    struct Impl;
    explicit SqliteSettingsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> mImpl;
};

// Keeps everything in memory; for hosts and tests that need no file.
class MemorySettingsStore;

}  // namespace engine
