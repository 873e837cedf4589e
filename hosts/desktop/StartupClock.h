#pragma once

// Start-up timing for measurements: with LUMORRA_REPORT_STARTUP=1 in the environment, the
// first frame on screen is reported on stderr as
//     lumorra: first frame 84.1 ms after main, wall clock 1700000000.123456789
// followed by the time of each marked step, so a caller that noted the wall clock before
// starting the process gets the whole time and where it went.
namespace startup {

void markMain();  // first thing in main()
// A named step of the start-up, listed in the report.
void mark(const char* step);
void reportFirstFrame();

}  // namespace startup
