#pragma once

#include <filesystem>
#include <string>

// Where the `lumorra` command keeps its settings and finds its assets.
namespace paths {

// $XDG_DATA_HOME/lumorra/settings.sqlite3, or ~/.local/share/lumorra/settings.sqlite3 when
// XDG_DATA_HOME is unset or not an absolute path (as the XDG rules say).
std::string defaultStorePath();

// $XDG_STATE_HOME/lumorra/lumorra.log, or ~/.local/state/lumorra/lumorra.log when
// XDG_STATE_HOME is unset or not an absolute path.
std::string defaultLogPath();

// Creates the store's folder if needed and checks that it can be written. False with
// `error` set to a one-line reason otherwise.
bool prepareStoreFolder(const std::string& storePath, std::string& error);

// A fresh private folder under $TMPDIR (or /tmp), removed with everything in it when the
// object goes. Scripted sessions keep their store there unless they name one, so a script
// never touches the player's saved games.
class TemporaryFolder {
public:
    // path() is empty (and `error` set) when no folder could be made.
    explicit TemporaryFolder(std::string& error);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::string& path() const { return mPath; }

private:
    std::string mPath;
};

// The asset folder beside the program: <prefix>/share/lumorra/assets when installed, or
// <build>/assets for a program run in its build tree (<build>/hosts/desktop/, a CMake
// cache in <build>); the first that holds the game's font. Empty when none does.
std::string findAssetFolder();
// The same for a program at `exe`.
std::string findAssetFolder(const std::filesystem::path& exe);

}  // namespace paths
