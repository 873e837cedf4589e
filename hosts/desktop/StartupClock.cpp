/*
 * Times the start-up against one steady-clock origin and prints the result to stderr on request.
 * markMain has to run first, since the first-frame time and every marked step are differences from
 * gMain.
 */
#include "hosts/desktop/StartupClock.h"

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace startup {

namespace {
std::chrono::steady_clock::time_point gMain;
struct Step {
    // Only the pointer is kept, so the text must live until the report; a string literal does.
    const char* name;
    std::chrono::steady_clock::time_point at;
};
std::vector<Step> gSteps;
}  // namespace

void markMain() { gMain = std::chrono::steady_clock::now(); }

void mark(const char* step) { gSteps.push_back(Step{step, std::chrono::steady_clock::now()}); }

void reportFirstFrame() {
    const char* wanted = std::getenv("LUMORRA_REPORT_STARTUP");
    // Unset, empty or starting with 0 means no report.
    if (!wanted || !*wanted || *wanted == '0') return;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gMain).count();
    timespec wall{};
    clock_gettime(CLOCK_REALTIME, &wall);
    std::fprintf(stderr, "lumorra: first frame %.1f ms after main, wall clock %lld.%09ld\n", ms,
                 static_cast<long long>(wall.tv_sec), wall.tv_nsec);
    for (const Step& step : gSteps) {
        std::fprintf(stderr, "lumorra:   %6.1f ms  %s\n",
                     std::chrono::duration<double, std::milli>(step.at - gMain).count(), step.name);
    }
}

}  // namespace startup
