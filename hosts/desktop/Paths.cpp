/*
 * Resolves the store, log and asset locations and checks that the store can be used before anyone
 * opens it. The two default paths share xdgFolder and only build strings; prepareStoreFolder is
 * the step that touches the disk for the store. TemporaryFolder ties a scratch folder's life to an
 * object, and findAssetFolder searches relative to the executable. Failures come back as an error
 * text or an empty path.
 */
#include "hosts/desktop/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace paths {

namespace {

// An XDG base folder: the variable's value when it is an absolute path, else ~/<fallback>.
fs::path xdgFolder(const char* variable, const char* fallback) {
    const char* xdg = std::getenv(variable);
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return xdg;
    const char* home = std::getenv("HOME");
    // Without a usable HOME the password database gives the home folder; with no entry there
    // either, the result is relative to the current folder.
    if (!home || !*home) {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : ".";
    }
    return fs::path(home) / fallback;
}

}  // namespace

std::string defaultStorePath() {
    return (xdgFolder("XDG_DATA_HOME", ".local/share") / "lumorra" / "settings.sqlite3").string();
}

std::string defaultLogPath() {
    return (xdgFolder("XDG_STATE_HOME", ".local/state") / "lumorra" / "lumorra.log").string();
}

bool prepareStoreFolder(const std::string& storePath, std::string& error) {
    fs::path folder = fs::path(storePath).parent_path();
    // A bare file name such as settings.sqlite3 has an empty parent path, which the checks below
    // could not test.
    if (folder.empty()) folder = ".";
    std::error_code ec;
    if (!fs::exists(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) {
            error = "cannot create the folder " + folder.string() +
                    " for the settings store: " + ec.message();
            return false;
        }
    }
    if (!fs::is_directory(folder, ec)) {
        error = "cannot keep the settings store in " + folder.string() + ": not a folder";
        return false;
    }
    // Creating a file in a folder takes search permission as well as write permission.
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        error = "cannot write the settings store in " + folder.string() + ": permission denied";
        return false;
    }
    // A store that does not exist yet passes, as the folder check has covered creating it.
    if (fs::exists(storePath, ec) && access(storePath.c_str(), R_OK | W_OK) != 0) {
        error = "cannot write the settings store " + storePath + ": permission denied";
        return false;
    }
    return true;
}

TemporaryFolder::TemporaryFolder(std::string& error) {
    const char* tmp = std::getenv("TMPDIR");
    fs::path base = tmp && *tmp && fs::path(tmp).is_absolute() ? fs::path(tmp) : "/tmp";
    std::string pattern = (base / "lumorra-XXXXXX").string();
    // mkdtemp fills in the X's inside the string itself. On failure mPath stays empty, which tells
    // the destructor there is nothing to remove.
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a temporary folder in " + base.string() + ": " + std::strerror(errno);
        return;
    }
    mPath = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    if (mPath.empty()) return;
    std::error_code ec;
    fs::remove_all(mPath, ec);
}

std::string findAssetFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : findAssetFolder(exe);
}

std::string findAssetFolder(const fs::path& exe) {
    std::error_code ec;
    const fs::path dir = exe.parent_path();
    // For /usr/bin/lumorra this is /usr/bin/../share/lumorra/assets; weakly_canonical below turns
    // it into /usr/share/lumorra/assets.
    std::vector<fs::path> candidates{dir / ".." / "share" / "lumorra" / "assets"};
    // A program in a build tree (<build>/hosts/desktop/lumorra, beside the CMake cache)
    // takes the build's assets; an installed one never looks outside its own prefix.
    const fs::path build = dir / ".." / "..";
    if (fs::is_regular_file(build / "CMakeCache.txt", ec)) candidates.push_back(build / "assets");
    for (const fs::path& candidate : candidates) {
        // Only a folder with the game's font in it is the game's.
        if (fs::is_regular_file(candidate / "fonts" / "architep.ttf", ec)) {
            return fs::weakly_canonical(candidate, ec).string();
        }
    }
    return {};
}

}  // namespace paths
