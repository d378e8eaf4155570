#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Marks a file as this engine's store ("SKVS"); user_version is the schema version.
constexpr int kApplicationId = 0x534B5653;
constexpr int kSchemaVersion = 1;

bool Exists(const std::string& p) {
    struct stat st{};
    return lstat(p.c_str(), &st) == 0;
}

std::string ErrorOf(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// Runs a statement and calls row(stmt) for each result row. False with why on failure.
template <class RowFn>
bool Query(sqlite3* db, const char* sql, std::string& why, RowFn row) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        why = ErrorOf(db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
    if (rc != SQLITE_DONE) why = ErrorOf(db);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

bool Exec(sqlite3* db, const char* sql, std::string& why) {
    return Query(db, sql, why, [](sqlite3_stmt*) {});
}

int QueryInt(sqlite3* db, const char* sql, std::string& why, bool& ok) {
    int v = 0;
    ok = Query(db, sql, why, [&](sqlite3_stmt* st) { v = sqlite3_column_int(st, 0); });
    return v;
}

std::string Text(sqlite3_stmt* st, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st, col))) : std::string();
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// What a database holds: nothing yet, our table, or something else.
enum class Content { Empty, Ours, Foreign, Unreadable };

Content Inspect(sqlite3* db, std::string& why) {
    std::string check;
    bool first = true;
    if (!Query(db, "PRAGMA quick_check", why, [&](sqlite3_stmt* st) {
            if (first) check = Text(st, 0);
            first = false;
        }))
        return Content::Unreadable;
    if (check != "ok") {
        why = "integrity check failed: " + check;
        return Content::Unreadable;
    }
    bool ok = false;
    int objects = QueryInt(db, "SELECT count(*) FROM sqlite_master", why, ok);
    if (!ok) return Content::Unreadable;
    int appId = QueryInt(db, "PRAGMA application_id", why, ok);
    if (!ok) return Content::Unreadable;
    if (objects == 0 && appId == 0) return Content::Empty;
    int version = QueryInt(db, "PRAGMA user_version", why, ok);
    if (!ok) return Content::Unreadable;
    std::string columns;
    if (!Query(db, "PRAGMA table_info(prefs)", why, [&](sqlite3_stmt* st) { columns += Text(st, 1) + ","; }))
        return Content::Unreadable;
    if (appId != kApplicationId || version != kSchemaVersion || columns != "key,type,value,") {
        why = "not a key-value store of this game (unexpected schema)";
        return Content::Foreign;
    }
    return Content::Ours;
}

// Looks at an existing file through a read-only connection, so that a bad
// file (and any log beside it) is moved aside exactly as it was found.
bool InspectFile(const std::string& path, std::string& why) {
    sqlite3* db = nullptr;
    Content c = Content::Unreadable;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        c = Inspect(db, why);
    else
        why = ErrorOf(db);
    sqlite3_close_v2(db);
    return c == Content::Empty || c == Content::Ours;
}
}  // namespace

KeyValueStore::~KeyValueStore() { Close(); }

void KeyValueStore::Close() {
    CloseDb();
    m_path.clear();
}

void KeyValueStore::CloseDb() {
    for (sqlite3_stmt** st : {&m_get, &m_put, &m_delete, &m_deleteAll}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool KeyValueStore::Open(const std::string& path, std::string& error) {
    Close();
    m_path = path;
    m_movedAside.clear();
    std::string why;
    // A log without its database belongs to a lost file; it must not be replayed into a new one.
    bool strayLog = !Exists(path) && (Exists(path + "-wal") || Exists(path + "-shm"));
    if (strayLog)
        why = "a write-ahead log without its database";
    else if (TryOpen(why))
        return true;
    CloseDb();

    if (Exists(path) || Exists(path + "-wal") || Exists(path + "-shm")) {
        std::string aside, moveWhy;
        if (!MoveAside(aside, moveWhy)) {
            error = "key-value store " + path + " cannot be used (" + why + ") and could not be moved aside (" +
                    moveWhy + ")";
            LogError(error);
            m_path.clear();
            return false;
        }
        m_movedAside = aside;
        LogError("Key-value store " + path + " cannot be used (" + why + "); moved it aside to " + aside +
                 " and started a fresh store");
    }
    if (!TryOpen(why)) {
        CloseDb();
        error = "key-value store " + path + " cannot be created (" + why + ")";
        LogError(error);
        m_path.clear();
        return false;
    }
    return true;
}

bool KeyValueStore::TryOpen(std::string& why) {
    why.clear();
    if (Exists(m_path) && !InspectFile(m_path, why)) return false;
    int rc = sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = ErrorOf(m_db);
        return false;
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, 2000);

    std::string mode;
    if (!Query(m_db, "PRAGMA journal_mode=WAL", why, [&](sqlite3_stmt* st) { mode = Text(st, 0); })) return false;
    if (mode != "wal") {
        why = "cannot use a write-ahead log (journal mode " + mode + ")";
        return false;
    }
    if (!Exec(m_db, "PRAGMA synchronous=FULL", why)) return false;
    return CheckOrCreateSchema(why) && Prepare(why);
}

bool KeyValueStore::CheckOrCreateSchema(std::string& why) {
    Content content = Inspect(m_db, why);
    if (content == Content::Ours) return true;
    if (content != Content::Empty) return false;
    // A new (empty) file: create the table, all in one transaction.
    std::string sql = "BEGIN IMMEDIATE;"
                      "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,"
                      " type INTEGER NOT NULL CHECK (type IN (1, 2, 3)), value) WITHOUT ROWID;"
                      "PRAGMA application_id=" + std::to_string(kApplicationId) + ";"
                      "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";"
                      "COMMIT;";
    char* msg = nullptr;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
        why = msg ? msg : ErrorOf(m_db);
        sqlite3_free(msg);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

bool KeyValueStore::Prepare(std::string& why) {
    struct {
        sqlite3_stmt** st;
        const char* sql;
    } list[] = {
        {&m_get, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&m_put, "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
                 " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&m_delete, "DELETE FROM prefs WHERE key = ?1"},
        {&m_deleteAll, "DELETE FROM prefs"},
    };
    for (auto& s : list)
        if (sqlite3_prepare_v3(m_db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.st, nullptr) != SQLITE_OK) {
            why = ErrorOf(m_db);
            return false;
        }
    return true;
}

bool KeyValueStore::MoveAside(std::string& aside, std::string& why) {
    std::string base = m_path + ".corrupt-" + Timestamp();
    aside = base;
    for (int n = 2; Exists(aside) || Exists(aside + "-wal") || Exists(aside + "-shm"); ++n)
        aside = base + "-" + std::to_string(n);
    if (Exists(m_path) && std::rename(m_path.c_str(), aside.c_str()) != 0) {
        why = std::strerror(errno);
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string from = m_path + suffix;
        if (!Exists(from)) continue;
        if (std::rename(from.c_str(), (aside + suffix).c_str()) != 0) {
            // A stale log must not be replayed into the fresh store.
            why = from + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

// ---- reads ------------------------------------------------------------------------------

bool KeyValueStore::ReadRow(const std::string& key, Type& type) const {
    type = Type::None;
    if (!m_get) return false;
    sqlite3_bind_text(m_get, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(m_get);
    if (rc == SQLITE_ROW) {
        int t = sqlite3_column_int(m_get, 0);
        if (t >= 1 && t <= 3) type = static_cast<Type>(t);
        return type != Type::None;
    }
    if (rc != SQLITE_DONE) LogError("Key-value store: could not read '" + key + "': " + ErrorOf(m_db));
    return false;
}

void KeyValueStore::ResetGet() const {
    if (!m_get) return;
    sqlite3_reset(m_get);
    sqlite3_clear_bindings(m_get);
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    Type t;
    int v = defaultValue;
    if (ReadRow(key, t) && t == Type::Int) v = sqlite3_column_int(m_get, 1);
    ResetGet();
    return v;
}

float KeyValueStore::GetFloat(const std::string& key, float defaultValue) const {
    Type t;
    float v = defaultValue;
    if (ReadRow(key, t) && t == Type::Float) v = static_cast<float>(sqlite3_column_double(m_get, 1));
    ResetGet();
    return v;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    Type t;
    std::string v = defaultValue;
    if (ReadRow(key, t) && t == Type::String) v = Text(m_get, 1);
    ResetGet();
    return v;
}

KeyValueStore::Type KeyValueStore::TypeOf(const std::string& key) const {
    Type t;
    ReadRow(key, t);
    ResetGet();
    return t;
}

bool KeyValueStore::HasKey(const std::string& key) const { return TypeOf(key) != Type::None; }

// ---- writes -----------------------------------------------------------------------------

template <class BindFn>
bool KeyValueStore::Write(sqlite3_stmt* st, const std::string& key, const char* what, BindFn bind) {
    if (!st) {
        LogError(std::string("Key-value store: ") + what + " '" + key + "' failed: the store is not open");
        return false;
    }
    if (sqlite3_bind_parameter_count(st) > 0)
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    bind(st);
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE) {
        LogError(std::string("Key-value store: ") + what + " '" + key + "' failed: " + ErrorOf(m_db));
        return false;
    }
    return true;
}

bool KeyValueStore::SetInt(const std::string& key, int value) {
    return Write(m_put, key, "writing", [&](sqlite3_stmt* st) {
        sqlite3_bind_int(st, 2, static_cast<int>(Type::Int));
        sqlite3_bind_int(st, 3, value);
    });
}

bool KeyValueStore::SetFloat(const std::string& key, float value) {
    return Write(m_put, key, "writing", [&](sqlite3_stmt* st) {
        sqlite3_bind_int(st, 2, static_cast<int>(Type::Float));
        sqlite3_bind_double(st, 3, value);
    });
}

bool KeyValueStore::SetString(const std::string& key, const std::string& value) {
    return Write(m_put, key, "writing", [&](sqlite3_stmt* st) {
        sqlite3_bind_int(st, 2, static_cast<int>(Type::String));
        sqlite3_bind_text(st, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

bool KeyValueStore::DeleteKey(const std::string& key) {
    return Write(m_delete, key, "deleting", [](sqlite3_stmt*) {});
}

bool KeyValueStore::DeleteAll() { return Write(m_deleteAll, "*", "deleting", [](sqlite3_stmt*) {}); }

bool KeyValueStore::Save() {
    if (!m_db) return false;
    if (sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK) {
        LogError("Key-value store: checkpoint failed: " + ErrorOf(m_db));
        return false;
    }
    return true;
}

}  // namespace engine
