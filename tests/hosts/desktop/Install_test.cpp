// Installs the built program as `cmake --install` and the Debian package do, and plays a
// scripted session with the installed (or unpacked) copy, which finds its assets from its
// own place.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/ProgramFiles.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::quote;
using testsupport::slurp;

namespace {

struct Ran {
    int status = -1;
    std::string out;  // stdout and stderr together
};

// The width and height a PNG's header gives.
std::pair<int, int> pngSize(const fs::path& file) {
    const std::string bytes = slurp(file);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be32 = [&](size_t at) {
        int v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | (unsigned char)bytes[at + i];
        return v;
    };
    return {be32(16), be32(20)};
}

const int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

class Install : public ::testing::Test {
protected:
    void SetUp() override {
        mDir = fs::temp_directory_path() /
               ("lumorra_install_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mDir);
        fs::create_directories(mDir);
    }
    void TearDown() override { fs::remove_all(mDir); }

    // Runs `command`; its stdout (and its stderr too, unless `err` names a file for it).
    Ran run(const std::string& command, const fs::path& err = {}) {
        const fs::path out = mDir / "out.txt";
        const std::string errTo = err.empty() ? "2>&1" : "2>" + quote(err.string());
        const int raw = std::system((command + " >" + quote(out.string()) + " " + errTo).c_str());
        return Ran{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out)};
    }

    // A short session with `program`: the menu, "Basic Mode", a dump, quit. Checks that it
    // plays and that it took its assets from `assets`.
    void plays(const fs::path& program, const fs::path& assets) {
        std::ofstream(mDir / "script.txt") << "tap 205.7 294.0\nwait 1\ndump\nquit\n";
        // No LUMORRA_ASSETS and no build folder hints: only the program's own place.
        const Ran r =
            run("env -u LUMORRA_ASSETS XDG_STATE_HOME=" + quote((mDir / "state").string()) + " " +
                    quote(program.string()) + " --headless --mute --verbose --script " +
                    quote((mDir / "script.txt").string()),
                mDir / "err.txt");
        ASSERT_EQ(r.status, 0) << r.out << slurp(mDir / "err.txt");
        EXPECT_NE(slurp(mDir / "err.txt").find("Assets: " + fs::weakly_canonical(assets).string()),
                  std::string::npos)
            << slurp(mDir / "err.txt");
        const json dump = json::parse(r.out, nullptr, false);
        ASSERT_FALSE(dump.is_discarded()) << r.out;
        EXPECT_EQ(dump["scene"], "SolitaireScene");
        EXPECT_EQ(dump["piles"]["7Cols"].get<std::string>().empty(), false);
    }

    fs::path mDir;
};

}  // namespace

TEST_F(Install, TreeHoldsTheProgramItsAssetsAndValidDesktopFiles) {
    const fs::path prefix = mDir / "prefix with space";
    // As `make install` does it.
    Ran r = run(quote(LUMORRA_CMAKE) + " --install " + quote(LUMORRA_BUILD_DIR) +
                " --strip --prefix " + quote(prefix.string()));
    ASSERT_EQ(r.status, 0) << r.out;
    for (const char* file :
         {"bin/lumorra", "share/lumorra/assets/fonts/architep.ttf",
          "share/lumorra/assets/cards_new/poker1.png",
          "share/applications/org.lumorra.Lumorra.desktop",
          "share/metainfo/org.lumorra.Lumorra.metainfo.xml", "share/man/man6/lumorra.6.gz"}) {
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    }
    // A menu finds the program wherever it went, PATH or not; the path has a space, so it
    // is quoted.
    const std::string entry = slurp(prefix / "share/applications/org.lumorra.Lumorra.desktop");
    EXPECT_NE(entry.find("\nExec=\"" + (prefix / "bin/lumorra").string() + "\"\n"),
              std::string::npos)
        << entry;
    // Installed without its debugging information.
    r = run("readelf -S " + quote((prefix / "bin/lumorra").string()));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.find(".debug_info"), std::string::npos);
    EXPECT_EQ(r.out.find(".symtab"), std::string::npos);
    for (int n : kIconSizes) {
        const std::string side = std::to_string(n);
        const fs::path icon =
            prefix / "share/icons/hicolor" / (side + "x" + side) / "apps/org.lumorra.Lumorra.png";
        EXPECT_EQ(pngSize(icon), std::make_pair(n, n)) << icon;
    }

    r = run("desktop-file-validate " +
            quote((prefix / "share/applications/org.lumorra.Lumorra.desktop").string()));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "") << "not even a hint";
    r = run("appstreamcli validate --no-net " +
            quote((prefix / "share/metainfo/org.lumorra.Lumorra.metainfo.xml").string()));
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string metainfo = slurp(prefix / "share/metainfo/org.lumorra.Lumorra.metainfo.xml");
    EXPECT_NE(metainfo.find("<release version=\"" LUMORRA_VERSION "\""), std::string::npos);
    r = run("man --warnings -l " + quote((prefix / "share/man/man6/lumorra.6.gz").string()),
            mDir / "man-warnings.txt");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("LUMORRA(6)"), std::string::npos);
    EXPECT_EQ(slurp(mDir / "man-warnings.txt"), "") << "the manual page formats cleanly";

    plays(prefix / "bin/lumorra", prefix / "share/lumorra/assets");

    // The metainfo names every key the program's --help lists.
    r = run(quote((prefix / "bin/lumorra").string()) + " --help");
    const std::string keysItem = metainfo.substr(metainfo.find("<li>Keys: "));
    const std::string keys = keysItem.substr(0, keysItem.find("</li>"));
    std::istringstream help(r.out.substr(r.out.find("Keys in the window:\n") + 20));
    std::string line;
    int listed = 0;
    while (std::getline(help, line)) {
        // "  Escape, Backspace Back ...": the keys are the first column.
        std::istringstream words(line.substr(2, 18));
        std::string key;
        while (words >> key) {
            if (key.back() == ',') key.pop_back();
            EXPECT_NE(keys.find(key + " "), std::string::npos) << key << " in " << keys;
            ++listed;
        }
    }
    EXPECT_EQ(listed, 11) << r.out;

    // Without its own assets the installed copy says so: it never takes the build's.
    fs::remove_all(prefix / "share/lumorra/assets");
    r = run("env -u LUMORRA_ASSETS XDG_STATE_HOME=" + quote((mDir / "state").string()) + " " +
            quote((prefix / "bin/lumorra").string()) + " --headless --script /dev/null");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(r.out, "lumorra: cannot find the game's assets; name them with --assets DIR\n");
}

TEST_F(Install, DebianPackageDeclaresItsLibrariesAndItsUnpackedProgramPlays) {
    Ran r = run(quote(LUMORRA_CPACK) + " -G DEB --config " +
                quote(std::string(LUMORRA_BUILD_DIR) + "/CPackConfig.cmake") + " -B " +
                quote((mDir / "package").string()));
    ASSERT_EQ(r.status, 0) << r.out;
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(mDir / "package")) {
        if (entry.path().extension() == ".deb") deb = entry.path();
    }
    ASSERT_FALSE(deb.empty()) << r.out;

    r = run("dpkg-deb -f " + quote(deb.string()) + " Package Depends Section Maintainer");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Package: lumorra"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Section: games"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Maintainer: " LUMORRA_MAINTAINER "\n"), std::string::npos) << r.out;
    // Read from the program's linked libraries, not written by hand.
    for (const char* library :
         {"libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libsqlite3-0", "libpugixml1v5", "libc6"}) {
        EXPECT_NE(r.out.find(library), std::string::npos) << library << " in " << r.out;
    }
    r = run("dpkg-deb -f " + quote(deb.string()) + " Description");
    EXPECT_EQ(r.out.find(';'), std::string::npos) << r.out;

    // Not one error or warning (the informational tags are Debian's wishes, not faults).
    r = run("lintian --fail-on error,warning " + quote(deb.string()));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("\nE: "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\nW: "), std::string::npos) << r.out;

    const fs::path root = mDir / "root";
    r = run("dpkg-deb -x " + quote(deb.string()) + " " + quote(root.string()));
    ASSERT_EQ(r.status, 0) << r.out;
    for (const char* file :
         {"usr/games/lumorra", "usr/share/applications/org.lumorra.Lumorra.desktop",
          "usr/share/metainfo/org.lumorra.Lumorra.metainfo.xml", "usr/share/man/man6/lumorra.6.gz",
          "usr/share/doc/lumorra/copyright", "usr/share/doc/lumorra/changelog.gz",
          "usr/share/icons/hicolor/512x512/apps/org.lumorra.Lumorra.png"}) {
        EXPECT_TRUE(fs::is_regular_file(root / file)) << file;
    }
    EXPECT_FALSE(fs::exists(root / "usr/bin"));
    // /usr/games is on every user's PATH: the package's entry keeps the bare name.
    EXPECT_NE(
        slurp(root / "usr/share/applications/org.lumorra.Lumorra.desktop").find("\nExec=lumorra\n"),
        std::string::npos);
    // The copyright and the metainfo tell the same terms.
    const std::string copyright = slurp(root / "usr/share/doc/lumorra/copyright");
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/"
                              "copyright-format/1.0/\n",
                              0),
              0u);
    const std::string metainfo =
        slurp(root / "usr/share/metainfo/org.lumorra.Lumorra.metainfo.xml");
    for (const char* license : {"LicenseRef-proprietary", "Apache-2.0"}) {
        EXPECT_NE(copyright.find(std::string("\nLicense: ") + license + "\n"), std::string::npos)
            << license;
        EXPECT_NE(metainfo.find(license), std::string::npos) << license;
    }
    plays(root / "usr/games/lumorra", root / "usr/share/lumorra/assets");
}
