// Preloaded into the `lumorra` command (LD_PRELOAD) by its fault tests: makes the fault VFS
// SQLite's default as the program loads and arms it from LUMORRA_FAULT ("write:3" fails the
// third write and every later one; the kinds are write, sync, lock, truncate, delete). At
// exit it writes how many calls of each kind the run made, one "kind count" a line, to the
// file LUMORRA_FAULT_COUNTS names, if any.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/FaultVfs.h"

namespace {

void writeCounts() {
    const char* file = std::getenv("LUMORRA_FAULT_COUNTS");
    if (!file || !*file) return;
    if (FILE* out = std::fopen(file, "w")) {
        for (int op = 0; op < int(faultvfs::Op::Count); ++op) {
            std::fprintf(out, "%s %d\n", faultvfs::kOpNames[op],
                         faultvfs::gFaults.seen[size_t(op)]);
        }
        std::fclose(out);
    }
}

__attribute__((constructor)) void armFaults() {
    if (!faultvfs::install()) return;
    if (const char* spec = std::getenv("LUMORRA_FAULT")) {
        const std::string text = spec;
        const auto colon = text.find(':');
        for (int op = 0; colon != std::string::npos && op < int(faultvfs::Op::Count); ++op) {
            if (text.compare(0, colon, faultvfs::kOpNames[op]) == 0) {
                faultvfs::gFaults.op = faultvfs::Op(op);
                faultvfs::gFaults.failAt = std::atoi(text.c_str() + colon + 1);
            }
        }
    }
    std::atexit(writeCounts);
}

}  // namespace
