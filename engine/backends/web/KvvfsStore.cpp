#include "engine/backends/web/KvvfsStore.h"

#include <emscripten.h>

#include <memory>
#include <string>

#include "engine/Log.h"

extern "C" int lumorra_sqlite_kvvfs_init(void);

namespace {

// The page size the browser build's SQLite writes (SQLITE_DEFAULT_PAGE_SIZE there); kvvfs
// keeps page n under "kvvfs-local-<n>" and the database's size in bytes under "-sz".
constexpr int kPageSize = 4096;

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

// The stored database as its keys show it: how many "kvvfs-local-*" keys there are, the
// pages 1..n present without a gap, the stored size (-1 when missing or not a plain whole
// number) and whether a journal is there.
struct StoredKeys {
    int keys = 0;
    int pages = 0;
    double size = -1;
    bool journal = false;
};

// clang-format off
EM_JS(void, lumorra_kvvfs_stored_keys, (int* keys, int* pages, double* size, int* journal), {
  const from = "kvvfs-local-";
  const present = new Set();
  let count = 0;
  for (let i = 0; i < localStorage.length; i++) {
    const k = localStorage.key(i);
    if (k === null || !k.startsWith(from)) continue;
    count++;
    const rest = k.slice(from.length);
    if (/^[1-9][0-9]{0,8}$/.test(rest)) present.add(Number(rest));
  }
  let n = 0;
  while (present.has(n + 1)) n++;
  const sz = localStorage.getItem(from + "sz");
  HEAP32[keys >> 2] = count;
  HEAP32[pages >> 2] = n;
  HEAPF64[size >> 3] = sz !== null && /^[0-9]{1,15}$/.test(sz) ? Number(sz) : -1;
  HEAP32[journal >> 2] = localStorage.getItem(from + "jrnl") !== null ? 1 : 0;
});
// clang-format on

// clang-format off
EM_JS(int, lumorra_kvvfs_put, (const char* key, const char* value), {
  try {
    localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

// clang-format off
EM_JS(void, lumorra_kvvfs_remove, (const char* key), {
  localStorage.removeItem(UTF8ToString(key));
});
// clang-format on

// Removes every "kvvfs-local-*" key (once they are kept aside).
// clang-format off
EM_JS(void, lumorra_kvvfs_clear, (), {
  const keys = [];
  for (let i = 0; i < localStorage.length; i++) {
    const k = localStorage.key(i);
    if (k !== null && k.startsWith("kvvfs-local-")) keys.push(k);
  }
  for (const k of keys) localStorage.removeItem(k);
});
// clang-format on

// Copies every "kvvfs-local-*" key to "kvvfs-damaged-<time>-*" and then removes the older
// sets of "kvvfs-damaged-*" keys, so that only the latest damaged database is kept (when
// the copy does not fit, the older sets go first and it is tried once more). With `move`
// the "kvvfs-local-*" keys are removed too. Returns 1 with the new prefix written to `out`
// (at most `size` bytes), 0 when the copy did not fit (nothing is then removed).
// clang-format off
EM_JS(int, lumorra_kvvfs_set_aside, (int move, char* out, int size), {
  const from = "kvvfs-local-", aside = "kvvfs-damaged-";
  const to = aside + new Date().toISOString().replace(/[-:.]/g, "") + "-";
  const keys = [];
  for (let i = 0; i < localStorage.length; i++) {
    const k = localStorage.key(i);
    if (k !== null && k.startsWith(from)) keys.push(k);
  }
  const dropOlder = () => {
    const older = [];
    for (let i = 0; i < localStorage.length; i++) {
      const k = localStorage.key(i);
      if (k !== null && k.startsWith(aside) && !k.startsWith(to)) older.push(k);
    }
    for (const k of older) localStorage.removeItem(k);
  };
  const copy = () => {
    try {
      for (const k of keys) localStorage.setItem(to + k.slice(from.length), localStorage.getItem(k));
      return true;
    } catch (e) {
      for (const k of keys) localStorage.removeItem(to + k.slice(from.length));
      return false;
    }
  };
  if (!copy()) {
    dropOlder();
    if (!copy()) return 0;
  }
  dropOlder();
  if (move) for (const k of keys) localStorage.removeItem(k);
  stringToUTF8(to, out, size);
  return 1;
});
// clang-format on

StoredKeys storedKeys() {
    StoredKeys k;
    int journal = 0;
    lumorra_kvvfs_stored_keys(&k.keys, &k.pages, &k.size, &journal);
    k.journal = journal != 0;
    return k;
}

// A copy of the stored keys kept aside before anything of them changes; empty when it did
// not fit.
std::string keepCopy(bool move) {
    char prefix[64] = {};
    return lumorra_kvvfs_set_aside(move ? 1 : 0, prefix, int(sizeof prefix)) ? prefix : "";
}

// Mends what kvvfs itself would read wrongly, after keeping a copy of the keys as they were:
// a size record that does not fit the pages present (kvvfs would take the database as
// shorter, or empty, and write its pages over) is derived from the pages; a journal is set
// aside, since this SQLite's kvvfs cannot replay one (it misreads the journal's length, so
// every start would fail) and a journal of junk is no journal. Returns the copy's prefix,
// empty when nothing needed mending or there was no room for the copy.
std::string mendStoredKeys(const StoredKeys& k) {
    const long long size = static_cast<long long>(k.size);
    const bool sizeFits = k.size >= 0 && size % kPageSize == 0 && size / kPageSize <= k.pages &&
                          (size > 0 || k.pages == 0);
    const bool resize = !sizeFits && k.pages > 0;
    if (!resize && !k.journal) return {};
    // Without room for a copy the size record is still mended (the pages are then read,
    // not written over), but the journal stays: the store then cannot open and nothing is
    // written at all.
    const std::string copy = keepCopy(false);
    if (copy.empty()) engine::log("Settings: no room to keep a copy of the stored database");
    if (resize) {
        const std::string derived = std::to_string(static_cast<long long>(k.pages) * kPageSize);
        lumorra_kvvfs_put("kvvfs-local-sz", derived.c_str());
        engine::log(
            "Settings: the stored database's size record did not fit its %d pages; "
            "read as %s bytes (the keys as they were kept as %s*)",
            k.pages, derived.c_str(), copy.c_str());
    }
    if (k.journal && !copy.empty()) {
        lumorra_kvvfs_remove("kvvfs-local-jrnl");
        engine::log(
            "Settings: the stored database had a journal this build cannot replay; "
            "opened its pages without it (the keys as they were kept as %s*)",
            copy.c_str());
    }
    return copy;
}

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
    const StoredKeys keys = storedKeys();
    // A size record that is no number, with no page 1 to take the size from, leaves nothing
    // to mend or read.
    const bool unreadable = keys.keys > 0 && keys.pages == 0 && keys.size < 0;
    const std::string copy = unreadable ? std::string() : mendStoredKeys(keys);
    std::string error = "no size record and no first page";
    std::unique_ptr<SqliteSettingsStore> store;
    if (!unreadable) store = SqliteSettingsStore::open("local", error);
    if (!store && keys.keys > 0) {
        // Whatever SQLite found (damage, a foreign database, an I/O error on what it read),
        // the stored keys are kept aside whole and the store starts empty: nothing stored is
        // written over, and the player is told.
        const std::string aside = copy.empty() ? keepCopy(true) : copy;
        if (!aside.empty()) {
            lumorra_kvvfs_clear();
            result.setAside = aside;
            log("Settings: the stored database could not be read (%s); set aside as %s*",
                error.c_str(), aside.c_str());
            store = SqliteSettingsStore::open("local", error);
            if (store) store->noteSetAside(aside);
        }
    }
    if (!store) {
        result.error = error.empty() ? "the stored database could not be set aside" : error;
        return result;
    }
    result.store = std::move(store);
    return result;
}

}  // namespace engine
