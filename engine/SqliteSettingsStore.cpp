/*
 * Keeps settings in memory as key-value pairs and persists them in one SQLite table. open() loads
 * every row into a map; the getters read that map alone, and the setters change it and mark the
 * key as dirty. flush() writes the dirty keys in one transaction and forgets them only after the
 * commit, so a failed flush can be repeated. A database found damaged while loading is renamed and
 * open() tries once more with a new file, whereas a locked one stays in place and is reported.
 */
#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/SettingsValue.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
struct StoreState {
    std::string path;
    sqlite3* db = nullptr;
    std::map<std::string, SettingsValue> values;
    std::set<std::string> dirty;  // written since the last successful flush
    std::string flushError;       // why the latest flush failed
    std::string setAside;         // where a damaged database found at opening went

    // A failed sqlite3_open_v2 usually still leaves a handle to close, so this also serves failed
    // openings. sqlite3_close refuses while statements are unfinalized, hence the finalize calls
    // in openAndLoad and flush.
    ~StoreState() {
        if (db) sqlite3_close(db);
    }
};
}  // namespace

// Deriving from StoreState lets the free functions take a StoreState& without naming the nested
// Impl.
struct SqliteSettingsStore::Impl : StoreState {};

namespace {

// Damaged is the one result that makes open() rename the file, so other failures must not be
// reported as Damaged lightly.
enum class OpenResult { Ok, Damaged, Locked, Failed };

// Extended codes keep the primary code in the low byte: SQLITE_BUSY_RECOVERY is 261, and 261 &
// 0xff gives 5, SQLITE_BUSY.
bool isLockCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool isDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs one statement that returns no rows.
int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

OpenResult classify(int rc) {
    if (isLockCode(rc)) return OpenResult::Locked;
    if (isDamageCode(rc)) return OpenResult::Damaged;
    return OpenResult::Failed;
}

// Opens the database, checks it and loads every row. `message` explains a failure.
OpenResult openAndLoad(StoreState& impl, std::string& message) {
    int rc = sqlite3_open_v2(impl.path.c_str(), &impl.db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite leaves the handle null only when it cannot allocate one; the text then has to
        // come from the code.
        message = impl.db ? sqlite3_errmsg(impl.db) : sqlite3_errstr(rc);
        return classify(rc);
    }
    sqlite3_extended_result_codes(impl.db, 1);
    // Another process holding the file gets a short grace period, then we report it.
    sqlite3_busy_timeout(impl.db, 250);

    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(impl.db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) {
            // A sound file yields the single row "ok"; otherwise the rows describe problems, and
            // the first becomes the message.
            const unsigned char* verdict = sqlite3_column_text(check, 0);
            if (!verdict || std::string(reinterpret_cast<const char*>(verdict)) != "ok") {
                message =
                    verdict ? reinterpret_cast<const char*>(verdict) : "integrity check failed";
                sqlite3_finalize(check);
                return OpenResult::Damaged;
            }
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        message = sqlite3_errmsg(impl.db);
        return classify(rc);
    }

    // The value column has no declared type, so SQLite stores what is bound without converting it:
    // the text "5" comes back as text and the integer 5 as an integer. An existing table of
    // another shape passes here and is noticed by the SELECT below.
    rc = exec(impl.db,
              "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
    if (rc != SQLITE_OK) {
        message = sqlite3_errmsg(impl.db);
        return classify(rc);
    }

    sqlite3_stmt* rows = nullptr;
    rc = sqlite3_prepare_v2(impl.db, "SELECT key, value FROM settings", -1, &rows, nullptr);
    if (rc != SQLITE_OK) {
        // A table of that name but another shape: not our database.
        message = sqlite3_errmsg(impl.db);
        return isLockCode(rc) ? OpenResult::Locked : OpenResult::Damaged;
    }
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(rows, 0);
        if (!key) continue;
        SettingsValue value;
        if (sqlite3_column_type(rows, 1) == SQLITE_INTEGER) {
            value = (long long)sqlite3_column_int64(rows, 1);
        } else {
            const unsigned char* text = sqlite3_column_text(rows, 1);
            // The byte count is asked for after the text, because fetching the text may convert
            // the column and change its length. Using it keeps zero bytes inside a value.
            const int bytes = sqlite3_column_bytes(rows, 1);
            value = std::string(text ? reinterpret_cast<const char*>(text) : "", size_t(bytes));
        }
        impl.values[reinterpret_cast<const char*>(key)] = std::move(value);
    }
    sqlite3_finalize(rows);
    // Anything but SQLITE_DONE means that the rows stopped early, and a partly filled map must not
    // pass as a full load.
    if (rc != SQLITE_DONE) {
        message = sqlite3_errmsg(impl.db);
        return classify(rc);
    }
    return OpenResult::Ok;
}

std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Moves the file (and any journal beside it, which must never be replayed onto a fresh
// database) to "<name>.damaged-<time>" in the same folder. Returns the new name.
std::string moveAside(const std::string& path) {
    std::string target = path + ".damaged-" + timeStamp();
    std::error_code ec;
    // A rename would replace an existing file on POSIX systems, so a taken name gets "-1", then
    // "-2" and so on. A failed existence check ends the loop, and the rename then decides.
    for (int n = 1; fs::exists(target, ec); ++n) {
        target = path + ".damaged-" + timeStamp() + "-" + std::to_string(n);
    }
    fs::rename(path, target, ec);
    if (ec) return {};
    // SQLite finds these files by the database's name plus a suffix, so they take the new name
    // with the same suffix and still belong to the moved database.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, target + suffix, ignored);
    }
    return target;
}

}  // namespace

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::open(const std::string& path,
                                                               std::string& error) {
    error.clear();
    if (path.empty()) {
        error = "no settings database path given";
        return nullptr;
    }
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    // A failure here is not reported by itself; opening the database in the missing folder then
    // fails and supplies the error.
    if (!parent.empty()) fs::create_directories(parent, ec);

    auto impl = std::make_unique<Impl>();
    impl->path = path;
    std::string message;
    OpenResult result = openAndLoad(*impl, message);
    if (result == OpenResult::Damaged) {
        impl = std::make_unique<Impl>();  // closes the damaged file first
        impl->path = path;
        const std::string aside = moveAside(path);
        if (aside.empty()) {
            error = "settings database " + path + " is damaged (" + message +
                    ") and could not be moved aside";
            return nullptr;
        }
        log("Settings: %s is damaged (%s); moved it to %s and starting empty", path.c_str(),
            message.c_str(), aside.c_str());
        // This second attempt is the last: if it reports damage too, the switch below turns that
        // into an error.
        result = openAndLoad(*impl, message);
        impl->setAside = aside;
    }
    switch (result) {
        case OpenResult::Ok:
            return std::unique_ptr<SqliteSettingsStore>(new SqliteSettingsStore(std::move(impl)));
        case OpenResult::Locked:
            error = "settings database " + path + " is locked by another process (" + message + ")";
            return nullptr;
        case OpenResult::Damaged:
        case OpenResult::Failed:
            error = "cannot open settings database " + path + ": " + message;
            return nullptr;
    }
    return nullptr;
}

SqliteSettingsStore::SqliteSettingsStore(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}

// The Impl is destroyed after this body, so the database is still open for the flush. A failure at
// this point can only be logged.
SqliteSettingsStore::~SqliteSettingsStore() {
    // A clean shutdown keeps what was written, as a flush would.
    if (mImpl && !mImpl->dirty.empty()) flush();
}

bool SqliteSettingsStore::getBoolForKey(const std::string& key, bool defaultValue) {
    auto it = mImpl->values.find(key);
    return it == mImpl->values.end() ? defaultValue : settingsValueAsBool(it->second, defaultValue);
}

int SqliteSettingsStore::getIntegerForKey(const std::string& key, int defaultValue) {
    auto it = mImpl->values.find(key);
    return it == mImpl->values.end() ? defaultValue : settingsValueAsInt(it->second, defaultValue);
}

std::string SqliteSettingsStore::getStringForKey(const std::string& key,
                                                 const std::string& defaultValue) {
    auto it = mImpl->values.find(key);
    return it == mImpl->values.end() ? defaultValue
                                     : settingsValueAsString(it->second, defaultValue);
}

void SqliteSettingsStore::setBoolForKey(const std::string& key, bool value) {
    // Booleans are stored as the integers 1 and 0. The cast selects the integer alternative that
    // flush() looks for.
    mImpl->values[key] = (long long)(value ? 1 : 0);
    mImpl->dirty.insert(key);
}

void SqliteSettingsStore::setIntegerForKey(const std::string& key, int value) {
    mImpl->values[key] = (long long)value;
    mImpl->dirty.insert(key);
}

void SqliteSettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    mImpl->values[key] = value;
    mImpl->dirty.insert(key);
}

bool SqliteSettingsStore::flush() {
    if (mImpl->dirty.empty()) return true;
    sqlite3* db = mImpl->db;
    // IMMEDIATE takes the write lock at once, so another writer is noticed before any row is
    // written, after the busy timeout of 250 ms.
    int rc = exec(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        mImpl->flushError = sqlite3_errmsg(db);
        log("Settings: cannot write %s: %s", mImpl->path.c_str(), mImpl->flushError.c_str());
        return false;
    }
    sqlite3_stmt* put = nullptr;
    rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings(key, value) VALUES(?, ?)", -1,
                            &put, nullptr);
    // If preparing failed, rc skips the loop and the code below rolls back; finalizing a null
    // statement does nothing.
    for (auto it = mImpl->dirty.begin(); rc == SQLITE_OK && it != mImpl->dirty.end(); ++it) {
        // Each setter fills both containers, so a dirty key is present here and the lookup adds no
        // entry.
        const SettingsValue& value = mImpl->values[*it];
        sqlite3_bind_text(put, 1, it->c_str(), int(it->size()), SQLITE_TRANSIENT);
        if (const long long* n = std::get_if<long long>(&value)) {
            sqlite3_bind_int64(put, 2, *n);
        } else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_text(put, 2, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
        }
        rc = sqlite3_step(put);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        // SQLite rejects new bindings on a stepped statement until it is reset.
        sqlite3_reset(put);
    }
    sqlite3_finalize(put);
    if (rc == SQLITE_OK) rc = exec(db, "COMMIT");
    if (rc != SQLITE_OK) {
        // The message is copied before ROLLBACK, which would overwrite it on the connection.
        mImpl->flushError = sqlite3_errmsg(db);
        log("Settings: cannot write %s: %s", mImpl->path.c_str(), mImpl->flushError.c_str());
        exec(db, "ROLLBACK");
        return false;  // the writes stay pending for the next flush
    }
    mImpl->dirty.clear();
    mImpl->flushError.clear();
    return true;
}

// Covers flushes only and is empty once one succeeds; open() reports its own failures through its
// error parameter.
std::string SqliteSettingsStore::lastError() const { return mImpl->flushError; }

std::string SqliteSettingsStore::setAsideAtOpen() const { return mImpl->setAside; }

void SqliteSettingsStore::noteSetAside(const std::string& where) { mImpl->setAside = where; }

}  // namespace engine
