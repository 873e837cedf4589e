#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Application.h"

struct Options;
class LogFile;
class Script;

// Script mode: the application on the headless host (no display, simulated clock), driven
// by `script`; dump lines go to standard output. `storeSetAside` names the damaged store
// found at `storePath` and set aside when it was first opened (the player is told of it as
// in the window). Returns the exit status.
int runHeadless(engine::Application& app, const Options& options, const std::string& storePath,
                const std::string& storeSetAside, const std::string& assetRoot,
                const Script& script, std::function<std::vector<int>()> soundIds, LogFile& log);
