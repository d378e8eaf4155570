// The persistent key-value store: typed values by key in one SQLite file.
//
// Sections: reads and writes, batches, flushing and retries, opening, closing.
//
// Reads and writes. Reads come from a copy of the whole store held in memory,
// loaded at Open, so play never waits on the disk. A write changes that copy
// at once and is then committed to the file in its own transaction before the
// call returns (WAL mode, synchronous=FULL: a committed value survives the
// process being killed right after). The commit never waits for anything: the
// connection's busy timeout is 0, so a write that meets another process's lock,
// a full disk or an I/O error fails at once. The change then stays pending:
// reads keep seeing it, and a later flush commits it. A pending change is lost
// only if the process ends before a flush gets through.
//
// Batches. Writes made while a Batch is alive are committed together, in one
// transaction, when the outermost batch ends: a kill leaves all of them or
// none. Every flush commits all pending changes in one transaction, so a batch
// stays whole even when it had to wait. A batch lives within one call on the
// main thread; it must not outlive the frame that made it.
//
// Flushing and retries. Flush() and Save() try at once; Poll(), called once a
// frame, retries at most once every kRetrySeconds and only while something is
// pending or the file could not be read. One warning line says when changes
// start to wait (and why), one line when they reach the file again: never one
// a frame.
//
// Opening. A file that really is not a store of ours (it fails to open as a
// database, is corrupt or fails its integrity check, holds another schema, is
// not a regular file, or is a write-ahead log without its database) is moved
// aside (<name>.corrupt-YYYYMMDD-HHMMSS, with its -wal and -shm), reported with
// LogError, and a fresh store starts in its place: a bad file is never reused.
// Anything else that stops an open (another process holds the lock, a full
// disk, an I/O error, a folder or file this process may not write) passes:
// nothing stored is moved or changed for it. Open retries such a condition a
// few times over a fraction of a second, then reads the values through a
// read-only view (Mode::ReadOnly), or, when not even that can be had, starts
// from the defaults (Mode::MemoryOnly). Either way writes are kept in memory
// and write access is retried; once it is had, the file's values are loaded
// again with this process's changes on top and the changes are committed. A
// data folder that cannot be written is said plainly in the log: progress will
// not be saved (while it stays so).
//
// Closing. Close() makes a last attempt that may wait up to kCloseWaitMs for a
// lock; what is still pending then is reported as lost.
//
// Keys and texts are outside input: they only ever reach SQLite as bound
// parameters of prepared statements. Main thread only.
#pragma once
#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {
namespace detail {
struct StoreOutcome;  // what an attempt to open or read the file came to (KeyValueStore.cpp)
}

class KeyValueStore {
public:
    enum class Type { None = 0, Int = 1, Float = 2, String = 3 };
    enum class Mode {
        Closed,      // not open: reads give the defaults, writes are refused
        ReadWrite,   // the file is open for writing (changes may still be pending after a failed commit)
        ReadOnly,    // the file's values were read through a read-only view; changes wait in memory
        MemoryOnly,  // the file could not be read at all: defaults and this process's changes
    };

    static constexpr int kOpenAttempts = 3;     // tries of a passing condition at Open
    static constexpr int kOpenWaitMs = 50;      // the busy timeout of each try, and the pause between tries
    static constexpr int kCloseWaitMs = 250;    // the longest the last attempt at Close waits for a lock
    static constexpr double kRetrySeconds = 1;  // Poll's pace while changes wait

    KeyValueStore() = default;
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens or creates the store at path (the folder must exist), as described
    // above. False, with the reason in error, only when the folder does not
    // exist or a bad file could not be moved aside; the store is then closed.
    // A passing condition is not a failure: the store opens in a degraded mode.
    bool Open(const std::string& path, std::string& error);
    void Close();
    bool IsOpen() const { return m_mode != Mode::Closed; }
    Mode mode() const { return m_mode; }
    const std::string& path() const { return m_path; }
    // Where the last Open moved a bad file to; empty when it did not.
    const std::string& movedAsidePath() const { return m_movedAside; }
    // Changes made but not yet committed to the file (a DeleteAll counts as one).
    size_t pendingCount() const { return m_pending.size() + (m_pendingClear ? 1 : 0); }

    // Reads, from memory. A missing key, a key stored with another type, or a
    // closed store gives the default: GetInt on a text value returns defaultValue.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    bool HasKey(const std::string& key) const;
    Type TypeOf(const std::string& key) const;

    // Writes; a value replaces any earlier one of any type. True when the change
    // is committed to the file when the call returns; false when it is pending
    // (inside a batch, or the file could not take it now) or the store is closed.
    bool SetInt(const std::string& key, int value);
    bool SetFloat(const std::string& key, float value);
    bool SetString(const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& key);
    bool DeleteAll();

    // Commits the pending changes now, without waiting for a lock; in a
    // degraded mode it first tries to get write access. True when nothing is
    // pending afterwards. Inside a batch it does nothing (the batch commits at its end).
    bool Flush();
    // Flush, then folds the write-ahead log into the main file. True when
    // nothing is pending. Writes are durable without the folding.
    bool Save();
    // Once a frame: retries a flush (or getting the file's values) at most once
    // every kRetrySeconds while there is something to do. Costs nothing otherwise.
    void Poll();

    // Groups writes into one transaction (see above). Nested batches join the outermost.
    class Batch {
    public:
        explicit Batch(KeyValueStore& store);
        ~Batch() { Commit(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Ends the batch now. True when its changes are committed (always false
        // for an inner batch, whose changes go with the outermost one).
        bool Commit();

    private:
        KeyValueStore* m_store;
        bool m_done = false;
    };
    // What Batch does, for callers that cannot hold one (Prefs::Batch).
    void BeginBatch() { ++m_batchDepth; }
    bool EndBatch();

    // A value as the store holds it in memory.
    struct Value {
        Type type = Type::None;
        int i = 0;
        double f = 0;
        std::string s;
    };
    using Values = std::map<std::string, Value>;

private:
    using Outcome = detail::StoreOutcome;

    // Opening.
    Outcome Precheck() const;
    Outcome Connect(int busyMs, Values& loaded);
    Outcome CreateSchema();
    Outcome Prepare();
    void EnterDegraded(const Outcome& why);
    bool MoveAside(const std::string& why, std::string& error);
    Outcome Reconnect(int busyMs);
    void CloseDb();
    // Writing.
    const Value* Find(const std::string& key, Type type) const;
    bool Change(const std::string& key, std::optional<Value> value);
    bool Commit(std::string& why, int& code);
    bool FlushDue() const;
    void NoteTrouble(const std::string& why, int code);
    void NoteRecovered();

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_put = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    std::string m_path;
    std::string m_movedAside;
    Mode m_mode = Mode::Closed;
    Values m_values;                                      // what reads see
    std::map<std::string, std::optional<Value>> m_pending;  // not yet committed; nullopt deletes
    bool m_pendingClear = false;                          // a DeleteAll not yet committed
    int m_batchDepth = 0;
    bool m_troubled = false;  // changes wait and the warning line is out
    int m_troubleCode = 0;    // the SQLite result code the warning named
    std::chrono::steady_clock::time_point m_nextRetry{};
};

}  // namespace engine
