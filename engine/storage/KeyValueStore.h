// The persistent key-value store: typed values by key in one SQLite file.
//
// Sections: reads and writes, the writer, saved, batches, retries, opening,
// closing.
//
// Reads and writes. Reads come from a copy of the whole store held in memory,
// loaded at Open, so play never waits on the disk. A write changes that copy
// at once and hands the change to the store's writer; the call never waits
// for the disk or a lock (it shares a mutex with the writer, which never holds
// it while it works on the file).
//
// The writer. One thread of the store's own owns the connection and does
// every commit, sync and checkpoint. It commits what has been handed to it in
// the order it was made: all that waits, in one transaction (WAL mode,
// synchronous=FULL), so a transaction holds whole batches and a later value of
// a key replaces an earlier one. Its busy timeout is 0: a commit that meets
// another process's lock, a full disk or an I/O error fails at once and its
// changes wait (reads keep seeing them) for the writer's next try. The writer
// never logs and never touches the copy in memory: the main thread learns how
// it went in Poll (and Flush, Save, Close), which writes the log lines and
// takes in what the writer read from the file.
//
// Saved. Each hand-over (a write outside a batch, or the end of an outermost
// batch) gets the next number, a Ticket; written() is the latest. saved() is
// the latest ticket whose changes the writer has committed and synced: every
// change with a ticket up to saved() is in the file and survives the process
// being killed at any moment after. That is what acknowledged means here. A
// write returning true only says the store took it; saved() reaching its
// ticket, or Flush/Save returning true, says it is on disk. A change not yet
// saved is lost if the process dies first, and a kill never leaves part of a
// batch in the file. Tickets keep counting across Close and Open; one from
// before the last Open counts as saved (Close said what was lost). On the main
// thread only Flush/Save given a waitMs and Close wait for the writer, each
// for at most the time said.
//
// Batches. Writes made while a Batch is alive stay with the batch until the
// outermost one ends, and are then handed over together: the file gets all of
// them or none. A batch lives within one call on the main thread; it must not
// outlive the frame that made it.
//
// Retries. After a failed try the writer tries again every kRetrySeconds
// while something waits (or, in Mode::MemoryOnly, until it has read the file),
// and at once when asked by Flush or Save. One warning line says when changes
// start to wait (and why), one line when they reach the file again: never one
// a frame.
//
// Opening. Open reads on the calling thread and writes nothing into the file
// (it creates an empty one when there is none); a new file's table is made by
// the writer with its first commit. A file that really is not a store of ours
// (it fails to open as a database, is corrupt or fails its integrity check,
// holds another schema, is not a regular file, or is a write-ahead log without
// its database) is moved aside (<name>.corrupt-YYYYMMDD-HHMMSS, with its -wal
// and -shm), reported with LogError, and a fresh store starts in its place: a
// bad file is never reused. Anything else that stops an open (another process
// holds the lock, a full disk, an I/O error, a folder or file this process may
// not write) passes: nothing stored is moved or changed for it. Open retries
// such a condition a few times over a fraction of a second, then reads the
// values through a read-only view (Mode::ReadOnly), or, when not even that can
// be had, starts from the defaults (Mode::MemoryOnly). Either way writes are
// kept and the writer keeps trying to get write access; once it has it, it
// reads the file's values again, Poll puts this process's changes on top of
// them, and the changes are committed. A data folder that cannot be written is
// said plainly in the log: progress will not be saved (while it stays so).
//
// Closing. Close() ends an open batch, lets the writer make a last try that
// may wait up to kCloseWaitMs for a lock, and waits for the writer at most
// kCloseDrainMs in all; the writer closes the connection (which folds the log)
// on its own thread. What is not on disk then is reported as lost.
//
// Keys and texts are outside input: they only ever reach SQLite as bound
// parameters of prepared statements. Every call is for the main thread.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace engine {
namespace detail {
struct StoreOutcome;  // what an attempt to open or read the file came to (KeyValueStore.cpp)
struct StoreWriter;   // the writer thread's side (KeyValueStore.cpp)
struct StoreConnection;
}

class KeyValueStore {
public:
    enum class Type { None = 0, Int = 1, Float = 2, String = 3 };
    enum class Mode {
        Closed,      // not open: reads give the defaults, writes are refused
        ReadWrite,   // the writer has the file open for writing (changes may still wait after a failed commit)
        ReadOnly,    // the file's values were read through a read-only view; changes wait
        MemoryOnly,  // the file could not be read at all: defaults and this process's changes
    };
    // The number of a hand-over to the writer; 0 comes before every write.
    using Ticket = std::uint64_t;

    static constexpr int kOpenAttempts = 3;     // tries of a passing condition at Open
    static constexpr int kOpenWaitMs = 50;      // the busy timeout of each try, and the pause between tries
    static constexpr int kCloseWaitMs = 250;    // the longest the writer's last try at Close waits for a lock
    static constexpr int kCloseDrainMs = 1000;  // the longest Close waits for the writer in all
    static constexpr double kRetrySeconds = 1;  // the writer's pace while changes wait

    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens or creates the store at path (the folder must exist), as described
    // above, and starts its writer. False, with the reason in error, only when
    // the folder does not exist or a bad file could not be moved aside; the
    // store is then closed. A passing condition is not a failure: the store
    // opens in a degraded mode.
    bool Open(const std::string& path, std::string& error);
    void Close();
    bool IsOpen() const { return m_mode != Mode::Closed; }
    // As of the last Poll, Flush or Save: the writer regains write access on its own.
    Mode mode() const { return m_mode; }
    const std::string& path() const { return m_path; }
    // Where a bad file was moved to by the last Open (or by the writer since); empty when none was.
    const std::string& movedAsidePath() const { return m_movedAside; }
    // Changes made and not yet on disk, one per key (a DeleteAll counts as
    // one): an open batch's, and those the writer has not saved yet.
    size_t pendingCount() const;

    // Reads, from memory. A missing key, a key stored with another type, or a
    // closed store gives the default: GetInt on a text value returns defaultValue.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    bool HasKey(const std::string& key) const;
    Type TypeOf(const std::string& key) const;

    // Writes; a value replaces any earlier one of any type. True when the store
    // took the change (reads see it, the writer will commit it); false only
    // when the store is closed. Never waits.
    bool SetInt(const std::string& key, int value);
    bool SetFloat(const std::string& key, float value);
    bool SetString(const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& key);
    bool DeleteAll();

    // The ticket of the latest hand-over, and the latest one on disk (see Saved above).
    Ticket written() const { return m_written; }
    Ticket saved() const;
    bool IsSaved(Ticket ticket) const { return saved() >= ticket; }

    // Asks the writer to try now, even while it waits between retries (in a
    // degraded mode it first tries to get write access), then waits up to
    // waitMs for that try. True when every change handed over so far is on
    // disk. Inside a batch it does nothing (the batch is handed over at its
    // end). With waitMs 0 it never waits; a frame never passes one.
    bool Flush(int waitMs = 0);
    // Flush, and the writer folds the write-ahead log into the main file after
    // its next commit; a fold that cannot run then is not tried again (the
    // values are durable in the log). What the game calls after writes that
    // matter: with waitMs 0 it never waits, and true means all is on disk already.
    bool Save(int waitMs = 0);
    // Once a frame: takes in what the writer has to tell (see The writer).
    // One atomic load when there is nothing.
    void Poll();

    // Groups writes into one hand-over (see above). Nested batches join the outermost.
    class Batch {
    public:
        explicit Batch(KeyValueStore& store);
        ~Batch() { Commit(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Ends the batch now. True when it was the outermost and its changes
        // went to the writer (as ticket written()); false for an inner batch,
        // whose changes go with the outermost one, or a closed store.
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
    // Changes in the order made, folded: per key the latest value (nullopt
    // deletes), after clearing everything first when clear is set.
    struct Changes {
        std::map<std::string, std::optional<Value>> keys;
        bool clear = false;
        bool empty() const { return keys.empty() && !clear; }
        void Put(const std::string& key, std::optional<Value> value) { keys[key] = std::move(value); }
        void Clear();
        void Then(Changes&& later);  // later ones on top of these
        void ApplyTo(Values& values) const;
    };

private:
    using Outcome = detail::StoreOutcome;

    void EnterDegraded(const Outcome& why);
    void StartWriter(detail::StoreConnection* connection, bool fresh, const Outcome* trouble);
    const Value* Find(const std::string& key, Type type) const;
    bool Change(const std::string& key, std::optional<Value> value);
    void HandOver(Changes&& changes);
    bool Request(bool fold, int waitMs);
    void TakeNews();
    void Reset();

    std::string m_path;
    std::string m_movedAside;
    Mode m_mode = Mode::Closed;
    Values m_values;   // what reads see
    Changes m_batch;   // an open batch's changes
    Changes m_overlay; // while degraded: every change since Open, put on the file's values once read
    int m_batchDepth = 0;
    Ticket m_written = 0;
    std::shared_ptr<detail::StoreWriter> m_writer;  // shared with its thread, which may outlive a Close that gave up
    std::thread m_thread;
};

}  // namespace engine
