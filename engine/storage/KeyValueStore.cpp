// Sections: SQLite helpers, what a file holds, connecting, the writer,
// opening, degraded modes, reads, writes and batches, flushing, closing.
#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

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
int StepOnce(sqlite3* db, sqlite3_stmt* st, std::string& why) {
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

// ---- connecting -------------------------------------------------------------------------

namespace detail {
// A connection open for writing. Ready once the table exists, the statements
// are prepared and nothing waits for a lock; the writer makes it so.
struct StoreConnection {
    sqlite3* db = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;
    bool ready = false;

    void Close() {
        for (sqlite3_stmt** st : {&put, &del, &delAll}) {
            sqlite3_finalize(*st);
            *st = nullptr;
        }
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        ready = false;
    }
};
}  // namespace detail

namespace {
using Connection = detail::StoreConnection;

Outcome Precheck(const std::string& path) {
    bool exists = Exists(path);
    // A log without its database belongs to a lost file; it must not be replayed into a new one.
    if (!exists && (Exists(path + "-wal") || Exists(path + "-shm")))
        return {Outcome::Bad, "a write-ahead log without its database", 0};
    struct stat st{};
    if (exists && stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return {Outcome::Bad, "not a regular file", 0};
    return {};
}

// Opens the file for writing and loads its values, writing nothing: fresh is
// set when it holds no table yet (the writer makes it). An existing file is
// first looked at through a read-only connection, so that a bad file (and any
// log beside it) is moved aside exactly as it was found.
Outcome Connect(const std::string& path, int busyMs, Connection& c, KeyValueStore::Values& loaded, bool& fresh) {
    loaded.clear();
    fresh = false;
    if (Exists(path))
        if (Outcome o = View(path, SQLITE_OPEN_READONLY, busyMs, nullptr); !o.ok()) return o;
    int rc = sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Failed(rc, ErrorOf(c.db));
    sqlite3_extended_result_codes(c.db, 1);
    sqlite3_busy_timeout(c.db, busyMs);
    if (sqlite3_db_readonly(c.db, "main") == 1)
        return {Outcome::Passing, "the file cannot be written", SQLITE_READONLY};
    std::string why;
    if ((rc = Query(c.db, "PRAGMA synchronous=FULL", why, [](sqlite3_stmt*) {})) != SQLITE_OK) return Failed(rc, why);
    Outcome o = Inspect(c.db, fresh);
    if (!o.ok() || fresh) return o;
    // A file of ours is in WAL mode already; asking costs no write.
    std::string mode;
    rc = Query(c.db, "PRAGMA journal_mode=WAL", why, [&](sqlite3_stmt* st) { mode = Text(st, 0); });
    if (rc != SQLITE_OK) return Failed(rc, why);
    if (mode != "wal") return {Outcome::Passing, "cannot use a write-ahead log (journal mode " + mode + ")", 0};
    return LoadAll(c.db, loaded);
}

Outcome CreateSchema(sqlite3* db) {
    std::string why, mode;
    int rc = Query(db, "PRAGMA journal_mode=WAL", why, [&](sqlite3_stmt* st) { mode = Text(st, 0); });
    if (rc != SQLITE_OK) return {Outcome::Passing, why, rc};
    if (mode != "wal") return {Outcome::Passing, "cannot use a write-ahead log (journal mode " + mode + ")", 0};
    std::string sql = "BEGIN IMMEDIATE;"
                      "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,"
                      " type INTEGER NOT NULL CHECK (type IN (1, 2, 3)), value) WITHOUT ROWID;"
                      "PRAGMA application_id=" + std::to_string(kApplicationId) + ";"
                      "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";"
                      "COMMIT;";
    char* msg = nullptr;
    rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg);
    if (rc == SQLITE_OK) return {};
    why = msg ? msg : ErrorOf(db);
    sqlite3_free(msg);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return {Outcome::Passing, why, rc};  // a fresh file that cannot be written yet is not a bad one
}

// Makes c ready: the table of a fresh file (unless another process made it
// meanwhile), the statements, busy timeout 0.
Outcome MakeReady(Connection& c, bool fresh) {
    if (fresh) {
        bool empty = false;
        Outcome o = Inspect(c.db, empty);
        if (!o.ok()) return {Outcome::Passing, o.why, o.code};
        if (empty)
            if (o = CreateSchema(c.db); !o.ok()) return o;
    }
    struct {
        sqlite3_stmt** st;
        const char* sql;
    } list[] = {
        {&c.put, "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
                 " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&c.del, "DELETE FROM prefs WHERE key = ?1"},
        {&c.delAll, "DELETE FROM prefs"},
    };
    for (auto& s : list)
        if (int rc = sqlite3_prepare_v3(c.db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.st, nullptr); rc != SQLITE_OK)
            return Failed(rc, ErrorOf(c.db));
    sqlite3_busy_timeout(c.db, 0);  // from here on nothing waits for a lock
    c.ready = true;
    return {};
}

// Moves a bad file and its log aside. line is what to log as an error either
// way; aside is where it went.
bool MoveAside(const std::string& path, const std::string& why, std::string& aside, std::string& line) {
    std::string base = path + ".corrupt-" + Timestamp();
    aside = base;
    for (int n = 2; Exists(aside) || Exists(aside + "-wal") || Exists(aside + "-shm"); ++n)
        aside = base + "-" + std::to_string(n);
    std::string moveWhy;
    if (Exists(path) && std::rename(path.c_str(), aside.c_str()) != 0) moveWhy = std::strerror(errno);
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string from = path + suffix;
        // A stale log must not be replayed into the fresh store.
        if (moveWhy.empty() && Exists(from) && std::rename(from.c_str(), (aside + suffix).c_str()) != 0)
            moveWhy = from + ": " + std::strerror(errno);
    }
    if (!moveWhy.empty()) {
        line = "key-value store " + path + " cannot be used (" + why + ") and could not be moved aside (" + moveWhy +
               ")";
        aside.clear();
        return false;
    }
    line = "Key-value store " + path + " cannot be used (" + why + "); moved it aside to " + aside +
           " and started a fresh store";
    return true;
}

// Distinct keys in any of the change sets, and one for a DeleteAll in any of them.
size_t CountChanges(std::initializer_list<const KeyValueStore::Changes*> sets) {
    std::set<std::string> keys;
    bool clear = false;
    for (const auto* c : sets) {
        clear |= c->clear;
        for (const auto& [key, value] : c->keys) keys.insert(key);
    }
    return keys.size() + (clear ? 1 : 0);
}
}  // namespace

// ---- the writer -------------------------------------------------------------------------

namespace detail {

// The writer thread's side of a store. The fields above the mutex are the
// writer's alone once it runs; those below it are shared and guarded by it,
// except saved and news (atomics). The writer never holds the mutex while it
// works on the file.
struct StoreWriter {
    using Changes = KeyValueStore::Changes;
    using Ticket = KeyValueStore::Ticket;

    std::string path;
    Connection conn;        // no db while the file could not be had for writing
    bool fresh = false;     // the file holds no table yet
    bool readFile = false;  // MemoryOnly: keep trying while nothing waits, to read the file
    bool troubled = false;  // changes wait and the warning line is out
    int troubleCode = 0;    // the SQLite result code the warning named
    Clock::time_point nextRetry{};

    std::mutex m;
    std::condition_variable wake;  // the writer waits on it for work
    std::condition_variable done;  // the main thread waits on it for a try or the end
    Changes queued;                // handed over, not tried yet (or tried and failed)
    Ticket queuedTicket = 0;       // the latest ticket among them
    Changes inFlight;              // being committed; the writer reads it without the mutex
    bool tryNow = false, fold = false, stop = false, finished = false;
    std::uint64_t started = 0, ended = 0;  // tries begun and finished
    std::string lastWhy;                   // why the last try failed
    // For the main thread to take in (news says there is some).
    std::vector<std::pair<LogLevel, std::string>> lines;
    std::optional<KeyValueStore::Values> reloaded;  // the file's values, read on getting write access
    std::string movedAside;
    std::atomic<Ticket> saved{0};
    std::atomic<bool> news{false};

    void Run();

private:
    bool HasWork() const;
    bool Due() const;
    void Try(std::unique_lock<std::mutex>& lock, int busyMs);
    Outcome Attempt(int busyMs, bool wantFold, std::optional<KeyValueStore::Values>& loaded, std::string& aside,
                    std::vector<std::pair<LogLevel, std::string>>& notes);
    Outcome Reconnect(int busyMs, KeyValueStore::Values& loaded, std::string& aside,
                      std::vector<std::pair<LogLevel, std::string>>& notes);
    Outcome Commit();
    void NoteTrouble(const Outcome& why);
    void NoteRecovered();
    void Tell(LogLevel level, std::string line) {
        lines.emplace_back(level, std::move(line));
        news = true;
    }
};

void StoreWriter::Run() {
    std::unique_lock lock(m);
    while (!stop) {
        if (Due())
            Try(lock, 0);
        else if (troubled && HasWork())
            wake.wait_until(lock, nextRetry);
        else
            wake.wait(lock);
    }
    // The last try may wait a little for a lock; nothing else does.
    if (!queued.empty()) Try(lock, KeyValueStore::kCloseWaitMs);
    lock.unlock();
    conn.Close();  // the last connection to close folds the log into the file
    lock.lock();
    finished = true;
    done.notify_all();
}

bool StoreWriter::HasWork() const { return !queued.empty() || fold || (!conn.db && readFile); }

// At once while all goes well, at the retry pace while changes wait, and whenever asked.
bool StoreWriter::Due() const { return tryNow || (HasWork() && (!troubled || Clock::now() >= nextRetry)); }

// One try at everything queued, in one transaction. On failure nothing of it
// is applied and it goes back under what was queued meanwhile.
void StoreWriter::Try(std::unique_lock<std::mutex>& lock, int busyMs) {
    ++started;
    tryNow = false;
    bool wantFold = std::exchange(fold, false);
    inFlight = std::exchange(queued, {});
    Ticket ticket = queuedTicket;
    lock.unlock();
    std::optional<KeyValueStore::Values> loaded;
    std::string aside;
    std::vector<std::pair<LogLevel, std::string>> notes;
    Outcome o = Attempt(busyMs, wantFold, loaded, aside, notes);
    lock.lock();
    for (auto& note : notes) Tell(note.first, std::move(note.second));
    if (!aside.empty()) movedAside = aside;
    if (loaded) {
        reloaded = std::move(loaded);
        news = true;
    }
    if (o.ok()) {
        inFlight = {};
        if (ticket > saved) saved = ticket;
        NoteRecovered();
    } else {
        inFlight.Then(std::move(queued));
        queued = std::exchange(inFlight, {});
        NoteTrouble(o);  // a fold asked for is dropped: the next Save asks again
    }
    ++ended;
    done.notify_all();
}

Outcome StoreWriter::Attempt(int busyMs, bool wantFold, std::optional<KeyValueStore::Values>& loaded,
                             std::string& aside, std::vector<std::pair<LogLevel, std::string>>& notes) {
    if (!conn.db) {
        KeyValueStore::Values values;
        if (Outcome o = Reconnect(busyMs, values, aside, notes); !o.ok()) return o;
        loaded = std::move(values);
    }
    if (!conn.ready)
        if (Outcome o = MakeReady(conn, fresh); !o.ok()) return o;
    fresh = false;
    sqlite3_busy_timeout(conn.db, busyMs);
    Outcome o = inFlight.empty() ? Outcome{} : Commit();
    // Folding the log in is a courtesy: the values are durable in the log, so a
    // checkpoint that cannot run now (busy, full) is not reported.
    if (o.ok() && wantFold) sqlite3_wal_checkpoint_v2(conn.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return o;
}

// From a degraded mode: opens the file for writing and reads its values. A
// file found bad now is moved aside and a fresh one started.
Outcome StoreWriter::Reconnect(int busyMs, KeyValueStore::Values& loaded, std::string& aside,
                               std::vector<std::pair<LogLevel, std::string>>& notes) {
    Outcome o = Precheck(path);
    if (o.ok()) o = Connect(path, busyMs, conn, loaded, fresh);
    if (o.kind == Outcome::Bad) {
        conn.Close();
        std::string line;
        bool moved = MoveAside(path, o.why, aside, line);
        notes.emplace_back(LogLevel::Error, line);
        if (!moved) return {Outcome::Passing, line, 0};
        o = Connect(path, busyMs, conn, loaded, fresh);
    }
    if (!o.ok()) conn.Close();
    return o;
}

Outcome StoreWriter::Commit() {
    sqlite3* db = conn.db;
    std::string why;
    auto fail = [&](int rc) {
        if (why.empty()) why = ErrorOf(db);
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return Outcome{Outcome::Passing, why, rc};
    };
    if (int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK) return fail(rc);
    if (inFlight.clear)
        if (int rc = StepOnce(db, conn.delAll, why); rc != SQLITE_OK) return fail(rc);
    for (const auto& [key, value] : inFlight.keys) {
        sqlite3_stmt* st = value ? conn.put : conn.del;
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (value) {
            sqlite3_bind_int(st, 2, static_cast<int>(value->type));
            if (value->type == KeyValueStore::Type::Int) sqlite3_bind_int(st, 3, value->i);
            if (value->type == KeyValueStore::Type::Float) sqlite3_bind_double(st, 3, value->f);
            if (value->type == KeyValueStore::Type::String)
                sqlite3_bind_text(st, 3, value->s.data(), static_cast<int>(value->s.size()), SQLITE_TRANSIENT);
        }
        if (int rc = StepOnce(db, st, why); rc != SQLITE_OK) return fail(rc);
    }
    if (int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK) return fail(rc);
    return {};
}

// One line when changes start to wait, another only if the reason changes.
void StoreWriter::NoteTrouble(const Outcome& why) {
    nextRetry = NextRetry();
    lastWhy = why.why;
    if (troubled && (why.code & 0xff) == (troubleCode & 0xff)) return;
    troubled = true;
    troubleCode = why.code;
    Tell(LogLevel::Warning, "Key-value store " + path + " cannot be written now (" + why.why + "); " +
                                std::to_string(CountChanges({&queued})) + " change(s) are kept in memory and retried");
}

void StoreWriter::NoteRecovered() {
    lastWhy.clear();
    if (!troubled) return;
    troubled = false;
    troubleCode = 0;
    Tell(LogLevel::Info, "Key-value store " + path + " can be written again; every change that waited is saved");
}

}  // namespace detail

// ---- changes ----------------------------------------------------------------------------

void KeyValueStore::Changes::Clear() {
    keys.clear();
    clear = true;
}

void KeyValueStore::Changes::Then(Changes&& later) {
    if (later.clear) {
        *this = std::move(later);
        return;
    }
    for (auto& [key, value] : later.keys) keys.insert_or_assign(key, std::move(value));
}

void KeyValueStore::Changes::ApplyTo(Values& values) const {
    if (clear) values.clear();
    for (const auto& [key, value] : keys)
        if (value)
            values[key] = *value;
        else
            values.erase(key);
}

// ---- opening ----------------------------------------------------------------------------

KeyValueStore::KeyValueStore() = default;
KeyValueStore::~KeyValueStore() { Close(); }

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
    Connection conn;
    Values loaded;
    bool fresh = false;
    Outcome o = Precheck(path);
    for (int attempt = 1; o.ok(); ++attempt) {
        o = Connect(path, kOpenWaitMs, conn, loaded, fresh);
        if (o.kind != Outcome::Passing || attempt == kOpenAttempts) break;
        conn.Close();
        std::this_thread::sleep_for(std::chrono::milliseconds(kOpenWaitMs));
        o = {};  // a passing condition is tried again
    }
    if (o.kind == Outcome::Bad) {
        conn.Close();
        std::string aside, line;
        bool moved = MoveAside(path, o.why, aside, line);
        LogError(line);
        if (!moved) {
            error = line;
            m_path.clear();
            return false;
        }
        m_movedAside = aside;
        o = Connect(path, kOpenWaitMs, conn, loaded, fresh);
    }
    if (!o.ok()) {
        conn.Close();
        EnterDegraded(o);
        return true;
    }
    m_values = std::move(loaded);
    m_mode = Mode::ReadWrite;
    StartWriter(&conn, fresh, nullptr);
    return true;
}

void KeyValueStore::StartWriter(detail::StoreConnection* connection, bool fresh, const Outcome* trouble) {
    auto w = std::make_shared<detail::StoreWriter>();
    w->path = m_path;
    if (connection) w->conn = *connection;
    w->fresh = fresh;
    w->saved = m_written;  // every ticket before this Open is settled (Close said what was lost)
    w->queuedTicket = m_written;
    if (trouble) {
        w->troubled = true;
        w->troubleCode = trouble->code;
        w->lastWhy = trouble->why;
        w->nextRetry = NextRetry();
        w->readFile = m_mode == Mode::MemoryOnly;
    }
    m_writer = w;
    m_thread = std::thread([w] { w->Run(); });
}

// ---- degraded modes ---------------------------------------------------------------------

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
    m_overlay = {};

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
    StartWriter(nullptr, false, &why);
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
    if (m_mode != Mode::ReadWrite) m_overlay.Put(key, value);
    if (m_batchDepth > 0) {
        m_batch.Put(key, std::move(value));
    } else {
        Changes one;
        one.Put(key, std::move(value));
        HandOver(std::move(one));
    }
    return true;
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
    if (m_mode != Mode::ReadWrite) m_overlay.Clear();
    if (m_batchDepth > 0) {
        m_batch.Clear();
    } else {
        Changes all;
        all.Clear();
        HandOver(std::move(all));
    }
    return true;
}

// The only place changes go to the writer: whole, and numbered in order.
void KeyValueStore::HandOver(Changes&& changes) {
    detail::StoreWriter& w = *m_writer;
    {
        std::lock_guard lock(w.m);
        w.queued.Then(std::move(changes));
        w.queuedTicket = ++m_written;
    }
    w.wake.notify_one();
}

KeyValueStore::Batch::Batch(KeyValueStore& store) : m_store(&store) { store.BeginBatch(); }

bool KeyValueStore::Batch::Commit() {
    if (m_done) return false;
    m_done = true;
    return m_store->EndBatch();
}

bool KeyValueStore::EndBatch() {
    if (m_batchDepth == 0 || --m_batchDepth > 0 || m_mode == Mode::Closed) return false;
    if (!m_batch.empty()) HandOver(std::exchange(m_batch, {}));
    return true;
}

size_t KeyValueStore::pendingCount() const {
    if (!m_writer) return 0;
    std::lock_guard lock(m_writer->m);
    return CountChanges({&m_batch, &m_writer->queued, &m_writer->inFlight});
}

KeyValueStore::Ticket KeyValueStore::saved() const { return m_writer ? m_writer->saved.load() : m_written; }

// ---- flushing ---------------------------------------------------------------------------

bool KeyValueStore::Flush(int waitMs) { return Request(false, waitMs); }

bool KeyValueStore::Save(int waitMs) { return Request(true, waitMs); }

bool KeyValueStore::Request(bool fold, int waitMs) {
    if (m_mode == Mode::Closed) return false;
    if (m_batchDepth > 0) return pendingCount() == 0;
    const Ticket target = m_written;
    detail::StoreWriter& w = *m_writer;
    {
        std::unique_lock lock(w.m);
        const std::uint64_t startedBefore = w.started;
        if (w.saved < target || m_mode != Mode::ReadWrite || fold) {
            w.tryNow = true;
            w.fold |= fold;
            w.wake.notify_one();
        }
        if (waitMs > 0)
            w.done.wait_for(lock, std::chrono::milliseconds(waitMs),
                            [&] { return w.saved >= target || w.ended > startedBefore || w.finished; });
    }
    TakeNews();
    return IsSaved(target);
}

void KeyValueStore::Poll() {
    if (m_writer && m_writer->news) TakeNews();
}

// What the writer has to tell: its lines, and the file's values once it got
// write access (this process's changes go on top of them).
void KeyValueStore::TakeNews() {
    if (!m_writer || !m_writer->news.exchange(false)) return;
    std::vector<std::pair<LogLevel, std::string>> lines;
    std::optional<Values> reloaded;
    std::string aside;
    {
        std::lock_guard lock(m_writer->m);
        lines.swap(m_writer->lines);
        reloaded.swap(m_writer->reloaded);
        aside.swap(m_writer->movedAside);
    }
    for (const auto& [level, line] : lines) {
        if (level == LogLevel::Error)
            LogError(line);
        else if (level == LogLevel::Warning)
            LogWarning(line);
        else
            Log(line);
    }
    if (!aside.empty()) m_movedAside = aside;
    if (reloaded) {
        m_overlay.ApplyTo(*reloaded);
        m_values = std::move(*reloaded);
        m_overlay = {};
        m_mode = Mode::ReadWrite;
    }
}

// ---- closing ----------------------------------------------------------------------------

void KeyValueStore::Close() {
    if (m_mode == Mode::Closed) return Reset();
    if (m_batchDepth > 0) {  // a batch still open at the end goes whole
        m_batchDepth = 1;
        EndBatch();
    }
    detail::StoreWriter& w = *m_writer;
    bool finished = false;
    std::string why;
    {
        std::unique_lock lock(w.m);
        w.stop = true;
        w.wake.notify_one();
        finished = w.done.wait_for(lock, std::chrono::milliseconds(kCloseDrainMs), [&] { return w.finished; });
        why = w.lastWhy;
    }
    TakeNews();
    if (finished)
        m_thread.join();
    else
        m_thread.detach();  // it holds its own share of the writer and ends on its own
    if (size_t lost = pendingCount(); lost > 0) {
        std::string what = finished ? "could not be saved before closing (" + why + ") and are lost"
                                    : "were not on disk " + std::to_string(kCloseDrainMs) +
                                          " ms after closing began (the disk is slow to answer); they are lost if "
                                          "the process ends before its writer gets them there";
        LogError("Key-value store " + m_path + ": " + std::to_string(lost) + " change(s) " + what);
    }
    Reset();
}

void KeyValueStore::Reset() {
    m_writer.reset();
    m_values.clear();
    m_batch = {};
    m_overlay = {};
    m_batchDepth = 0;
    m_mode = Mode::Closed;
    m_path.clear();
}

}  // namespace engine
