#include "hosts/desktop/LogFile.h"

#include <dlfcn.h>

#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/Log.h"

namespace fs = std::filesystem;

LogFile::LogFile(std::string path, long maxBytes) : mPath(std::move(path)), mMaxBytes(maxBytes) {
    std::error_code ec;
    const fs::path folder = fs::path(mPath).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    open();
}

LogFile::~LogFile() {
    if (mInstalled) engine::setLogSink({});
    if (mFile) std::fclose(mFile);
}

void LogFile::open() {
    mFile = std::fopen(mPath.c_str(), "a");
    if (!mFile) return;
    std::fseek(mFile, 0, SEEK_END);
    mSize = std::ftell(mFile);
}

void LogFile::write(const std::string& line) {
    if (!mFile) return;
    if (mSize > 0 && mSize + long(line.size()) + 21 > mMaxBytes) {
        std::fclose(mFile);
        mFile = nullptr;
        std::error_code ec;
        fs::rename(mPath, mPath + ".1", ec);
        open();
        if (!mFile) return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    const int n = std::fprintf(mFile, "%s %s\n", stamp, line.c_str());
    if (n > 0) mSize += n;
    std::fflush(mFile);
}

void LogFile::install(bool alsoStderr) {
    mInstalled = true;
    engine::setLogSink([this, alsoStderr](const std::string& line) {
        write(line);
        if (alsoStderr) std::fprintf(stderr, "%s\n", line.c_str());
    });
}

namespace {
// ALSA's handler type is variadic; a handler that ignores its arguments may stand in for it.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

void silenceAudioLibraryErrors() {
    // SDL loads the same library later, so the handler set here is the one it uses.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(&ignoreAlsaError);
    }
    // The library stays loaded for SDL.
}
