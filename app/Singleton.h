#pragma once

// The process-wide service template lives in the engine, so that the platform drivers can
// derive from it without depending on the application shell.
#include "engine/Singleton.h"
