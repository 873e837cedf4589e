#pragma once

#include <string>

// Two copies of the game on one settings store would each save over the other's game. A
// copy holds an exclusive lock on "<store>.lock" beside the store for as long as it runs;
// a second one is refused. The lock is the kernel's (flock): it goes with the process, so
// a copy that crashed leaves nothing to clean up. The lock file itself stays.
class StoreLock {
public:
    StoreLock() = default;
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    enum class Result { Held, Busy, Unavailable };
    // Busy: another process holds it (`error` is the one line to tell the player).
    // Unavailable: no lock file could be made there (`error` says why); the store's own
    // checks then decide whether the game can run.
    Result acquire(const std::string& storePath, std::string& error);

    static std::string lockPathFor(const std::string& storePath) { return storePath + ".lock"; }

private:
    int mFd = -1;
};
