// The key-value store on real SQLite files in a scratch folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <iterator>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

using namespace engine;
using storetest::kWaitMs;
using storetest::ReadFile;
using storetest::WriteFile;
namespace fs = std::filesystem;

namespace {

// Puts the store through reopening, type changes, batches, kills and bad files. A write is visible
// to reads at once but reaches the file later, through the store's writer, so a test that looks at
// the disk first calls Flush, Save or Close, or lets the store go out of scope. Durability is
// checked by opening the same file again, in some tests after a child process writing to it was
// killed. movedAsidePath() and AsideFiles() tell whether the store rejected a file on opening.
class KeyValueStoreTest : public storetest::StoreFileTest {
protected:
    // The files in the folder whose names start with "prefs.sqlite.corrupt-".
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> out;
        // A rejected database takes its log along, so one bad store can give more than one entry.
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().starts_with("prefs.sqlite.corrupt-")) out.push_back(e.path());
        return out;
    }
};

TEST_F(KeyValueStoreTest, ValuesOfEachTypeSurviveReopening) {
    {
        // The scope ends without Flush or Close, so the destructor alone has to get these values
        // into the file.
        KeyValueStore s;
        OpenOk(s);
        EXPECT_TRUE(s.SetInt("coins", 250));
        EXPECT_TRUE(s.SetInt("min", INT_MIN));
        EXPECT_TRUE(s.SetInt("max", INT_MAX));
        EXPECT_TRUE(s.SetFloat("volume", 0.1f));
        EXPECT_TRUE(s.SetString("name", "Smoothie \xF0\x9F\x8D\x93"));
        EXPECT_TRUE(s.SetString("empty", ""));
        // The length is passed because the literal alone would end at the NUL; a store that cut
        // the text there would give back "a".
        EXPECT_TRUE(s.SetString("nul", std::string("a\0b", 3)));
        EXPECT_TRUE(s.SetInt("coins", 300)) << "overwrite";
    }
    KeyValueStore s;
    OpenOk(s);
    EXPECT_EQ(s.GetInt("coins"), 300);
    EXPECT_EQ(s.GetInt("min"), INT_MIN);
    EXPECT_EQ(s.GetInt("max"), INT_MAX);
    EXPECT_EQ(s.GetFloat("volume"), 0.1f) << "floats come back bit for bit";
    EXPECT_EQ(s.GetString("name"), "Smoothie \xF0\x9F\x8D\x93");
    EXPECT_TRUE(s.HasKey("empty"));
    // A stored empty text counts as a value, so the default must not replace it.
    EXPECT_EQ(s.GetString("empty", "default"), "");
    EXPECT_EQ(s.GetString("nul"), std::string("a\0b", 3));
    EXPECT_FALSE(s.HasKey("absent"));
    EXPECT_EQ(s.GetInt("absent", 7), 7);
    EXPECT_TRUE(s.movedAsidePath().empty());
}

TEST_F(KeyValueStoreTest, ReadingAnotherTypeGivesTheDefaultAndAWriteReplacesTheType) {
    KeyValueStore s;
    OpenOk(s);
    s.SetString("k", "12");
    // Nothing is converted between types: the text "12" is not parsed as 12, and further down the
    // int 12 is not read as 12.0.
    EXPECT_EQ(s.GetInt("k", -1), -1);
    EXPECT_EQ(s.GetFloat("k", -1), -1);
    s.SetInt("k", 12);
    EXPECT_EQ(s.TypeOf("k"), KeyValueStore::Type::Int);
    EXPECT_EQ(s.GetString("k", "d"), "d");
    EXPECT_EQ(s.GetFloat("k", -1), -1);
    s.SetFloat("k", 1.5f);
    EXPECT_EQ(s.GetInt("k", -1), -1);
    EXPECT_EQ(s.GetFloat("k"), 1.5f);
}

TEST_F(KeyValueStoreTest, DeleteKeyDeleteAllAndSave) {
    KeyValueStore s;
    OpenOk(s);
    s.SetInt("a", 1);
    s.SetInt("b", 2);
    s.SetInt("c", 3);
    EXPECT_TRUE(s.DeleteKey("b"));
    // Deleting a key that is not there counts as success; false is left for a store that cannot
    // take the change.
    EXPECT_TRUE(s.DeleteKey("never-there"));
    EXPECT_FALSE(s.HasKey("b"));
    EXPECT_TRUE(s.HasKey("a"));
    EXPECT_TRUE(s.Save(kWaitMs));
    EXPECT_TRUE(s.SetInt("d", 4));
    EXPECT_TRUE(s.Flush(kWaitMs)) << "the store keeps working after a checkpoint";
    EXPECT_TRUE(s.DeleteAll());
    for (const char* k : {"a", "c", "d"}) EXPECT_FALSE(s.HasKey(k)) << k;
    s.Close();
    OpenOk(s);
    EXPECT_FALSE(s.HasKey("a")) << "deletions are durable too";
}

TEST_F(KeyValueStoreTest, KeysAndTextsWithSqlAreStoredLiterally) {
    const std::vector<std::string> keys = {
        "'; DROP TABLE prefs; --", "a\"b", "it's", "%", "_", "a%", "", "key with spaces", "x' OR '1'='1",
    };
    KeyValueStore s;
    OpenOk(s);
    // Each value repeats its key and adds its index, such as "a%|5", so a value stored under the
    // wrong key would show.
    for (size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(s.SetString(keys[i], keys[i] + "|" + std::to_string(i)));
    // Taken as a LIKE pattern, "%" would match every key and empty the table.
    EXPECT_TRUE(s.DeleteKey("%")) << "no pattern matching: only the key '%' goes";
    s.Close();
    OpenOk(s);
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == "%")
            EXPECT_FALSE(s.HasKey(keys[i]));
        else
            EXPECT_EQ(s.GetString(keys[i]), keys[i] + "|" + std::to_string(i)) << keys[i];
    }
    EXPECT_FALSE(s.HasKey("x")) << "no condition was injected";
}

TEST_F(KeyValueStoreTest, AWriteReportedSavedSurvivesAKillRightAfter) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        KeyValueStore s;
        std::string error;
        // The child leaves through _exit, so it runs neither the test framework's exit code nor
        // the fixture's cleanup, which would delete the parent's folder. The code tells which step
        // failed.
        if (!s.Open(file, error)) _exit(3);
        s.SetString("unlock", "video-paid");
        s.SetInt("coins", 42);
        // Flush returning true is the promise under test. The kill follows directly, so no
        // destructor or Close can help the data to the disk.
        if (!s.Flush(kWaitMs)) _exit(5);
        kill(getpid(), SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    // SQLite removes the log when the last connection closes cleanly, so a log that is still there
    // shows the values had to be recovered from it.
    EXPECT_TRUE(fs::exists(file + "-wal")) << "the child never closed or checkpointed";

    KeyValueStore s;
    OpenOk(s);
    EXPECT_EQ(s.GetInt("coins"), 42);
    EXPECT_EQ(s.GetString("unlock"), "video-paid");
    EXPECT_TRUE(AsideFiles().empty()) << "an interrupted store is not corrupt";
}

TEST_F(KeyValueStoreTest, ABatchIsOneTransactionHoweverItIsNested) {
    KeyValueStore s;
    OpenOk(s);
    ASSERT_TRUE(s.SetInt("before", 1));
    ASSERT_TRUE(s.Flush(kWaitMs));
    // Taken after the flush, so the commit of "before" is not counted among the batch's commits.
    const storetest::WalState start = storetest::ReadWal(file + "-wal");
    const KeyValueStore::Ticket ticket = s.written();
    {
        KeyValueStore::Batch outer(s);
        s.SetInt("a", 1);
        {
            KeyValueStore::Batch inner(s);
            s.SetInt("b", 2);
            s.DeleteKey("before");
            EXPECT_FALSE(inner.Commit()) << "an inner batch goes with the outer one";
        }
        EXPECT_FALSE(s.Save(kWaitMs)) << "nor does a save split the batch";
        s.SetInt("c", 3);
        // The four are a, b, c and the deletion of "before": a deletion waits as a change of its
        // own, and the inner batch's changes stay after its refused Commit.
        EXPECT_EQ(s.pendingCount(), 4u);
        EXPECT_EQ(s.GetInt("b"), 2) << "reads see the batch before it is committed";
        EXPECT_EQ(s.written(), ticket) << "nothing of the batch went to the writer";
        EXPECT_EQ(storetest::CommitsBetween(start, storetest::ReadWal(file + "-wal")), 0);
        EXPECT_TRUE(outer.Commit());
    }
    // Four changes cost one ticket, because a ticket stands for a hand-over to the writer and not
    // for a single write.
    EXPECT_EQ(s.written(), ticket + 1) << "the batch went as one hand-over";
    EXPECT_TRUE(s.Flush(kWaitMs));
    EXPECT_EQ(storetest::CommitsBetween(start, storetest::ReadWal(file + "-wal")), 1);
    s.Close();
    OpenOk(s);
    EXPECT_EQ(s.GetInt("a"), 1);
    EXPECT_EQ(s.GetInt("b"), 2);
    EXPECT_EQ(s.GetInt("c"), 3);
    EXPECT_FALSE(s.HasKey("before"));
}

// Runs work in a child process on the store, waits until the work has written
// `marks` numbers to the pipe, then kills the child delayUs later. Returns
// every number the work wrote before it died.
std::vector<int> RunUntilKilled(const std::string& file, int marks, useconds_t delayUs,
                                const std::function<void(KeyValueStore&, int fd)>& work) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        KeyValueStore s;
        std::string error;
        if (!s.Open(file, error)) _exit(3);
        work(s, fds[1]);
        _exit(4);
    }
    // While the parent held its own write end, read would never report the end of the pipe, and
    // the loops below would hang once the child had died.
    close(fds[1]);
    std::vector<int> got;
    int n = 0;
    // A write this small goes into a pipe in one piece, so a read gives a whole number or, at the
    // end, nothing.
    while (static_cast<int>(got.size()) < marks && read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n))
        got.push_back(n);
    EXPECT_EQ(got.size(), static_cast<size_t>(marks)) << "the child ended early";
    usleep(delayUs);
    // Numbers already in the pipe outlive the child. The loop after waitpid drains them, so the
    // last one returned is the last one the child reported.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "status " << status;
    while (read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) got.push_back(n);
    close(fds[0]);
    return got;
}

// Killed while it waits between the two writes of a batch.
TEST_F(KeyValueStoreTest, AKillBetweenTheWritesOfABatchLeavesNeither) {
    {
        KeyValueStore s;
        OpenOk(s);
        s.SetInt("SoundOn", 1);
        s.SetInt("MusicOn", 1);
    }
    RunUntilKilled(file, 1, 0, [](KeyValueStore& s, int fd) {
        KeyValueStore::Batch batch(s);
        s.SetInt("SoundOn", 0);
        int inBatch = 1;
        // The number tells the parent that the first write is inside the open batch. pause() then
        // holds the child there, so the kill always lands before the second write.
        if (write(fd, &inBatch, sizeof inBatch) != sizeof inBatch) _exit(5);
        pause();
        s.SetInt("MusicOn", 0);
    });
    KeyValueStore s;
    OpenOk(s);
    EXPECT_EQ(s.GetInt("SoundOn"), 1);
    EXPECT_EQ(s.GetInt("MusicOn"), 1);
}

// 300 kills at random moments of a run of two-value batches, made without
// waiting, so that the kill finds batches queued, being committed and being
// synced: the next launch always finds both values of one batch, never older
// than the last batch the store said it had saved.
TEST_F(KeyValueStoreTest, KillsWhileWritingBatchesLoseNothingAcknowledgedAndSplitNone) {
    // The fixed seed repeats the same delays on each run, though where a kill lands still depends
    // on scheduling.
    std::mt19937 random(20240501);
    int lastAcknowledged = 0;
    for (int round = 0; round < 300; ++round) {
        // Killed at a random moment after the round's first acknowledged batch.
        std::vector<int> acknowledged =
            RunUntilKilled(file, 1, random() % 8000, [](KeyValueStore& s, int fd) {
                std::deque<std::pair<KeyValueStore::Ticket, int>> unsaved;  // batches handed over, by ticket
                // Counting goes on from the value the last round left, so after 57 the next batch
                // writes 58 and a larger number always means a later batch.
                for (int i = s.GetInt("MusicOn") + 1;; ++i) {
                    {
                        KeyValueStore::Batch batch(s);
                        s.SetInt("SoundOn", i);
                        s.SetInt("MusicOn", i);
                        if (!batch.Commit()) _exit(6);
                    }
                    // written() is read right after the commit, so the ticket covers this batch.
                    unsaved.emplace_back(s.written(), i);
                    int saved = 0;
                    // Tickets are queued in rising order, so the loop stops at the first unsaved
                    // one and keeps the newest saved number: with 5 and 6 saved and 7 waiting it
                    // reports 6. When nothing new is saved the result stays 0 and no number is
                    // sent.
                    for (; !unsaved.empty() && s.IsSaved(unsaved.front().first); unsaved.pop_front())
                        saved = unsaved.front().second;
                    if (saved > 0 && write(fd, &saved, sizeof saved) != sizeof saved) _exit(5);
                }
            });
        ASSERT_FALSE(acknowledged.empty());
        lastAcknowledged = acknowledged.back();
        KeyValueStore s;
        OpenOk(s);
        const int sound = s.GetInt("SoundOn"), music = s.GetInt("MusicOn");
        ASSERT_EQ(sound, music) << "round " << round << ": a batch was split";
        // The stored number may be higher than the acknowledged one, since the kill can land after
        // a commit but before the child reports it.
        ASSERT_GE(music, lastAcknowledged) << "round " << round << ": an acknowledged batch was lost";
        lastAcknowledged = music;
        ASSERT_TRUE(s.movedAsidePath().empty()) << "round " << round;
    }
}

// Writes a SQLite database with the given statements (a file that is sound but not ours).
void MakeForeignDatabase(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST_F(KeyValueStoreTest, ABadFileIsMovedAsideReportedAndAFreshStoreStarts) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const std::vector<Case> cases = {
        {"garbage bytes", [](const std::string& p) { WriteFile(p, std::string(5000, '\x5A') + "not a database"); }},
        {"another program's database",
         [](const std::string& p) { MakeForeignDatabase(p, "CREATE TABLE scores(name, points); INSERT INTO scores VALUES('a', 1);"); }},
        {"our table name with other columns",
         [](const std::string& p) { MakeForeignDatabase(p, "CREATE TABLE prefs(k, v);"); }},
        {"a damaged store", [](const std::string& p) {
             {
                 KeyValueStore s;
                 std::string e;
                 ASSERT_TRUE(s.Open(p, e));
                 for (int i = 0; i < 400; ++i) s.SetString("key" + std::to_string(i), std::string(200, 'v'));
                 // The damage below is done to the main file, so the values have to be moved there
                 // from the log first. 400 texts of 200 bytes are 80,000 bytes, well over the size
                 // asserted next.
                 s.Save();
             }
             std::string bytes = ReadFile(p);
             ASSERT_GT(bytes.size(), 8192u);
             // The first 4096 bytes stay whole, header included, so the file still looks like a
             // SQLite database and the damage has to be found further in.
             for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = '\x13';  // every page after the first
             WriteFile(p, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        LogSink::ClearHistory();
        c.make(file);
        // This log does not belong to the file. Left in place, it would lie beside the fresh store
        // under the name SQLite uses for that store's own log.
        WriteFile(file + "-wal", "stale log");
        const std::string original = ReadFile(file);

        KeyValueStore s;
        OpenOk(s);
        ASSERT_FALSE(s.movedAsidePath().empty());
        const std::string aside = s.movedAsidePath();
        EXPECT_EQ(ReadFile(aside), original) << "moved, not rewritten";
        EXPECT_EQ(ReadFile(aside + "-wal"), "stale log") << "its log went with it";
        EXPECT_NE(ReadFile(file + "-wal"), "stale log");
        // All the files moved share one base name, so a database and its log can be matched later.
        for (const fs::path& p : AsideFiles()) EXPECT_TRUE(p.string().starts_with(aside)) << p;
        // The three conditions must hold within one line; a path in one message and the other path
        // in the next would not count.
        bool reported = false;
        for (const auto& l : LogSink::History())
            reported |= l.starts_with("error: ") && l.find(file) != std::string::npos &&
                        l.find(aside) != std::string::npos;
        EXPECT_TRUE(reported) << "one error line names both paths";

        EXPECT_FALSE(s.HasKey("key1"));
        EXPECT_TRUE(s.SetInt("fresh", 1));
        s.Close();
        OpenOk(s);
        EXPECT_EQ(s.GetInt("fresh"), 1);
        // The path describes the latest Open only: it was set by the first one and is empty again
        // after this one.
        EXPECT_TRUE(s.movedAsidePath().empty()) << "the fresh store is sound";
    }
}

TEST_F(KeyValueStoreTest, ADirectoryWhereTheFileShouldBeIsReportedWithoutACrash) {
    fs::create_directories(file);
    // The file inside makes the folder non-empty and shows afterwards whether its content was
    // kept.
    WriteFile(fs::path(file) / "inside", "x");
    KeyValueStore s;
    std::string error;
    // The result is kept and asserted last, so the log is checked even when opening fails.
    bool opened = s.Open(file, error);
    EXPECT_TRUE(LogSink::Contains(file));
    if (opened) {
        EXPECT_FALSE(s.movedAsidePath().empty());
        EXPECT_TRUE(fs::exists(fs::path(s.movedAsidePath()) / "inside")) << "nothing of it was deleted";
        EXPECT_TRUE(s.SetInt("k", 5));
        EXPECT_EQ(s.GetInt("k"), 5);
    }
    EXPECT_TRUE(opened) << error;
}

TEST_F(KeyValueStoreTest, AStoreThatCannotBeCreatedFailsAndEveryCallIsHarmless) {
    KeyValueStore s;
    std::string error;
    // Several parent folders are absent, and Open is expected to report that and not to create
    // them.
    file = (dir / "no/such/folder/prefs.sqlite").string();
    EXPECT_FALSE(s.Open(file, error));
    EXPECT_NE(error.find(file), std::string::npos) << error;
    EXPECT_TRUE(LogSink::Contains(file));
    EXPECT_FALSE(s.IsOpen());
    EXPECT_FALSE(s.SetInt("k", 1));
    // The default comes back, so the refused write was not kept in memory either.
    EXPECT_EQ(s.GetInt("k", 9), 9);
    EXPECT_FALSE(s.HasKey("k"));
    EXPECT_FALSE(s.DeleteAll());
    EXPECT_FALSE(s.Save());
}

}  // namespace
