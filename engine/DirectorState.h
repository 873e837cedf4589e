#pragma once

namespace engine {

// Engine-internal hooks between nodes and the director.

// False once the process-wide director has been destroyed (static destruction at exit), so
// nodes that outlive it do not reach for its managers.
bool directorAlive();

// Something on screen changed; the next drawFrame() is needed.
void markPictureChanged();

}  // namespace engine
