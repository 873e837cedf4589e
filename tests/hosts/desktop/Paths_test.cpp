/*
 * Checks where the desktop program puts its settings store and log, how the store's folder gets
 * made, and which folder its assets come from. The first two tests swap environment variables
 * through a scoped guard and compare whole paths. The other two build real folders under a
 * temporary one named after the process id, cleared before and after, so a rerun starts from
 * nothing and parallel processes stay apart.
 */
#include "hosts/desktop/Paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Sets one variable, or unsets it for a null value, until the scope ends, then puts back what it
// found. Guards on the same name must therefore nest.
class Env {
public:
    Env(const char* name, const char* value) : mName(name) {
        if (const char* old = getenv(name)) mOld = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~Env() {
        if (mOld) {
            setenv(mName, mOld->c_str(), 1);
        } else {
            unsetenv(mName);
        }
    }

private:
    // Not copied, so the name must outlive the guard; the tests pass literals.
    const char* mName;
    // A copy, because setenv may invalidate the string getenv returned. Empty means the variable
    // was unset, which is restored as unset and not as an empty string.
    std::optional<std::string> mOld;
};

}  // namespace

TEST(Paths, StoreFollowsXdgDataHomeOrFallsBackToTheHomeFolder) {
    {
        Env xdg("XDG_DATA_HOME", "/data/me");
        EXPECT_EQ(paths::defaultStorePath(), "/data/me/lumorra/settings.sqlite3");
    }
    Env home("HOME", "/home/me");
    // Unset, empty and relative all count as no setting, so each must lead to the path under HOME.
    for (const char* xdgValue : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        Env xdg("XDG_DATA_HOME", xdgValue);
        EXPECT_EQ(paths::defaultStorePath(), "/home/me/.local/share/lumorra/settings.sqlite3");
    }
}

TEST(Paths, LogFollowsXdgStateHomeOrFallsBackToTheHomeFolder) {
    {
        Env xdg("XDG_STATE_HOME", "/state/me");
        EXPECT_EQ(paths::defaultLogPath(), "/state/me/lumorra/lumorra.log");
    }
    Env home("HOME", "/home/me");
    for (const char* xdgValue : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        Env xdg("XDG_STATE_HOME", xdgValue);
        EXPECT_EQ(paths::defaultLogPath(), "/home/me/.local/state/lumorra/lumorra.log");
    }
}

TEST(Paths, StoreFolderIsCreatedOrRefusedWithAReason) {
    const fs::path dir = fs::temp_directory_path() / ("lumorra_paths_" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::string error;
    EXPECT_TRUE(paths::prepareStoreFolder((dir / "a" / "b" / "settings.sqlite3").string(), error))
        << error;
    EXPECT_TRUE(fs::is_directory(dir / "a" / "b"));

    // A plain file where a folder should be: not even root can make a folder inside it.
    std::ofstream(dir / "file") << "x";
    error.clear();
    EXPECT_FALSE(paths::prepareStoreFolder((dir / "file" / "sub" / "s.sqlite3").string(), error));
    EXPECT_NE(error.find((dir / "file" / "sub").string()), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    error.clear();
    // Here the plain file is the store's own parent, so there is no folder to make and the reason
    // given differs from the one above.
    EXPECT_FALSE(paths::prepareStoreFolder((dir / "file" / "s.sqlite3").string(), error));
    EXPECT_NE(error.find("not a folder"), std::string::npos) << error;
    fs::remove_all(dir);
}

TEST(Paths, AssetsAreTheInstalledOnesOrABuildTreesNeverAnotherFolder) {
    const fs::path root = fs::temp_directory_path() / ("lumorra_paths_" + std::to_string(getpid()));
    fs::remove_all(root);
    auto game = [](const fs::path& assets) {
        fs::create_directories(assets / "fonts");
        std::ofstream(assets / "fonts" / "architep.ttf") << "font";
    };
    // An installed copy, a build tree, and two folders that only look like a build's.
    game(root / "prefix/share/lumorra/assets");
    game(root / "build/assets");
    std::ofstream(root / "build/CMakeCache.txt") << "# cache";
    game(root / "home/assets");  // ~/.local/bin/../../assets
    game(root / "cacheless/assets");
    struct Case {
        const char* name;
        fs::path exe;
        fs::path found;  // empty: none
    };
    // Two levels up from build/hosts/desktop is build, which has assets and a CMake cache. Two
    // levels up from home/.local/bin is home, whose assets come without a cache and must be passed
    // over.
    const Case cases[] = {
        {"installed", root / "prefix/bin/lumorra", root / "prefix/share/lumorra/assets"},
        {"in the build tree", root / "build/hosts/desktop/lumorra", root / "build/assets"},
        {"installed in ~/.local", root / "home/.local/bin/lumorra", {}},
        {"a tree without a CMake cache", root / "cacheless/hosts/desktop/lumorra", {}},
        {"installed without its assets", root / "bare/bin/lumorra", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Just the executable's folder is made, so the lookup has to work without the executable
        // itself existing.
        fs::create_directories(c.exe.parent_path());
        EXPECT_EQ(paths::findAssetFolder(c.exe), c.found.empty() ? "" : c.found.string());
    }
    fs::remove_all(root);
}
