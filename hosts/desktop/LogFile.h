#pragma once

#include <cstdio>
#include <string>

// The program's log: engine log lines go to a file that never grows past a bound (the
// newest lines in `path`, the ones before in `path`.1), so the terminal stays quiet and a
// long session cannot fill the disk. `--verbose` also copies every line to stderr.
class LogFile {
public:
    static constexpr long kDefaultMaxBytes = 256 * 1024;

    // Opens (appending) or creates the file and its folder. A file that cannot be opened,
    // or anything there but a regular file (a link, a FIFO, a folder), leaves the log
    // without a file; the program runs on regardless.
    explicit LogFile(std::string path, long maxBytes = kDefaultMaxBytes);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool isOpen() const { return mFile != nullptr; }
    // Appends "<local time> <line>\n", first moving a full file aside to `path`.1.
    void write(const std::string& line);

    // Why there is no file, in a few words; empty while it is open.
    const std::string& problem() const { return mProblem; }

    // Sends the engine's log here (and to stderr too when `alsoStderr`, which then also
    // says in one line why there is no file) until the object goes.
    void install(bool alsoStderr);

private:
    void open();
    std::string mPath;
    long mMaxBytes;
    std::FILE* mFile = nullptr;
    std::string mProblem;
    bool mProblemTold = false;
    long mSize = 0;
    bool mInstalled = false;
};

// Audio libraries print their own complaints on stderr when there is no sound device (the
// game reports that once in its log). Silences the ALSA library's error printer, if it is
// there at all.
void silenceAudioLibraryErrors();
