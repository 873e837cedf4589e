// The generator writes the same bytes on every run and reports failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <png.h>
// jpeglib.h uses size_t and FILE without including their headers.
#include <jpeglib.h>
#include <cstdio>

namespace fs = std::filesystem;

namespace {

// The arguments reach the shell unquoted, which lets a case add a redirection but also means a
// path must not contain spaces. Callers should compare the result with zero only, as std::system
// returns a status that need not equal the exit code.
int runGenerator(const std::string& args) {
    const std::string command = std::string("\"") + LUMORRA_ASSETGEN + "\" " + args;
    return std::system(command.c_str());
}

// Maps each file's path relative to the root to its bytes, so trees under different folders can be
// compared entry by entry. Folders themselves are left out.
std::map<std::string, std::string> readTree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), root).string()] =
            std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// Four bytes per pixel, row after row without padding. The readers below return zero sizes when a
// file cannot be opened.
struct Pixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

// The seed is fixed and the unsigned arithmetic wraps the same way everywhere, so equal arguments
// give equal pictures.
Pixels noise(int width, int height, bool withTransparency) {
    Pixels p{width, height, std::vector<unsigned char>(size_t(width) * height * 4)};
    uint32_t state = 12345;
    const unsigned base[3] = {30, 110, 50};
    for (size_t i = 0; i < p.rgba.size(); i += 4) {
        // A felt-like picture: a green whose brightness varies by pixel (0..15 levels).
        state = state * 1103515245u + 12345u;
        // The top four bits give one offset for all three channels, which changes brightness but
        // hardly the hue. The first state is 3554416254, its offset 13, and the first pixel 43,
        // 123, 63.
        for (int c = 0; c < 3; ++c) p.rgba[i + c] = (unsigned char)(base[c] + (state >> 28));
        p.rgba[i + 3] = 255;
    }
    if (withTransparency) std::fill(p.rgba.begin(), p.rgba.begin() + 4, 0);  // one clear pixel
    return p;
}

bool writePng(const fs::path& path, const Pixels& p) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(p.width);
    image.height = png_uint_32(p.height);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 tells libpng that the rows are packed tightly, as Pixels stores them.
    return png_image_write_to_file(&image, path.c_str(), 0, p.rgba.data(), 0, nullptr) != 0;
}

Pixels readPng(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Pixels p;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
    // The header read above fills in the file's own format; asking for RGBA must follow it and
    // come before PNG_IMAGE_SIZE, which works from the format.
    image.format = PNG_FORMAT_RGBA;
    p.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.rgba.data(), 0, nullptr)) return {};
    p.width = int(image.width);
    p.height = int(image.height);
    return p;
}

// The path must name a real JPEG if it opens: libjpeg's standard error handler ends the process on
// a fatal error instead of returning.
Pixels readJpeg(const fs::path& path) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return {};
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler has to be in place before the decompressor is created, since creating it
    // can already report an error.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, in);
    jpeg_read_header(&info, TRUE);
    // Takes effect only between reading the header and starting; the output sizes used below are
    // settled by the start.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    Pixels p{int(info.output_width), int(info.output_height), {}};
    p.rgba.resize(size_t(p.width) * p.height * 4);
    std::vector<unsigned char> line(size_t(p.width) * 3);
    while (info.output_scanline < info.output_height) {
        // Saved before the read, because jpeg_read_scanlines advances the counter.
        const size_t y = info.output_scanline;
        JSAMPROW row = line.data();
        jpeg_read_scanlines(&info, &row, 1);
        for (int x = 0; x < p.width; ++x) {
            // Spreads three bytes per pixel over four: pixel 1 of row 0 moves from bytes 3-5 to
            // bytes 4-6, and its alpha goes in byte 7.
            for (int c = 0; c < 3; ++c) p.rgba[(y * p.width + x) * 4 + c] = line[size_t(x) * 3 + c];
            p.rgba[(y * p.width + x) * 4 + 3] = 255;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(in);
    return p;
}

// The result always has n bytes; what a short or missing file cannot supply stays zero, so a
// signature check simply fails.
std::string head(const fs::path& path, size_t n) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), std::streamsize(n));
    return bytes;
}

class AssetGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Seed and test name together give each test a folder of its own. It is removed first in
        // case an earlier run left files there.
        mDir = fs::temp_directory_path() /
               ("lumorra_assetgen_test_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mDir);
        fs::create_directories(mDir);
    }
    void TearDown() override { fs::remove_all(mDir); }
    fs::path mDir;
};

TEST_F(AssetGeneratorTest, TwoRunsWriteIdenticalBytes) {
    ASSERT_EQ(runGenerator((mDir / "a").string()), 0);
    ASSERT_EQ(runGenerator((mDir / "b").string()), 0);
    const auto a = readTree(mDir / "a");
    const auto b = readTree(mDir / "b");
    ASSERT_GE(a.size(), 53u + 8u);
    // Every face once: four inks change only the clubs and diamonds, so the four-ink folders
    // hold those 26 faces and nothing else.
    for (const char* folder : {"cards_four", "cards_four_large"}) {
        for (int index = 1; index <= 52; ++index) {
            const std::string file =
                std::string(folder) + "/poker" + std::to_string(index) + ".png";
            // Suits are runs of 13: index 14 gives 2, 39 gives 3 and 40 gives 4, so exactly 14 to
            // 39 are expected in these folders.
            const int suit = (index - 1) / 13 + 1;
            EXPECT_EQ(a.count(file), suit == 2 || suit == 3 ? 1u : 0u) << file;
        }
    }
    // Equal counts, together with every name of the first tree being found in the second, mean
    // that both hold the same set of files.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        auto other = b.find(name);
        ASSERT_NE(other, b.end()) << name;
        // Compared inside EXPECT_TRUE so that a failure prints the name and not the bytes of both
        // files.
        EXPECT_TRUE(bytes == other->second) << name << " differs between runs";
        EXPECT_FALSE(bytes.empty()) << name;
    }
}

TEST_F(AssetGeneratorTest, TheBuildsAssetsAreWhatTheGeneratorWrites) {
    const char* built = std::getenv("LUMORRA_ASSETS");
    ASSERT_NE(built, nullptr);
    ASSERT_EQ(runGenerator(mDir.string()), 0);
    // Walks the fresh output only, so further files in the build's folder do not fail the test.
    for (const auto& [name, bytes] : readTree(mDir)) {
        std::ifstream in(fs::path(built) / name, std::ios::binary);
        ASSERT_TRUE(in) << name << " missing from the build's assets";
        EXPECT_TRUE(bytes == std::string(std::istreambuf_iterator<char>(in), {})) << name;
    }
}

TEST_F(AssetGeneratorTest, FailuresGiveANonZeroExit) {
    // A plain file where the folder should be: nothing can be written below it.
    const fs::path blocker = mDir / "blocker";
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // generator starts.
    std::ofstream(blocker) << "x";
    const struct {
        std::string args;
    } cases[] = {
        {(blocker / "assets").string() + " 2>/dev/null"},
        {"2>/dev/null"},
        {"--bogus 2>/dev/null"},
        {"--sheet 2>/dev/null"},
        {"--sheet " + (mDir / "s.png").string() + " --scale 0 2>/dev/null"},
    };
    for (const auto& c : cases) EXPECT_NE(runGenerator(c.args), 0) << c.args;
}

TEST_F(AssetGeneratorTest, LookingAidsAreWritten) {
    ASSERT_EQ(runGenerator("--sheet " + (mDir / "sheet.png").string() + " --scale 0.65"), 0);
    ASSERT_EQ(runGenerator("--sheet " + (mDir / "strip.png").string() + " --only 0,1,52,53"), 0);
    ASSERT_EQ(runGenerator("--gallery " + (mDir / "gallery.png").string()), 0);
    // Lower bounds on the size rule out an empty or nearly empty picture; the strip shows only the
    // few pictures asked for, so its bound is lower.
    EXPECT_GT(fs::file_size(mDir / "sheet.png"), 10000u);
    EXPECT_GT(fs::file_size(mDir / "strip.png"), 1000u);
    EXPECT_GT(fs::file_size(mDir / "gallery.png"), 10000u);
}

TEST_F(AssetGeneratorTest, TheWebCopyStoresOpaqueLargePicturesAsJpeg) {
    const fs::path from = mDir / "from", to = mDir / "to";
    fs::create_directories(from / "sub");
    // Each picture stands for one outcome: large and opaque, large with a single clear pixel, and
    // small. The one in "sub" also shows that the folder layout is kept.
    const Pixels felt = noise(720, 1280, false), glass = noise(600, 600, true),
                 small = noise(40, 40, false);
    ASSERT_TRUE(writePng(from / "felt.png", felt));
    ASSERT_TRUE(writePng(from / "sub" / "glass.png", glass));
    ASSERT_TRUE(writePng(from / "small.png", small));
    ASSERT_EQ(runGenerator("--web-copy " + from.string() + " " + to.string()), 0);

    // The opaque large picture keeps its name and is a JPEG close to the original.
    EXPECT_EQ(head(to / "felt.png", 3), "\xff\xd8\xff");
    const Pixels lossy = readJpeg(to / "felt.png");
    // A failed read has size 0 and stops here. Matching sizes are also what makes it valid to
    // index both pictures with the same i below.
    ASSERT_EQ(lossy.width, 720);
    ASSERT_EQ(lossy.height, 1280);
    long total = 0;
    int worst = 0;
    for (size_t i = 0; i < lossy.rgba.size(); ++i) {
        const int d = std::abs(int(lossy.rgba[i]) - int(felt.rgba[i]));
        total += d;
        worst = std::max(worst, d);
    }
    // Alpha is 255 on both sides and adds nothing, yet its bytes are counted, so a mean of 3.0
    // here allows 4.0 per colour channel.
    EXPECT_LE(double(total) / double(lossy.rgba.size()), 3.0);
    EXPECT_LE(worst, 24);

    // One with transparency stays a PNG with exactly its pixels; a small one keeps its bytes.
    EXPECT_EQ(head(to / "sub" / "glass.png", 4), "\x89PNG");
    const Pixels kept = readPng(to / "sub" / "glass.png");
    EXPECT_EQ(kept.width, 600);
    EXPECT_TRUE(kept.rgba == glass.rgba);
    // Looking up a missing file gives an empty string, which cannot equal the bytes of the source
    // picture.
    EXPECT_TRUE(readTree(to)["small.png"] == readTree(from)["small.png"]);
}

}  // namespace
