/* SQLite for the browser build: the amalgamation with its key-value VFS ("kvvfs"), whose
** storage calls go to the page's localStorage (database name "local") or sessionStorage
** ("session"). Every page write is one synchronous setItem, so SQLite's own rollback
** journal gives the usual all-or-nothing commit; a write the browser refuses (a full quota)
** fails the commit, which SQLite rolls back.
**
** Call lumorra_sqlite_kvvfs_init() once before opening "local".
*/
#define SQLITE_WASM 1            /* makes sqlite3KvvfsMethods writable */
#define SQLITE_OS_KV_OPTIONAL 1  /* builds and registers kvvfs beside the default VFS */
#define SQLITE_THREADSAFE 0
#define SQLITE_OMIT_LOAD_EXTENSION 1
#define SQLITE_DEFAULT_MEMSTATUS 0
#include "sqlite3.c"

#include <emscripten.h>

/* The value's length (-1 when missing or when storage cannot be read); copies at most
** nBuf-1 characters and a terminating zero when nBuf > 1. kvvfs values are plain ASCII. */
EM_JS(int, lumorra_kv_read, (int session, const char* zKey, char* zBuf, int nBuf), {
  let v = null;
  try {
    v = (session ? sessionStorage : localStorage).getItem(UTF8ToString(zKey));
  } catch (e) {
    return -1;
  }
  if (v === null) return -1;
  if (nBuf <= 0) return v.length;
  if (nBuf === 1) { HEAPU8[zBuf] = 0; return v.length; }
  const n = Math.min(v.length, nBuf - 1);
  for (let i = 0; i < n; i++) HEAPU8[zBuf + i] = v.charCodeAt(i);
  HEAPU8[zBuf + n] = 0;
  return n;
});

EM_JS(int, lumorra_kv_write, (int session, const char* zKey, const char* zData), {
  try {
    (session ? sessionStorage : localStorage).setItem(UTF8ToString(zKey), UTF8ToString(zData));
    return 0;
  } catch (e) {  /* quota exceeded, storage refused */
    console.warn("storage write refused: " + e.name);
    return 1;
  }
});

EM_JS(int, lumorra_kv_delete, (int session, const char* zKey), {
  try {
    (session ? sessionStorage : localStorage).removeItem(UTF8ToString(zKey));
    return 0;
  } catch (e) {
    return 1;
  }
});

static int webKvRead(const char* zClass, const char* zKey, char* zBuf, int nBuf) {
  char k[KVSTORAGE_KEY_SZ];
  kvstorageMakeKey(zClass, zKey, k);
  return lumorra_kv_read(zClass[0] == 's', k, zBuf, nBuf);
}

static int webKvWrite(const char* zClass, const char* zKey, const char* zData) {
  char k[KVSTORAGE_KEY_SZ];
  kvstorageMakeKey(zClass, zKey, k);
  return lumorra_kv_write(zClass[0] == 's', k, zData);
}

static int webKvDelete(const char* zClass, const char* zKey) {
  char k[KVSTORAGE_KEY_SZ];
  kvstorageMakeKey(zClass, zKey, k);
  return lumorra_kv_delete(zClass[0] == 's', k);
}

/* Points kvvfs at the browser's storage and makes it the default VFS, so that code which
** opens "local" with the default VFS (as the settings store does) lands there. */
int lumorra_sqlite_kvvfs_init(void) {
  int rc = sqlite3_initialize();
  if (rc != SQLITE_OK) return rc;
  sqlite3KvvfsMethods.xRead = webKvRead;
  sqlite3KvvfsMethods.xWrite = webKvWrite;
  sqlite3KvvfsMethods.xDelete = webKvDelete;
  sqlite3_vfs* kv = sqlite3_vfs_find("kvvfs");
  return kv ? sqlite3_vfs_register(kv, 1) : SQLITE_ERROR;
}
