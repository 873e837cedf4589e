#pragma once

// The asset readers take file names, so the file-reading fuzz targets write each input to a
// scratch file first (in /dev/shm when there is one, to keep the disk out of the loop).

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "hosts/headless/HeadlessHost.h"

namespace fuzzing {

class Scratch {
public:
    Scratch() {
        const std::filesystem::path shm = "/dev/shm";
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        mDir = (base / ("lumorra-fuzz-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(mDir, ec);
        mHost = std::make_unique<HeadlessHost>(HeadlessHost::Options{});
        mAssets = engine::Director::getInstance().getFileUtils().getAssetRoot();
    }
    ~Scratch() {
        mHost.reset();
        std::error_code ec;
        std::filesystem::remove_all(mDir, ec);
    }

    // Writes the bytes to `name` in the scratch folder; returns its full path.
    std::string write(const std::string& name, const uint8_t* data, size_t size) const {
        const std::string path = mDir + "/" + name;
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), std::streamsize(size));
        return path;
    }
    // A file of the build's assets, by full path.
    std::string asset(const std::string& name) const { return mAssets + "/" + name; }
    const std::string& dir() const { return mDir; }

private:
    std::string mDir;
    std::string mAssets;
    std::unique_ptr<HeadlessHost> mHost;
};

}  // namespace fuzzing
