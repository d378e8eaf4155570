// The store's writer thread: the main thread never syncs, writes or folds the
// store's files, nothing it does waits while the writer is stuck in a sync,
// Close waits for a stuck writer only so long and says what may be lost, and
// after a lock the writer retries by itself. Seen through a VFS over SQLite's
// own that notes which thread does what to the files and can hold every sync.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "StoreTestSupport.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

using namespace engine;
using storetest::kWaitMs;
using storetest::LockHolder;
using storetest::LogLines;
namespace fs = std::filesystem;

namespace {

// What one thread did to the files opened through the watch.
struct FileWork {
    int syncs = 0;
    int writes = 0;  // xWrite and xTruncate
    int deletes = 0;
};

// Registered as SQLite's default VFS while alive, over the one that was.
// Forwards every call; notes syncs, writes and deletes by thread, and while
// syncs are held, makes every xSync wait until they are released.
class FileWatch {
public:
    FileWatch() {
        s_current = this;
        m_real = sqlite3_vfs_find(nullptr);
        m_vfs = *m_real;
        m_vfs.pNext = nullptr;
        m_vfs.zName = "filewatch";
        m_vfs.szOsFile = static_cast<int>(sizeof(File)) + m_real->szOsFile;
        m_vfs.pAppData = m_real;
        m_vfs.xOpen = &Open;
        m_vfs.xDelete = &Delete;
        EXPECT_EQ(sqlite3_vfs_register(&m_vfs, 1), SQLITE_OK);
    }
    ~FileWatch() {
        ReleaseSyncs();
        EXPECT_TRUE(WaitUntil([&] { return m_openFiles == 0; })) << "a file opened through the watch stays open";
        sqlite3_vfs_register(m_real, 1);
        sqlite3_vfs_unregister(&m_vfs);
        s_current = nullptr;
    }

    FileWork Of(std::thread::id thread) {
        std::lock_guard lock(m_mutex);
        return m_work[thread];
    }
    // The threads other than `except` that synced, and their syncs in all.
    std::set<std::thread::id> SyncingThreads(std::thread::id except, int& syncs) {
        std::lock_guard lock(m_mutex);
        std::set<std::thread::id> out;
        syncs = 0;
        for (const auto& [thread, work] : m_work)
            if (thread != except && work.syncs > 0) {
                out.insert(thread);
                syncs += work.syncs;
            }
        return out;
    }

    void HoldSyncs() {
        std::lock_guard lock(m_mutex);
        m_hold = true;
    }
    void ReleaseSyncs() {
        {
            std::lock_guard lock(m_mutex);
            m_hold = false;
        }
        m_changed.notify_all();
    }
    // True once a sync waits for the release.
    bool WaitForHeldSync() {
        return WaitUntil([&] { return m_held > 0; });
    }
    bool SyncHeld() {
        std::lock_guard lock(m_mutex);
        return m_held > 0;
    }
    // A held sync that waited kWaitMs in vain went on by itself: what was
    // measured while it waited no longer holds.
    bool HoldTimedOut() {
        std::lock_guard lock(m_mutex);
        return m_timedOut;
    }
    bool WaitForNoOpenFiles() {
        return WaitUntil([&] { return m_openFiles == 0; });
    }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static const sqlite3_io_methods* M(sqlite3_file* f) { return Real(f)->pMethods; }

    template <class Cond>
    bool WaitUntil(Cond cond) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(kWaitMs), cond);
    }
    void Note(int FileWork::*what) {
        {
            std::lock_guard lock(m_mutex);
            ++(m_work[std::this_thread::get_id()].*what);
        }
        m_changed.notify_all();
    }
    void HoldIfAsked() {
        std::unique_lock lock(m_mutex);
        if (!m_hold) return;
        ++m_held;
        m_changed.notify_all();
        if (!m_changed.wait_for(lock, std::chrono::milliseconds(kWaitMs), [&] { return !m_hold; })) m_timedOut = true;
        --m_held;
    }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
        auto* file = reinterpret_cast<File*>(f);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        file->real->pMethods = nullptr;
        int rc = real->xOpen(real, name, file->real, flags, outFlags);
        file->base.pMethods = file->real->pMethods ? &kMethods : nullptr;
        if (file->real->pMethods) {
            std::lock_guard lock(s_current->m_mutex);
            ++s_current->m_openFiles;
        }
        return rc;
    }
    static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
        s_current->Note(&FileWork::deletes);
        auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
        return real->xDelete(real, name, syncDir);
    }
    static int Close(sqlite3_file* f) {
        int rc = M(f)->xClose(Real(f));
        {
            std::lock_guard lock(s_current->m_mutex);
            --s_current->m_openFiles;
        }
        s_current->m_changed.notify_all();
        return rc;
    }
    static int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return M(f)->xRead(Real(f), p, n, at); }
    static int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
        s_current->Note(&FileWork::writes);
        return M(f)->xWrite(Real(f), p, n, at);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        s_current->Note(&FileWork::writes);
        return M(f)->xTruncate(Real(f), size);
    }
    static int Sync(sqlite3_file* f, int flags) {
        s_current->Note(&FileWork::syncs);
        s_current->HoldIfAsked();
        return M(f)->xSync(Real(f), flags);
    }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) { return M(f)->xFileSize(Real(f), size); }
    static int Lock(sqlite3_file* f, int level) { return M(f)->xLock(Real(f), level); }
    static int Unlock(sqlite3_file* f, int level) { return M(f)->xUnlock(Real(f), level); }
    static int CheckReservedLock(sqlite3_file* f, int* out) { return M(f)->xCheckReservedLock(Real(f), out); }
    static int FileControl(sqlite3_file* f, int op, void* arg) { return M(f)->xFileControl(Real(f), op, arg); }
    static int SectorSize(sqlite3_file* f) { return M(f)->xSectorSize(Real(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) { return M(f)->xDeviceCharacteristics(Real(f)); }
    static int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return M(f)->xShmMap(Real(f), page, size, extend, out);
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        return M(f)->xShmLock(Real(f), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { M(f)->xShmBarrier(Real(f)); }
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) { return M(f)->xShmUnmap(Real(f), deleteFlag); }
    static int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return M(f)->xFetch(Real(f), at, n, out); }
    static int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return M(f)->xUnfetch(Real(f), at, p); }

    static constexpr sqlite3_io_methods kMethods = {
        3,           &Close,     &Read,   &Write,    &Truncate,    &Sync,       &FileSize,
        &Lock,       &Unlock,    &CheckReservedLock, &FileControl, &SectorSize, &DeviceCharacteristics,
        &ShmMap,     &ShmLock,   &ShmBarrier,        &ShmUnmap,    &Fetch,      &Unfetch,
    };
    static inline FileWatch* s_current = nullptr;

    sqlite3_vfs* m_real = nullptr;
    sqlite3_vfs m_vfs{};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::thread::id, FileWork> m_work;
    int m_openFiles = 0;
    bool m_hold = false;
    int m_held = 0;
    bool m_timedOut = false;
};

class StoreWriterTest : public storetest::StoreFileTest {};

// A launch that plays as the game does: every kind of write, batches, saves
// (which fold the log) and polls, on a new file, then one after a kill. The
// writer threads sync; the main thread writes, syncs and deletes nothing.
TEST_F(StoreWriterTest, TheMainThreadNeverSyncsWritesNorFoldsTheFiles) {
    FileWatch watch;
    const std::thread::id main = std::this_thread::get_id();
    {
        KeyValueStore s;
        OpenOk(s);
        for (int frame = 1; frame <= 30; ++frame) {
            s.SetInt("coins", frame);
            if (frame % 3 == 0) {
                KeyValueStore::Batch batch(s);
                s.SetInt("SoundOn", frame % 2);
                s.SetInt("MusicOn", frame % 2);
            }
            if (frame % 5 == 0) s.Save();
            s.SetString("lastDay", "2024-05-" + std::to_string(frame));
            s.Poll();
        }
        s.DeleteKey("lastDay");
        s.SetFloat("volume", 0.5f);
        ASSERT_TRUE(s.Save(kWaitMs)) << "waiting for the writer is not doing its work";
        s.DeleteAll();
        s.SetInt("coins", 99);
    }
    // A launch that is killed once its values are saved leaves its log to the next one.
    pid_t child = fork();
    if (child == 0) {
        KeyValueStore s;
        std::string error;
        if (!s.Open(file, error) || !s.SetInt("killed", 1) || !s.Flush(kWaitMs)) _exit(3);
        kill(getpid(), SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    {
        KeyValueStore s;
        OpenOk(s);
        EXPECT_EQ(s.GetInt("coins"), 99);
        EXPECT_EQ(s.GetInt("killed"), 1);
        s.SetInt("again", 1);
        s.Save();
    }

    const FileWork onMain = watch.Of(main);
    EXPECT_EQ(onMain.syncs, 0);
    EXPECT_EQ(onMain.writes, 0) << "no commit and no checkpoint: either writes the files";
    EXPECT_EQ(onMain.deletes, 0) << "no closing of the last connection, which folds and deletes the log";
    int syncs = 0;
    std::set<std::thread::id> writers = watch.SyncingThreads(main, syncs);
    EXPECT_GE(syncs, 10) << "the commits and folds were synced, elsewhere";
    EXPECT_GE(writers.size(), 1u);
    EXPECT_LE(writers.size(), 2u) << "one writer thread per open store";
}

// The writer is held in the middle of a commit's sync. Everything a frame
// does with the store returns meanwhile, and reads see every change.
TEST_F(StoreWriterTest, NothingTheMainThreadDoesWaitsForASync) {
    FileWatch watch;
    KeyValueStore s;
    OpenOk(s);
    s.SetInt("coins", 1);
    ASSERT_TRUE(s.Flush(kWaitMs));

    watch.HoldSyncs();
    s.SetInt("coins", 2);
    ASSERT_TRUE(watch.WaitForHeldSync()) << "the writer is in the sync of its commit";
    {
        KeyValueStore::Batch batch(s);
        s.SetInt("SoundOn", 0);
        s.SetInt("MusicOn", 0);
    }
    s.SetString("name", "Mia");
    s.DeleteKey("coins");
    EXPECT_FALSE(s.Save()) << "not on disk yet, and Save does not wait for it";
    EXPECT_FALSE(s.Flush());
    for (int frame = 0; frame < 10; ++frame) s.Poll();
    EXPECT_EQ(s.GetString("name"), "Mia");
    EXPECT_FALSE(s.HasKey("coins"));
    EXPECT_EQ(s.GetInt("MusicOn", -1), 0);
    EXPECT_EQ(s.pendingCount(), 4u) << "coins (twice), SoundOn, MusicOn, name";
    EXPECT_FALSE(s.IsSaved(s.written()));
    EXPECT_TRUE(watch.SyncHeld()) << "all of that happened during the one sync";
    EXPECT_FALSE(watch.HoldTimedOut());

    watch.ReleaseSyncs();
    EXPECT_TRUE(s.Flush(kWaitMs));
    EXPECT_EQ(s.pendingCount(), 0u);
    s.Close();
    KeyValueStore next;
    OpenOk(next);
    EXPECT_FALSE(next.HasKey("coins"));
    EXPECT_EQ(next.GetString("name"), "Mia");
    EXPECT_EQ(next.GetInt("SoundOn", -1), 0);
    EXPECT_EQ(next.GetInt("MusicOn", -1), 0);
}

// A writer that does not come back from a sync: Close gives up after its
// bound, returns, and says how many changes were not on disk then.
TEST_F(StoreWriterTest, CloseWaitsForAStuckWriterOnlySoLongAndSaysWhatMayBeLost) {
    FileWatch watch;
    KeyValueStore s;
    OpenOk(s);
    s.SetInt("coins", 1);
    ASSERT_TRUE(s.Flush(kWaitMs));
    watch.HoldSyncs();
    s.SetInt("coins", 2);
    ASSERT_TRUE(watch.WaitForHeldSync());
    s.SetString("name", "Mia");
    s.Close();
    EXPECT_TRUE(watch.SyncHeld()) << "Close returned while the writer was still stuck";
    EXPECT_FALSE(watch.HoldTimedOut());
    EXPECT_EQ(LogLines({"error: ", file, "2 change(s)", "lost"}), 1);
    EXPECT_FALSE(s.IsOpen());

    // The writer goes on once the disk answers, on its own, and ends.
    watch.ReleaseSyncs();
    ASSERT_TRUE(watch.WaitForNoOpenFiles());
    KeyValueStore next;
    OpenOk(next);
    EXPECT_EQ(next.GetInt("coins"), 2) << "what it was committing when Close gave up";
}

// After a lock goes away the writer commits what waited by itself, within its
// retry pace; the main thread neither asks nor waits, and Poll only reports.
TEST_F(StoreWriterTest, AfterALockTheWriterRetriesOnItsOwnAndPollReportsIt) {
    LockHolder holder(file, LockHolder::Kind::WriteTransaction);
    {
        KeyValueStore seed;
        OpenOk(seed);
        seed.SetInt("coins", 1);
    }
    KeyValueStore s;
    OpenOk(s);
    holder.Lock();
    {
        KeyValueStore::Batch batch(s);
        s.SetInt("SoundOn", 0);
        s.SetInt("MusicOn", 0);
    }
    const KeyValueStore::Ticket ticket = s.written();
    EXPECT_FALSE(s.Flush(kWaitMs)) << "the lock is held";
    EXPECT_EQ(LogLines({"warning: ", file, "locked"}), 1);
    holder.Release();

    auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (!s.IsSaved(ticket) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(s.IsSaved(ticket)) << "the writer tried again by itself";
    EXPECT_EQ(LogLines({file, "can be written again"}), 0) << "the writer does not log";
    s.Poll();
    EXPECT_EQ(LogLines({file, "can be written again"}), 1);
    EXPECT_EQ(s.pendingCount(), 0u);
}

}  // namespace
