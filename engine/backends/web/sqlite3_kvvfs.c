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
#define SQLITE_DEFAULT_PAGE_SIZE 4096  /* kLongestPage below relies on it */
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

/* What the stored text may hold. kvvfs decodes it without checking it: a character outside
** 0-9 and a-z makes its decoder loop for ever, and text that decodes to more bytes than the
** page (or journal) makes it write past its buffer. Stored text is outside input (another
** script of the origin, a damaged profile), so it is checked here first and refused text is
** read as missing: SQLite then finds a damaged database, which the store sets aside. */
enum { kLongestPage = SQLITE_DEFAULT_PAGE_SIZE };

/* The length kvvfsDecode() would give for `a`, or -1 when it is not a valid encoding of at
** most nMax bytes. Follows that decoder step by step. */
static long long kvDecodedLength(const unsigned char* a, long long nMax) {
  long long i = 0, j = 0;
  for (;;) {
    int c = kvvfsHexValue[a[i]];
    if (c < 0) {
      long long n = 0, mult = 1;
      int letters = 0;
      c = a[i];
      if (c == 0) break;
      if (c < 'a' || c > 'z') return -1;
      while (c >= 'a' && c <= 'z') {
        if (++letters > 6) return -1;  /* 26^6 bytes: more than any page */
        n += (c - 'a') * mult;
        mult *= 26;
        c = a[++i];
      }
      if (j + n > nMax) return -1;
      j += n;
      if (a[i] == 0) break;
    } else {
      if (j >= nMax) return -1;
      c = kvvfsHexValue[a[++i]];
      if (c < 0) break;
      j++;
      i++;
    }
  }
  return j;
}

/* A journal: its decoded size as a base-26 number (read as kvvfsDecodeJournal reads it),
** a space, then the encoding of at most that many bytes. */
static int kvJournalValid(const unsigned char* z) {
  unsigned int n = 0;
  int i = 0, c, mult = 1, letters = 0;
  while ((c = z[i++]) >= 'a' && c <= 'z') {
    if (++letters > 6) return 0;
    n += (unsigned int)(z[i] - 'a') * (unsigned int)mult;
    mult *= 26;
  }
  if (n > (1u << 30)) return 0;
  return kvDecodedLength(z + i, n) >= 0;
}

static int kvValueValid(const char* zKey, const char* zValue) {
  const unsigned char* v = (const unsigned char*)zValue;
  if (strcmp(zKey, "sz") == 0) return 1;  /* read as a number into a fixed buffer */
  if (strcmp(zKey, "jrnl") == 0) return kvJournalValid(v);
  return kvDecodedLength(v, kLongestPage) >= 0;
}

static int webKvRead(const char* zClass, const char* zKey, char* zBuf, int nBuf) {
  char k[KVSTORAGE_KEY_SZ];
  kvstorageMakeKey(zClass, zKey, k);
  const int session = zClass[0] == 's';
  if (nBuf <= 1) return lumorra_kv_read(session, k, zBuf, nBuf);
  const int n = lumorra_kv_read(session, k, zBuf, nBuf);
  if (n < 0) return n;
  if (!kvValueValid(zKey, zBuf)) {
    zBuf[0] = 0;
    return -1;
  }
  return n;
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
