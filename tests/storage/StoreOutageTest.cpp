// The store when the file cannot be had as usual: another process holds its
// lock, the disk is full, the data folder cannot be written. Real files, real
// second processes, a real small disk (tmpfs) and a real read-only mount in a
// mount namespace of a child process. Every case ends with a new launch that
// reads every value the store said it had saved, and nothing moved aside.
// The store's writer makes the tries; Flush(kWaitMs) waits for one.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "engine/storage/KeyValueStore.h"

using namespace engine;
using namespace storetest;
namespace fs = std::filesystem;
using Mode = KeyValueStore::Mode;

namespace {

using Ints = std::map<std::string, int>;
const Ints kSeed = {{"coins", 250}, {"SoundOn", 0}, {"MusicOn", 1}};

class StoreOutageTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/kvstore-outage-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        UseFolder(root / "data");
        LogSink::SetQuiet(true);
        LogSink::ClearHistory();
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }

    void UseFolder(const fs::path& folder) {
        dir = folder;
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "prefs.sqlite").string();
    }
    void OpenOk(KeyValueStore& s) {
        std::string error;
        ASSERT_TRUE(s.Open(file, error)) << error;
    }
    // A launch that stores the values and exits cleanly.
    void Seed(const Ints& values) {
        KeyValueStore s;
        OpenOk(s);
        for (const auto& [k, v] : values) ASSERT_TRUE(s.SetInt(k, v)) << k;
        ASSERT_TRUE(s.Flush(kWaitMs));
    }
    // A launch that stores the values and is killed, leaving its log and index.
    void SeedKilled(const Ints& values) {
        pid_t child = fork();
        if (child == 0) {
            KeyValueStore s;
            std::string error;
            if (!s.Open(file, error)) _exit(3);
            for (const auto& [k, v] : values)
                if (!s.SetInt(k, v)) _exit(4);
            if (!s.Flush(kWaitMs)) _exit(5);
            kill(getpid(), SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        ASSERT_TRUE(fs::exists(file + "-wal"));
    }
    // The next launch: a new store on the file reads exactly these values.
    void ExpectNextLaunchReads(const Ints& values) {
        KeyValueStore s;
        OpenOk(s);
        EXPECT_EQ(s.mode(), Mode::ReadWrite);
        for (const auto& [k, v] : values) EXPECT_EQ(s.GetInt(k, -1), v) << k;
        EXPECT_TRUE(s.movedAsidePath().empty());
    }
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path());
        return out;
    }
    int Warnings() const { return LogLines({"warning: ", file}); }

    fs::path root, dir;
    std::string file;
};

Ints With(Ints values, const Ints& more) {
    for (const auto& [k, v] : more) values[k] = v;
    return values;
}

// ---- another process holds the lock -----------------------------------------------------

TEST_F(StoreOutageTest, LockedAtStartPlaysOnAndSavesOnceTheLockIsGone) {
    using Kind = LockHolder::Kind;
    struct Case {
        const char* what;
        Kind kind;
        Mode mode;         // the store's mode while the lock is held
        bool seesStored;   // whether the stored values are readable meanwhile
    } cases[] = {
        {"a writer's transaction", Kind::WriteTransaction, Mode::ReadWrite, true},
        {"an exclusive-mode connection", Kind::ExclusiveMode, Mode::ReadOnly, true},
        {"an exclusive-mode connection with a log of its own", Kind::ExclusiveModeAfterWriting, Mode::MemoryOnly,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseFolder(root / "data");
        LogSink::ClearHistory();
        Seed(kSeed);
        LockHolder holder(file, c.kind);
        holder.Lock();

        KeyValueStore s;
        OpenOk(s);
        EXPECT_EQ(s.mode(), c.mode);
        EXPECT_TRUE(AsideFiles().empty()) << "a locked store is not a bad one";
        EXPECT_EQ(s.GetInt("coins", -1), c.seesStored ? 250 : -1);
        {
            KeyValueStore::Batch batch(s);
            s.SetInt("SoundOn", 1);
            s.SetInt("MusicOn", 0);
            EXPECT_TRUE(batch.Commit());
        }
        EXPECT_FALSE(s.Flush(kWaitMs)) << "the lock is still held";
        EXPECT_EQ(s.pendingCount(), 2u);
        EXPECT_EQ(s.GetInt("SoundOn"), 1) << "reads see the waiting change";
        EXPECT_FALSE(s.Flush(kWaitMs));
        EXPECT_EQ(Warnings(), 1) << "one line for the whole wait";
        EXPECT_EQ(LogLines({file, "locked"}), 1);

        holder.Release();
        EXPECT_TRUE(s.Flush(kWaitMs));
        EXPECT_EQ(s.pendingCount(), 0u);
        EXPECT_EQ(s.mode(), Mode::ReadWrite);
        EXPECT_EQ(s.GetInt("coins"), 250) << "the stored values come back under the changes";
        EXPECT_EQ(LogLines({file, "can be written again"}), 1);
        if (c.kind == Kind::ExclusiveModeAfterWriting) {
            EXPECT_EQ(s.GetString("holder"), "x") << "what the other process wrote is kept too";
        }
        s.Close();
        ExpectNextLaunchReads(With(kSeed, {{"SoundOn", 1}, {"MusicOn", 0}}));
        EXPECT_TRUE(AsideFiles().empty());
    }
}

TEST_F(StoreOutageTest, LockedDuringPlayWritesWaitWithoutBlockingAndAreSavedLater) {
    LockHolder holder(file, LockHolder::Kind::WriteTransaction);
    LockHolder later(file, LockHolder::Kind::WriteTransaction);
    KeyValueStore s;
    OpenOk(s);
    ASSERT_TRUE(s.SetInt("coins", 1));
    ASSERT_TRUE(s.Flush(kWaitMs));
    holder.Lock();

    // The writer's commit of each fails at once (busy timeout 0) instead of waiting for the lock.
    for (int i = 2; i <= 6; ++i) EXPECT_TRUE(s.SetInt("coins", i));
    EXPECT_TRUE(s.SetString("name", "Mia"));
    for (int frame = 0; frame < 200; ++frame) s.Poll();
    EXPECT_FALSE(s.Save(kWaitMs));
    EXPECT_EQ(s.GetInt("coins"), 6);
    EXPECT_EQ(s.pendingCount(), 2u) << "one change per key";
    EXPECT_EQ(Warnings(), 1) << "not a line a write or a frame";

    holder.Release();
    EXPECT_TRUE(s.Flush(kWaitMs));
    EXPECT_EQ(LogLines({file, "can be written again"}), 1);

    // Changes still waiting when the process closes the store are lost, and said to be.
    later.Lock();
    EXPECT_TRUE(s.SetInt("late", 1));
    s.Close();
    EXPECT_EQ(LogLines({"error: ", file, "lost"}), 1);
    later.Release();
    ExpectNextLaunchReads({{"coins", 6}, {"late", -1}});
}

// ---- a full disk ------------------------------------------------------------------------

// Writes a file until the disk refuses more; true when it was a full disk that refused.
bool FillDisk(const fs::path& filler) {
    int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

TEST_F(StoreOutageTest, AFullDiskKeepsChangesInMemoryUntilThereIsRoom) {
    enum class When { StartAfterCleanExit, StartAfterKill, DuringPlay };
    struct Case {
        const char* what;
        When when;
        Mode mode;         // the store's mode on the full disk
        const char* why;   // what the warning names
    } cases[] = {
        {"full at start, after a clean exit", When::StartAfterCleanExit, Mode::ReadOnly, "disk I/O error"},
        {"full at start, after a kill", When::StartAfterKill, Mode::ReadWrite, "full"},
        {"full during play", When::DuringPlay, Mode::ReadWrite, "full"},
    };
    const std::string big(64 * 1024, 'b');  // more than any slack left in the log
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseFolder(root / "disk");
        int rc = RunIsolated([&] {
            ASSERT_EQ(mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=512k"), 0) << std::strerror(errno);
            KeyValueStore s;
            if (c.when == When::DuringPlay) {
                OpenOk(s);
                for (const auto& [k, v] : kSeed) ASSERT_TRUE(s.SetInt(k, v));
                ASSERT_TRUE(s.Flush(kWaitMs));
            } else {
                c.when == When::StartAfterKill ? SeedKilled(kSeed) : Seed(kSeed);
            }
            ASSERT_TRUE(FillDisk(dir / "filler"));
            if (c.when != When::DuringPlay) OpenOk(s);
            EXPECT_EQ(s.mode(), c.mode);
            EXPECT_EQ(s.GetInt("coins"), 250);
            {
                KeyValueStore::Batch batch(s);
                s.SetInt("SoundOn", 1);
                s.SetString("drawing", big);
                EXPECT_TRUE(batch.Commit());
            }
            EXPECT_FALSE(s.Flush(kWaitMs));
            EXPECT_EQ(s.pendingCount(), 2u);
            EXPECT_EQ(s.GetString("drawing"), big);
            EXPECT_FALSE(s.Save(kWaitMs));
            EXPECT_EQ(Warnings(), 1);
            EXPECT_EQ(LogLines({file, c.why}), 1);
            EXPECT_TRUE(AsideFiles().empty()) << "a full disk does not make a store bad";

            fs::remove(dir / "filler");
            EXPECT_TRUE(s.Flush(kWaitMs));
            EXPECT_EQ(s.mode(), Mode::ReadWrite);
            s.Close();
            ExpectNextLaunchReads(With(kSeed, {{"SoundOn", 1}}));
            KeyValueStore next;
            OpenOk(next);
            EXPECT_EQ(next.GetString("drawing"), big);
        });
        if (rc == kIsolationRefused) GTEST_SKIP() << "this kernel lets no process here make a mount namespace";
        EXPECT_EQ(rc, 0) << "the child's failures are printed above";
    }
}

// ---- a data folder that cannot be written -----------------------------------------------

TEST_F(StoreOutageTest, AReadOnlyDataFolderIsReadAndSaysProgressWillNotBeSaved) {
    struct Case {
        const char* what;
        bool killed;  // the last launch was killed: its log and index lie beside the file
        bool mount;   // a read-only mount, which this test can make writable again; else no permission
    } cases[] = {
        {"read-only mount, after a clean exit", false, true},
        {"read-only mount, after a kill", true, true},
        {"no write permission, after a clean exit", false, false},
        {"no write permission, after a kill", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseFolder(root / "data");
        c.killed ? SeedKilled(kSeed) : Seed(kSeed);
        std::map<std::string, std::string> before;
        for (auto& e : fs::directory_iterator(dir)) before[e.path().filename()] = ReadFile(e.path());

        // Plays a launch in the read-only folder; regain() makes it writable again, when it can.
        auto play = [&](const std::function<void()>& regain) {
            KeyValueStore s;
            OpenOk(s);
            EXPECT_EQ(s.mode(), Mode::ReadOnly);
            for (const auto& [k, v] : kSeed) EXPECT_EQ(s.GetInt(k, -1), v) << k;
            EXPECT_EQ(LogLines({"warning: ", file, "progress will not be saved"}), 1);
            EXPECT_TRUE(s.SetInt("coins", 300));
            EXPECT_EQ(s.GetInt("coins"), 300);
            EXPECT_FALSE(s.Flush(kWaitMs));
            EXPECT_EQ(Warnings(), 1);
            if (regain) {
                regain();
                EXPECT_TRUE(s.Flush(kWaitMs)) << "write access is tried again";
                EXPECT_EQ(s.mode(), Mode::ReadWrite);
            }
            s.Close();
            if (!regain) {
                EXPECT_EQ(LogLines({"error: ", file, "lost"}), 1);
            }
        };
        int rc = 0;
        if (c.mount) {
            rc = RunIsolated([&] {
                ASSERT_EQ(mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr), 0) << std::strerror(errno);
                ASSERT_EQ(mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0)
                    << std::strerror(errno);
                play([&] { ASSERT_EQ(umount2(dir.c_str(), MNT_DETACH), 0) << std::strerror(errno); });
            });
            if (rc == kIsolationRefused) GTEST_SKIP() << "this kernel lets no process here make a mount namespace";
        } else {
            // Root may write anywhere, so as root the launch runs as the unprivileged user "nobody".
            for (auto& e : fs::directory_iterator(dir)) fs::permissions(e.path(), fs::perms(0444));
            fs::permissions(dir, fs::perms(0555));
            fs::permissions(root, fs::perms(0755));
            rc = RunInChild([&] {
                if (getuid() == 0) {
                    ASSERT_TRUE(setresgid(65534, 65534, 65534) == 0 && setresuid(65534, 65534, 65534) == 0);
                }
                play({});
            });
            fs::permissions(dir, fs::perms(0755));
            for (auto& e : fs::directory_iterator(dir)) fs::permissions(e.path(), fs::perms(0644));
            for (const auto& [name, bytes] : before) EXPECT_EQ(ReadFile(dir / name), bytes) << name << " was changed";
        }
        EXPECT_EQ(rc, 0) << "the child's failures are printed above";
        EXPECT_TRUE(AsideFiles().empty());
        ExpectNextLaunchReads(c.mount ? With(kSeed, {{"coins", 300}}) : kSeed);
    }
}

}  // namespace
