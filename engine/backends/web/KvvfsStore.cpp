#include "engine/backends/web/KvvfsStore.h"

#include <emscripten.h>

#include "engine/Log.h"

extern "C" int lumorra_sqlite_kvvfs_init(void);

namespace {

// 1 when the page may use localStorage (a full quota still counts: reads work and the
// store's writes fail cleanly).
// clang-format off
EM_JS(int, lumorra_storage_usable, (), {
  try {
    return window.localStorage && typeof localStorage.getItem("kvvfs-local-sz") !== "undefined" ? 1 : 0;
  } catch (e) {
    return 0;
  }
});
// clang-format on

// Moves every "kvvfs-local-*" key to "kvvfs-damaged-<time>-*" (copy, then remove); returns
// 1 with the new prefix written to `out` (at most `size` bytes), 0 when the copies did not fit.
// clang-format off
EM_JS(int, lumorra_kvvfs_set_aside, (char* out, int size), {
  const from = "kvvfs-local-";
  const to = "kvvfs-damaged-" + new Date().toISOString().replace(/[-:.]/g, "") + "-";
  const keys = [];
  for (let i = 0; i < localStorage.length; i++) {
    const k = localStorage.key(i);
    if (k.startsWith(from)) keys.push(k);
  }
  try {
    for (const k of keys) localStorage.setItem(to + k.slice(from.length), localStorage.getItem(k));
  } catch (e) {
    for (const k of keys) localStorage.removeItem(to + k.slice(from.length));
    return 0;
  }
  for (const k of keys) localStorage.removeItem(k);
  stringToUTF8(to, out, size);
  return 1;
});
// clang-format on

}  // namespace

namespace engine {

KvvfsStoreResult openKvvfsStore() {
    KvvfsStoreResult result;
    if (!lumorra_storage_usable()) {
        result.error = "the browser keeps no local storage for this page";
        return result;
    }
    if (lumorra_sqlite_kvvfs_init() != 0) {
        result.error = "SQLite's storage layer did not start";
        return result;
    }
    std::string error;
    auto store = SqliteSettingsStore::open("local", error);
    if (!store && error.find("is damaged") != std::string::npos) {
        // The store could not rename the database as it renames a file: move its keys.
        char prefix[64] = {};
        if (lumorra_kvvfs_set_aside(prefix, int(sizeof prefix))) {
            result.setAside = prefix;
            log("Settings: the stored database is damaged (%s); set aside as %s*", error.c_str(),
                result.setAside.c_str());
            store = SqliteSettingsStore::open("local", error);
        }
    }
    if (!store) {
        result.error = error;
        return result;
    }
    result.store = std::move(store);
    return result;
}

}  // namespace engine
