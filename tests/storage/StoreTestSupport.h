// What the store's tests share: real second processes that hold the store's
// lock, a child process in a mount namespace of its own (a small disk, a
// read-only folder), and a count of the transactions in a write-ahead log.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace storetest {

// The bound on a test's waits for the store's writer (Flush, Save): far above
// what a commit takes, so that only a writer that never gets there fails.
inline constexpr int kWaitMs = 10000;

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Lines of the log that contain every one of the texts.
inline int LogLines(std::initializer_list<std::string> texts) {
    int n = 0;
    for (const auto& l : engine::LogSink::History()) {
        bool all = true;
        for (const auto& t : texts) all &= l.find(t) != std::string::npos;
        n += all;
    }
    return n;
}

// Another process that opens the store's file with SQLite and holds a lock on
// it from Lock() until Release(). The process is forked when the holder is
// made, before this process opens the file: SQLite's bookkeeping of open files
// must not be inherited across fork.
class LockHolder {
public:
    enum class Kind {
        WriteTransaction,           // BEGIN EXCLUSIVE: readers go on, writers are refused
        ExclusiveMode,              // locking_mode=EXCLUSIVE: not even readers get in
        ExclusiveModeAfterWriting,  // the same, after committing a value ("holder" = "x") to the log
    };

    LockHolder(const std::string& file, Kind kind) {
        int down[2], up[2];
        EXPECT_EQ(pipe(down), 0);
        EXPECT_EQ(pipe(up), 0);
        m_pid = fork();
        if (m_pid == 0) {
            close(down[1]);
            close(up[0]);
            char c = 0;
            if (read(down[0], &c, 1) != 1 || c != 'l') _exit(0);  // released before it locked
            sqlite3* db = nullptr;
            const char* sql = kind == Kind::WriteTransaction ? "BEGIN EXCLUSIVE"
                              : kind == Kind::ExclusiveMode
                                  ? "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE"
                                  : "PRAGMA locking_mode=EXCLUSIVE; INSERT INTO prefs VALUES ('holder', 3, 'x')";
            bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                      sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
            char answer = ok ? 'k' : 'e';
            if (write(up[1], &answer, 1) != 1) _exit(1);
            if (read(down[0], &c, 1) < 0) _exit(1);  // release
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            _exit(0);
        }
        close(down[0]);
        close(up[1]);
        m_down = down[1];
        m_up = up[0];
    }
    ~LockHolder() { Release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // Returns once the other process holds the lock.
    void Lock() {
        char c = 'l', answer = 0;
        ASSERT_EQ(write(m_down, &c, 1), 1);
        ASSERT_EQ(read(m_up, &answer, 1), 1);
        ASSERT_EQ(answer, 'k') << "the holder could not take the lock";
    }
    // Returns once the other process has let go and ended. Said with a byte, not
    // by closing the pipe: a process forked later holds a copy of its end.
    void Release() {
        if (m_pid <= 0) return;
        char c = 'r';
        EXPECT_EQ(write(m_down, &c, 1), 1);
        close(m_down);
        close(m_up);
        int status = 0;
        waitpid(m_pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "holder status " << status;
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_down = -1, m_up = -1;
};

inline constexpr int kIsolationRefused = 77;

// Runs body in a forked child and returns its exit status: 0 when body raised
// no failure (the child prints its failures itself), 128 + the signal when it
// was killed.
inline int RunInChild(const std::function<void()>& body) {
    pid_t child = fork();
    if (child == 0) {
        body();
        std::fflush(stdout);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// RunInChild in a mount namespace of the child's own (and a user namespace when
// not root, so an ordinary user may mount there), with mounts that do not
// propagate back; kIsolationRefused when this kernel refused the namespaces.
inline int RunIsolated(const std::function<void()>& body) {
    return RunInChild([&] {
        uid_t uid = getuid();
        gid_t gid = getgid();
        if (unshare(CLONE_NEWNS | (uid == 0 ? 0 : CLONE_NEWUSER)) != 0) _exit(kIsolationRefused);
        if (uid != 0) {
            auto put = [](const char* file, const std::string& text) { std::ofstream(file) << text; };
            put("/proc/self/setgroups", "deny");
            put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
            put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
        }
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(kIsolationRefused);
        body();
    });
}

// The transactions a write-ahead log holds: its salts name the current run of
// frames (a checkpoint followed by a write starts a new one), and each commit
// is a frame that records the database size.
struct WalState {
    uint32_t salt1 = 0, salt2 = 0;
    int commits = 0;
};

inline WalState ReadWal(const std::string& walPath) {
    const std::string b = ReadFile(walPath);
    auto be32 = [&](size_t at) {
        return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
               uint32_t(uint8_t(b[at + 3]));
    };
    WalState w;
    if (b.size() < 32) return w;
    const size_t frame = 24 + be32(8);
    w.salt1 = be32(16);
    w.salt2 = be32(20);
    for (size_t at = 32; at + frame <= b.size(); at += frame) {
        if (be32(at + 8) != w.salt1 || be32(at + 12) != w.salt2) break;
        w.commits += be32(at + 4) != 0;
    }
    return w;
}

// Transactions committed between two looks at the same log.
inline int CommitsBetween(const WalState& before, const WalState& after) {
    bool sameRun = before.salt1 == after.salt1 && before.salt2 == after.salt2;
    return sameRun ? after.commits - before.commits : after.commits;
}

// A fresh folder per test for one store file (dir / "prefs.sqlite"), removed
// afterwards, with the log kept off the terminal.
class StoreFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/kvstore-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        file = (dir / "prefs.sqlite").string();
        engine::LogSink::SetQuiet(true);
        engine::LogSink::ClearHistory();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void OpenOk(engine::KeyValueStore& s) {
        std::string error;
        ASSERT_TRUE(s.Open(file, error)) << error;
    }

    std::filesystem::path dir;
    std::string file;
};

}  // namespace storetest
