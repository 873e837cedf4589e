#pragma once

#include <memory>
#include <string>

#include "engine/Settings.h"

namespace engine {

// The engine's SqliteSettingsStore on SQLite's key-value VFS over the page's localStorage:
// the same table and SQL as on the desktop, its pages kept under the keys "kvvfs-local-*".
struct KvvfsStoreResult {
    std::unique_ptr<SettingsStore> store;  // null when the browser keeps no storage
    // Where an unreadable database was set aside ("kvvfs-damaged-<time>-*") and the store
    // started empty, empty if none (the store's setAsideAtOpen() says the same).
    std::string setAside;
    std::string error;
};

// Opens the store. Nothing stored is written over before it was read:
// - a size record that does not fit the pages present is derived from the pages, and a
//   journal (which this SQLite's kvvfs cannot replay) is removed, after a copy of the keys
//   as they were is kept under "kvvfs-damaged-<time>-";
// - a database that still cannot be read is moved there whole and the store starts empty.
// Only the latest set of "kvvfs-damaged-*" keys is kept. Storage that is refused or missing
// (private modes, disabled cookies) gives no store and an error.
KvvfsStoreResult openKvvfsStore();

}  // namespace engine
