#pragma once

// A VFS shim over SQLite's default one that makes the N-th write, sync, lock, truncate or
// file delete fail, and every later call of that kind too (as a full disk or a program
// holding the lock keeps doing). Used by the store's fault-injection test in-process and,
// as a preloaded library, around the `lumorra` command.

#include <sqlite3.h>

#include <array>

namespace faultvfs {

enum class Op { Write, Sync, Lock, Truncate, Delete, Count };
inline const char* const kOpNames[] = {"write", "sync", "lock", "truncate", "delete"};

// What the shim counts and when it fails. Once the chosen call has failed, every later call
// of that kind fails too, as a full disk or a program holding the lock keeps doing.
struct Faults {
    std::array<int, size_t(Op::Count)> seen{};
    Op op = Op::Write;
    int failAt = 0;  // 1-based; 0: never
    bool fired = false;

    void reset() { *this = Faults{}; }
    bool hit(Op kind) {
        const int n = ++seen[size_t(kind)];
        if (failAt == 0 || kind != op) return false;
        if (n >= failAt) fired = true;
        return n >= failAt;
    }
};
inline Faults gFaults;

inline int errorFor(Op op) {
    switch (op) {
        case Op::Write:
            return SQLITE_FULL;
        case Op::Sync:
            return SQLITE_IOERR_FSYNC;
        case Op::Lock:
            return SQLITE_BUSY;
        case Op::Truncate:
            return SQLITE_IOERR_TRUNCATE;
        case Op::Delete:
            return SQLITE_IOERR_DELETE;
        case Op::Count:
            break;
    }
    return SQLITE_IOERR;
}

// A file of the shim: our methods first, the default VFS's file right after.
struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
inline ShimFile* shim(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f); }
inline sqlite3_vfs* gReal = nullptr;

inline int xClose(sqlite3_file* f) { return shim(f)->real()->pMethods->xClose(shim(f)->real()); }
inline int xRead(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
    return shim(f)->real()->pMethods->xRead(shim(f)->real(), out, n, at);
}
inline int xWrite(sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
    if (gFaults.hit(Op::Write)) return errorFor(Op::Write);
    return shim(f)->real()->pMethods->xWrite(shim(f)->real(), data, n, at);
}
inline int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (gFaults.hit(Op::Truncate)) return errorFor(Op::Truncate);
    return shim(f)->real()->pMethods->xTruncate(shim(f)->real(), size);
}
inline int xSync(sqlite3_file* f, int flags) {
    if (gFaults.hit(Op::Sync)) return errorFor(Op::Sync);
    return shim(f)->real()->pMethods->xSync(shim(f)->real(), flags);
}
inline int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return shim(f)->real()->pMethods->xFileSize(shim(f)->real(), size);
}
inline int xLock(sqlite3_file* f, int level) {
    if (gFaults.hit(Op::Lock)) return errorFor(Op::Lock);
    return shim(f)->real()->pMethods->xLock(shim(f)->real(), level);
}
inline int xUnlock(sqlite3_file* f, int level) {
    return shim(f)->real()->pMethods->xUnlock(shim(f)->real(), level);
}
inline int xCheckReservedLock(sqlite3_file* f, int* out) {
    return shim(f)->real()->pMethods->xCheckReservedLock(shim(f)->real(), out);
}
inline int xFileControl(sqlite3_file* f, int op, void* arg) {
    return shim(f)->real()->pMethods->xFileControl(shim(f)->real(), op, arg);
}
inline int xSectorSize(sqlite3_file* f) {
    return shim(f)->real()->pMethods->xSectorSize(shim(f)->real());
}
inline int xDeviceCharacteristics(sqlite3_file* f) {
    return shim(f)->real()->pMethods->xDeviceCharacteristics(shim(f)->real());
}

// Version 1: no shared memory or memory mapping, which the store's rollback journal
// does not use, so every page goes through xWrite.
inline const sqlite3_io_methods kShimMethods = {
    1,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

inline int vfsOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    ShimFile* file = shim(f);
    file->base.pMethods = nullptr;
    const int rc = gReal->xOpen(gReal, name, file->real(), flags, outFlags);
    if (rc == SQLITE_OK) file->base.pMethods = &kShimMethods;
    return rc;
}
inline int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    if (gFaults.hit(Op::Delete)) return errorFor(Op::Delete);
    return gReal->xDelete(gReal, name, syncDir);
}
inline int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return gReal->xAccess(gReal, name, flags, out);
}
inline int vfsFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return gReal->xFullPathname(gReal, name, n, out);
}
inline int vfsRandomness(sqlite3_vfs*, int n, char* out) {
    return gReal->xRandomness(gReal, n, out);
}
inline int vfsSleep(sqlite3_vfs*, int micro) { return gReal->xSleep(gReal, micro); }
inline int vfsCurrentTime(sqlite3_vfs*, double* out) { return gReal->xCurrentTime(gReal, out); }
inline int vfsGetLastError(sqlite3_vfs*, int n, char* out) {
    return gReal->xGetLastError ? gReal->xGetLastError(gReal, n, out) : 0;
}

inline sqlite3_vfs gShim{};

// Makes the shim SQLite's default VFS (what the store opens with).
inline bool install() {
    gReal = sqlite3_vfs_find(nullptr);
    if (!gReal) return false;
    gShim.iVersion = 1;
    gShim.szOsFile = int(sizeof(ShimFile)) + gReal->szOsFile;
    gShim.mxPathname = gReal->mxPathname;
    gShim.zName = "lumorra-faults";
    gShim.xOpen = vfsOpen;
    gShim.xDelete = vfsDelete;
    gShim.xAccess = vfsAccess;
    gShim.xFullPathname = vfsFullPathname;
    gShim.xRandomness = vfsRandomness;
    gShim.xSleep = vfsSleep;
    gShim.xCurrentTime = vfsCurrentTime;
    gShim.xGetLastError = vfsGetLastError;
    return sqlite3_vfs_register(&gShim, 1) == SQLITE_OK;
}
inline void uninstall() { sqlite3_vfs_unregister(&gShim); }

}  // namespace faultvfs
