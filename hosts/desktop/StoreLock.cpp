/*
 * Takes a non-blocking exclusive flock on a file beside the store. The lock lasts while the
 * descriptor in mFd stays open, so the destructor releases it by closing.
 */
#include "hosts/desktop/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

StoreLock::~StoreLock() {
    if (mFd >= 0) close(mFd);
}

StoreLock::Result StoreLock::acquire(const std::string& storePath, std::string& error) {
    const std::string path = lockPathFor(storePath);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot make the lock file " + path + ": " + std::strerror(errno);
        return Result::Unavailable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept before close can change errno, since it decides between Busy and Unavailable.
        const int why = errno;
        close(fd);
        if (why == EWOULDBLOCK) {
            error = "another copy of lumorra is using the settings store " + storePath;
            return Result::Busy;
        }
        error = "cannot lock " + path + ": " + std::strerror(why);
        return Result::Unavailable;
    }
    // An earlier lock is dropped only once the new one is held.
    if (mFd >= 0) close(mFd);
    mFd = fd;
    return Result::Held;
}
