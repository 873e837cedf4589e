/*
 * Formats messages and hands each finished line to the installed sink, or to stderr when there is
 * none. One mutex guards both the sink and the set of messages already logged once. It is held
 * only while that shared state is touched, never while a line is written out.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <unordered_set>

namespace engine {

namespace {

// Never destroyed: objects torn down at exit (in any order) may still log.
std::mutex& logMutex() {
    static auto* m = new std::mutex;
    return *m;
}

LogSink& sink() {
    static auto* s = new LogSink;
    return *s;
}

void emit(const std::string& line) {
    LogSink copy;
    {
        std::lock_guard<std::mutex> lock(logMutex());
        // The sink is called on a copy after the lock is released, so it may itself log or replace
        // the sink without deadlock.
        copy = sink();
    }
    if (copy) {
        copy(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

}  // namespace

void log(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return;
    // vsnprintf returns the length without the terminator: 1023 characters still fit the buffer,
    // 1024 take the second pass.
    if (size_t(n) < sizeof buffer) {
        emit(std::string(buffer, size_t(n)));
        return;
    }
    std::string big(size_t(n) + 1, '\0');
    // The first pass used up the argument list, so it must be started again.
    va_start(args, format);
    std::vsnprintf(big.data(), big.size(), format, args);
    va_end(args);
    big.resize(size_t(n));
    emit(big);
}

void setLogSink(LogSink s) {
    std::lock_guard<std::mutex> lock(logMutex());
    sink() = std::move(s);
}

namespace {
std::unordered_set<std::string>& seenMessages() {
    static auto* seen = new std::unordered_set<std::string>;
    return *seen;
}
}  // namespace

void logOnce(const std::string& message) {
    {
        std::lock_guard<std::mutex> lock(logMutex());
        // insert reports false for a message already in the set.
        if (!seenMessages().insert(message).second) return;
    }
    emit(message);
}

// Lets a fresh session (a new test, a new host) report missing files again.
void resetLogOnce() {
    std::lock_guard<std::mutex> lock(logMutex());
    seenMessages().clear();
}

}  // namespace engine
