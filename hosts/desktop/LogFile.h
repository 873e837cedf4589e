#pragma once

#include <cstdio>
#include <string>

// The program's log: engine log lines go to a file that never grows past a bound (the
// newest lines in `path`, the ones before in `path`.1), so the terminal stays quiet and a
// long session cannot fill the disk. `--verbose` also copies every line to stderr.
class LogFile {
public:
    static constexpr long kDefaultMaxBytes = 256 * 1024;

    // Opens (appending) or creates the file and its folder. A file that cannot be opened
    // leaves the log without a file; the program runs on regardless.
    explicit LogFile(std::string path, long maxBytes = kDefaultMaxBytes);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool isOpen() const { return mFile != nullptr; }
    // Appends "<local time> <line>\n", first moving a full file aside to `path`.1.
    void write(const std::string& line);

    // Sends the engine's log here (and to stderr too when `alsoStderr`) until the object
    // goes.
    void install(bool alsoStderr);

private:
    void open();
    std::string mPath;
    long mMaxBytes;
    std::FILE* mFile = nullptr;
    long mSize = 0;
    bool mInstalled = false;
};

// Audio libraries print their own complaints on stderr when there is no sound device (the
// game reports that once in its log). Silences the ALSA library's error printer, if it is
// there at all.
void silenceAudioLibraryErrors();
