#pragma once

#include <memory>
#include <string>

#include "engine/Settings.h"

namespace engine {

// The engine's SqliteSettingsStore on SQLite's key-value VFS over the page's localStorage:
// the same table and SQL as on the desktop, its pages kept under the keys "kvvfs-local-*".
struct KvvfsStoreResult {
    std::unique_ptr<SettingsStore> store;  // null when the browser keeps no storage
    // Where a damaged database was set aside ("kvvfs-damaged-<time>-*"), empty if none.
    std::string setAside;
    std::string error;
};

// Opens the store. A damaged database is not deleted: its keys are copied under
// "kvvfs-damaged-<time>-" and the store starts empty. Storage that is refused or missing
// (private modes, disabled cookies) gives no store and an error.
KvvfsStoreResult openKvvfsStore();

}  // namespace engine
