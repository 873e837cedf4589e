#include "hosts/desktop/LogFile.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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
    // The log's place is the user's to plant things in: a link is not followed (its target
    // could be any file of the user's) and a FIFO or device must not stop the start, so
    // only a regular file is written.
    const int fd = ::open(
        mPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        mProblem = mPath + ": " + std::strerror(errno);
        return;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        mProblem = mPath + " is not a regular file";
        return;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    mFile = fdopen(fd, "a");
    if (!mFile) {
        ::close(fd);
        mProblem = mPath + ": " + std::strerror(errno);
        return;
    }
    mProblem.clear();
    mSize = long(info.st_size);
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
    if (!mFile && alsoStderr && !mProblemTold) {
        std::fprintf(stderr, "Log: no log file (%s)\n", mProblem.c_str());
        mProblemTold = true;
    }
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
