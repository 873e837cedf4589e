#pragma once

#include <functional>
#include <string>

namespace engine {

// printf-style debug log. Lines go to stderr unless a sink is installed (tests capture them).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);  // empty sink restores stderr

// Logs a message only the first time it is seen (missing assets are reported once).
void logOnce(const std::string& message);
// Forgets which messages were logged once (a new session reports missing files again).
void resetLogOnce();

}  // namespace engine
