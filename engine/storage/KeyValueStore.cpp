// Sections: SQLite helpers, what a file holds, opening, degraded modes and
// reconnecting, reads, writes and batches, flushing, closing.
#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <thread>

#include "engine/core/Log.h"

namespace engine {

// What an attempt to open (or read) the file came to. Bad: the file really is
// not a store of ours and may be moved aside. Passing: a condition that may go
// away (a lock, a full disk, an I/O error, no permission); nothing is touched.
namespace detail {
struct StoreOutcome {
    enum Kind { Ok, Bad, Passing } kind = Ok;
    std::string why;
    int code = 0;  // SQLite's (extended) result code, when SQLite gave one
    bool ok() const { return kind == Ok; }
};
}  // namespace detail

namespace {
using Outcome = detail::StoreOutcome;
using Clock = std::chrono::steady_clock;

// Marks a file as this engine's store ("SKVS"); user_version is the schema version.
constexpr int kApplicationId = 0x534B5653;
constexpr int kSchemaVersion = 1;

// ---- SQLite helpers ---------------------------------------------------------------------

bool Exists(const std::string& p) {
    struct stat st{};
    return lstat(p.c_str(), &st) == 0;
}

std::string ErrorOf(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// Only a verdict that the bytes are not a database, or a damaged one, makes a file bad.
Outcome Failed(int rc, std::string why) {
    int primary = rc & 0xff;
    bool bad = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    return {bad ? Outcome::Bad : Outcome::Passing, std::move(why), rc};
}

// Runs a statement and calls row(stmt) for each result row. SQLITE_OK, or the
// failing result code with why set.
template <class RowFn>
int Query(sqlite3* db, const char* sql, std::string& why, RowFn row) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        why = ErrorOf(db);
        return rc;
    }
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
    if (rc != SQLITE_DONE) why = ErrorOf(db);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int QueryInt(sqlite3* db, const char* sql, std::string& why, int& rc) {
    int v = 0;
    rc = Query(db, sql, why, [&](sqlite3_stmt* st) { v = sqlite3_column_int(st, 0); });
    return v;
}

std::string Text(sqlite3_stmt* st, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st, col))) : std::string();
}

// Steps a prepared write once and makes it ready for the next use.
int Run(sqlite3* db, sqlite3_stmt* st, std::string& why) {
    int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) why = ErrorOf(db);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// A URI that reads the main file alone, without locks or its log: only sound
// when the log is empty (its contents would otherwise be missing).
std::string ImmutableUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

bool LogIsEmpty(const std::string& path) {
    struct stat st{};
    return stat((path + "-wal").c_str(), &st) != 0 || st.st_size == 0;
}

std::string FolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

bool MayWrite(const std::string& p) { return access(p.c_str(), W_OK) == 0; }

Clock::time_point NextRetry() {
    auto pace = std::chrono::duration<double>(KeyValueStore::kRetrySeconds);
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(pace);
}

// ---- what a file holds ------------------------------------------------------------------

// Ok with empty set for a database with nothing in it yet, Ok for our table,
// Bad for a damaged file or another schema, Passing when it could not be read.
Outcome Inspect(sqlite3* db, bool& empty) {
    empty = false;
    std::string why, check;
    bool first = true;
    int rc = Query(db, "PRAGMA quick_check", why, [&](sqlite3_stmt* st) {
        if (first) check = Text(st, 0);
        first = false;
    });
    if (rc != SQLITE_OK) return Failed(rc, why);
    if (check != "ok") return {Outcome::Bad, "integrity check failed: " + check, SQLITE_CORRUPT};
    int objects = QueryInt(db, "SELECT count(*) FROM sqlite_master", why, rc);
    if (rc != SQLITE_OK) return Failed(rc, why);
    int appId = QueryInt(db, "PRAGMA application_id", why, rc);
    if (rc != SQLITE_OK) return Failed(rc, why);
    if (objects == 0 && appId == 0) {
        empty = true;
        return {};
    }
    int version = QueryInt(db, "PRAGMA user_version", why, rc);
    if (rc != SQLITE_OK) return Failed(rc, why);
    std::string columns;
    rc = Query(db, "PRAGMA table_info(prefs)", why, [&](sqlite3_stmt* st) { columns += Text(st, 1) + ","; });
    if (rc != SQLITE_OK) return Failed(rc, why);
    if (appId != kApplicationId || version != kSchemaVersion || columns != "key,type,value,")
        return {Outcome::Bad, "not a key-value store of this game (unexpected schema)", 0};
    return {};
}
// Reads every row of a sound store into out.
Outcome LoadAll(sqlite3* db, std::map<std::string, KeyValueStore::Value>& out) {
    using Type = KeyValueStore::Type;
    out.clear();
    std::string why;
    int rc = Query(db, "SELECT key, type, value FROM prefs", why, [&](sqlite3_stmt* st) {
        KeyValueStore::Value v;
        switch (sqlite3_column_int(st, 1)) {
            case 1: v = {Type::Int, sqlite3_column_int(st, 2), 0, {}}; break;
            case 2: v = {Type::Float, 0, sqlite3_column_double(st, 2), {}}; break;
            case 3: v = {Type::String, 0, 0, Text(st, 2)}; break;
            default: return;  // the table's CHECK keeps other types out
        }
        out[Text(st, 0)] = std::move(v);
    });
    return rc == SQLITE_OK ? Outcome{} : Failed(rc, why);
}

// Opens name (a path or a URI) with flags just to inspect it, and to load its
// values when load is given; the connection is closed again.
Outcome View(const std::string& name, int flags, int busyMs, std::map<std::string, KeyValueStore::Value>* load) {
    sqlite3* db = nullptr;
    Outcome o;
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        o = Failed(rc, ErrorOf(db));
    } else {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, busyMs);
        bool empty = false;
        o = Inspect(db, empty);
        if (o.ok() && load) {
            if (empty)
                load->clear();
            else
                o = LoadAll(db, *load);
        }
    }
    sqlite3_close_v2(db);
    return o;
}
}  // namespace

KeyValueStore::~KeyValueStore() { Close(); }

// ---- opening ----------------------------------------------------------------------------

bool KeyValueStore::Open(const std::string& path, std::string& error) {
    Close();
    m_path = path;
    m_movedAside.clear();
    if (!std::filesystem::is_directory(FolderOf(path))) {
        error = "key-value store " + path + " cannot be created (its folder does not exist)";
        LogError(error);
        m_path.clear();
        return false;
    }
    Values loaded;
    Outcome o = Precheck();
    for (int attempt = 1; o.ok(); ++attempt) {
        o = Connect(kOpenWaitMs, loaded);
        if (o.kind != Outcome::Passing || attempt == kOpenAttempts) break;
        CloseDb();
        std::this_thread::sleep_for(std::chrono::milliseconds(kOpenWaitMs));
        o = {};  // a passing condition is tried again
    }
    if (o.kind == Outcome::Bad) {
        CloseDb();
        if (!MoveAside(o.why, error)) {
            m_path.clear();
            return false;
        }
        o = Connect(kOpenWaitMs, loaded);
    }
    if (!o.ok()) {
        CloseDb();
        EnterDegraded(o);
        return true;
    }
    m_values = std::move(loaded);
    m_mode = Mode::ReadWrite;
    return true;
}

Outcome KeyValueStore::Precheck() const {
    bool exists = Exists(m_path);
    // A log without its database belongs to a lost file; it must not be replayed into a new one.
    if (!exists && (Exists(m_path + "-wal") || Exists(m_path + "-shm")))
        return {Outcome::Bad, "a write-ahead log without its database", 0};
    struct stat st{};
    if (exists && stat(m_path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return {Outcome::Bad, "not a regular file", 0};
    return {};
}

// Opens the file for writing and loads its values. An existing file is first
// looked at through a read-only connection, so that a bad file (and any log
// beside it) is moved aside exactly as it was found.
Outcome KeyValueStore::Connect(int busyMs, Values& loaded) {
    if (Exists(m_path))
        if (Outcome o = View(m_path, SQLITE_OPEN_READONLY, busyMs, nullptr); !o.ok()) return o;
    int rc = sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Failed(rc, ErrorOf(m_db));
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, busyMs);
    if (sqlite3_db_readonly(m_db, "main") == 1)
        return {Outcome::Passing, "the file cannot be written", SQLITE_READONLY};

    std::string why, mode;
    rc = Query(m_db, "PRAGMA journal_mode=WAL", why, [&](sqlite3_stmt* st) { mode = Text(st, 0); });
    if (rc != SQLITE_OK) return Failed(rc, why);
    if (mode != "wal") return {Outcome::Passing, "cannot use a write-ahead log (journal mode " + mode + ")", 0};
    if ((rc = Query(m_db, "PRAGMA synchronous=FULL", why, [](sqlite3_stmt*) {})) != SQLITE_OK) return Failed(rc, why);
    bool empty = false;
    Outcome o = Inspect(m_db, empty);
    if (o.ok() && empty) o = CreateSchema();
    if (o.ok()) o = Prepare();
    if (o.ok()) o = LoadAll(m_db, loaded);
    if (o.ok()) sqlite3_busy_timeout(m_db, 0);  // from here on nothing waits for a lock
    return o;
}

Outcome KeyValueStore::CreateSchema() {
    // A new (empty) file: create the table, all in one transaction.
    std::string sql = "BEGIN IMMEDIATE;"
                      "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,"
                      " type INTEGER NOT NULL CHECK (type IN (1, 2, 3)), value) WITHOUT ROWID;"
                      "PRAGMA application_id=" + std::to_string(kApplicationId) + ";"
                      "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";"
                      "COMMIT;";
    char* msg = nullptr;
    int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &msg);
    if (rc == SQLITE_OK) return {};
    std::string why = msg ? msg : ErrorOf(m_db);
    sqlite3_free(msg);
    if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return {Outcome::Passing, why, rc};  // a fresh file that cannot be written yet is not a bad one
}

Outcome KeyValueStore::Prepare() {
    struct {
        sqlite3_stmt** st;
        const char* sql;
    } list[] = {
        {&m_put, "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
                 " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&m_delete, "DELETE FROM prefs WHERE key = ?1"},
        {&m_deleteAll, "DELETE FROM prefs"},
    };
    for (auto& s : list)
        if (int rc = sqlite3_prepare_v3(m_db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.st, nullptr); rc != SQLITE_OK)
            return Failed(rc, ErrorOf(m_db));
    return {};
}

void KeyValueStore::CloseDb() {
    for (sqlite3_stmt** st : {&m_put, &m_delete, &m_deleteAll}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool KeyValueStore::MoveAside(const std::string& why, std::string& error) {
    std::string base = m_path + ".corrupt-" + Timestamp();
    std::string aside = base;
    for (int n = 2; Exists(aside) || Exists(aside + "-wal") || Exists(aside + "-shm"); ++n)
        aside = base + "-" + std::to_string(n);
    std::string moveWhy;
    if (Exists(m_path) && std::rename(m_path.c_str(), aside.c_str()) != 0) moveWhy = std::strerror(errno);
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string from = m_path + suffix;
        // A stale log must not be replayed into the fresh store.
        if (moveWhy.empty() && Exists(from) && std::rename(from.c_str(), (aside + suffix).c_str()) != 0)
            moveWhy = from + ": " + std::strerror(errno);
    }
    if (!moveWhy.empty()) {
        error = "key-value store " + m_path + " cannot be used (" + why + ") and could not be moved aside (" +
                moveWhy + ")";
        LogError(error);
        return false;
    }
    m_movedAside = aside;
    LogError("Key-value store " + m_path + " cannot be used (" + why + "); moved it aside to " + aside +
             " and started a fresh store");
    return true;
}

// ---- degraded modes and reconnecting ----------------------------------------------------

// The file could not be opened for writing: read what can be read of it,
// without changing anything, and say once what that means for this run.
void KeyValueStore::EnterDegraded(const Outcome& why) {
    bool exists = Exists(m_path);
    Values loaded;
    Outcome view{Outcome::Passing, "there is no file yet", 0};
    if (exists) view = View(m_path, SQLITE_OPEN_READONLY, kOpenWaitMs, &loaded);
    if (exists && !view.ok() && LogIsEmpty(m_path))
        view = View(ImmutableUri(m_path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, 0, &loaded);
    m_mode = view.ok() ? Mode::ReadOnly : Mode::MemoryOnly;
    m_values = view.ok() ? std::move(loaded) : Values{};

    bool folderWritable = MayWrite(FolderOf(m_path)) && (!exists || MayWrite(m_path));
    std::string line = "Key-value store " + m_path;
    line += folderWritable ? " cannot be opened for writing ("
                           : " cannot be written: its folder or file is read-only (";
    line += why.why + "); ";
    line += m_mode == Mode::ReadOnly ? "playing from a read-only view of the stored values"
            : exists                 ? "its values cannot be read either (" + view.why + "); playing with defaults"
                                     : "playing with defaults";
    line += folderWritable ? "; changes are kept in memory and saved once it can be written; nothing was moved aside"
                           : "; progress will not be saved";
    LogWarning(line);
    m_troubled = true;
    m_troubleCode = why.code;
    m_nextRetry = NextRetry();
}

// From a degraded mode: opens the file for writing and takes its values, with
// the changes made meanwhile on top. A file found bad now is moved aside.
Outcome KeyValueStore::Reconnect(int busyMs) {
    Values loaded;
    Outcome o = Precheck();
    if (o.ok()) o = Connect(busyMs, loaded);
    if (o.kind == Outcome::Bad) {
        CloseDb();
        std::string error;
        if (!MoveAside(o.why, error)) return {Outcome::Passing, error, 0};
        loaded.clear();
        o = Connect(busyMs, loaded);
    }
    if (!o.ok()) {
        CloseDb();
        return o;
    }
    if (m_pendingClear) loaded.clear();
    for (const auto& [key, value] : m_pending)
        if (value)
            loaded[key] = *value;
        else
            loaded.erase(key);
    m_values = std::move(loaded);
    m_mode = Mode::ReadWrite;
    return o;
}

// ---- reads ------------------------------------------------------------------------------

const KeyValueStore::Value* KeyValueStore::Find(const std::string& key, Type type) const {
    auto it = m_values.find(key);
    return it != m_values.end() && it->second.type == type ? &it->second : nullptr;
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    const Value* v = Find(key, Type::Int);
    return v ? v->i : defaultValue;
}

float KeyValueStore::GetFloat(const std::string& key, float defaultValue) const {
    const Value* v = Find(key, Type::Float);
    return v ? static_cast<float>(v->f) : defaultValue;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const Value* v = Find(key, Type::String);
    return v ? v->s : defaultValue;
}

KeyValueStore::Type KeyValueStore::TypeOf(const std::string& key) const {
    auto it = m_values.find(key);
    return it != m_values.end() ? it->second.type : Type::None;
}

bool KeyValueStore::HasKey(const std::string& key) const { return TypeOf(key) != Type::None; }

// ---- writes and batches -----------------------------------------------------------------

bool KeyValueStore::Change(const std::string& key, std::optional<Value> value) {
    if (m_mode == Mode::Closed) {
        LogError("Key-value store: writing '" + key + "' failed: the store is not open");
        return false;
    }
    if (value)
        m_values[key] = *value;
    else
        m_values.erase(key);
    m_pending[key] = std::move(value);
    return m_batchDepth == 0 && FlushDue() && Flush();
}

bool KeyValueStore::SetInt(const std::string& key, int value) { return Change(key, Value{Type::Int, value, 0, {}}); }

bool KeyValueStore::SetFloat(const std::string& key, float value) {
    return Change(key, Value{Type::Float, 0, value, {}});
}

bool KeyValueStore::SetString(const std::string& key, const std::string& value) {
    return Change(key, Value{Type::String, 0, 0, value});
}

bool KeyValueStore::DeleteKey(const std::string& key) { return Change(key, std::nullopt); }

bool KeyValueStore::DeleteAll() {
    if (m_mode == Mode::Closed) {
        LogError("Key-value store: deleting every key failed: the store is not open");
        return false;
    }
    m_values.clear();
    m_pending.clear();
    m_pendingClear = true;
    return m_batchDepth == 0 && FlushDue() && Flush();
}

KeyValueStore::Batch::Batch(KeyValueStore& store) : m_store(&store) { store.BeginBatch(); }

bool KeyValueStore::Batch::Commit() {
    if (m_done) return false;
    m_done = true;
    return m_store->EndBatch();
}

bool KeyValueStore::EndBatch() {
    if (m_batchDepth == 0 || --m_batchDepth > 0 || m_mode == Mode::Closed) return false;
    if (pendingCount() == 0) return true;
    return FlushDue() && Flush();
}

// ---- flushing ---------------------------------------------------------------------------

// All pending changes in one transaction; on failure nothing of it is applied
// and the changes stay pending.
bool KeyValueStore::Commit(std::string& why, int& code) {
    auto fail = [&](int rc) {
        code = rc;
        if (why.empty()) why = ErrorOf(m_db);
        if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    why.clear();
    if (int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK) return fail(rc);
    if (m_pendingClear)
        if (int rc = Run(m_db, m_deleteAll, why); rc != SQLITE_OK) return fail(rc);
    for (const auto& [key, value] : m_pending) {
        sqlite3_stmt* st = value ? m_put : m_delete;
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (value) {
            sqlite3_bind_int(st, 2, static_cast<int>(value->type));
            if (value->type == Type::Int) sqlite3_bind_int(st, 3, value->i);
            if (value->type == Type::Float) sqlite3_bind_double(st, 3, value->f);
            if (value->type == Type::String)
                sqlite3_bind_text(st, 3, value->s.data(), static_cast<int>(value->s.size()), SQLITE_TRANSIENT);
        }
        if (int rc = Run(m_db, st, why); rc != SQLITE_OK) return fail(rc);
    }
    if (int rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK) return fail(rc);
    m_pending.clear();
    m_pendingClear = false;
    return true;
}

bool KeyValueStore::FlushDue() const { return !m_troubled || Clock::now() >= m_nextRetry; }

bool KeyValueStore::Flush() {
    if (m_mode == Mode::Closed) return false;
    if (m_batchDepth > 0) return pendingCount() == 0;
    if (m_mode != Mode::ReadWrite)
        if (Outcome o = Reconnect(0); !o.ok()) {
            NoteTrouble(o.why, o.code);
            return false;
        }
    std::string why;
    int code = 0;
    if (pendingCount() > 0 && !Commit(why, code)) {
        NoteTrouble(why, code);
        return false;
    }
    NoteRecovered();
    return true;
}

bool KeyValueStore::Save() {
    if (!Flush()) return false;
    // Folding the log in is a courtesy: the values are durable in the log, so
    // a checkpoint that cannot run now (busy, full) is not reported.
    if (m_db) sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return true;
}

void KeyValueStore::Poll() {
    if (m_mode == Mode::Closed || m_batchDepth > 0) return;
    if (pendingCount() == 0 && m_mode != Mode::MemoryOnly) return;
    if (Clock::now() < m_nextRetry) return;
    Flush();
}

// One line when changes start to wait, another only if the reason changes.
void KeyValueStore::NoteTrouble(const std::string& why, int code) {
    m_nextRetry = NextRetry();
    if (m_troubled && (code & 0xff) == (m_troubleCode & 0xff)) return;
    m_troubled = true;
    m_troubleCode = code;
    LogWarning("Key-value store " + m_path + " cannot be written now (" + why + "); " + std::to_string(pendingCount()) +
               " change(s) are kept in memory and retried");
}

void KeyValueStore::NoteRecovered() {
    if (!m_troubled) return;
    m_troubled = false;
    m_troubleCode = 0;
    Log("Key-value store " + m_path + " can be written again; every change that waited is saved");
}

// ---- closing ----------------------------------------------------------------------------

void KeyValueStore::Close() {
    if (m_mode != Mode::Closed && pendingCount() > 0) {
        // The last attempt may wait a little for a lock; nothing else does.
        m_batchDepth = 0;
        Outcome o;
        if (m_mode != Mode::ReadWrite) o = Reconnect(kCloseWaitMs);
        if (o.ok()) {
            sqlite3_busy_timeout(m_db, kCloseWaitMs);
            Commit(o.why, o.code);
        }
        if (pendingCount() > 0)
            LogError("Key-value store " + m_path + ": " + std::to_string(pendingCount()) +
                     " change(s) could not be saved before closing (" + o.why + ") and are lost");
        else
            NoteRecovered();
    }
    CloseDb();
    m_values.clear();
    m_pending.clear();
    m_pendingClear = false;
    m_batchDepth = 0;
    m_troubled = false;
    m_troubleCode = 0;
    m_mode = Mode::Closed;
    m_path.clear();
}

}  // namespace engine
