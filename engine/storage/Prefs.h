// The game's preferences: a static face over one process-wide KeyValueStore.
//
// The runtime opens it once at start-up with the data folder (Prefs::Open),
// calls Poll once a frame and closes it at exit. Until a store is open, reads
// give the defaults and writes are kept in memory for this process only (one
// warning is logged), so game code runs unchanged in unit tests. Reading a key
// stored with another type gives the default, as KeyValueStore does.
//
// Reads never touch the disk and writes never wait for it: the store's writer
// thread commits them moments later, and keeps and retries one that cannot
// reach the file now (KeyValueStore.h). Values that belong together are
// written inside one Prefs::Batch, so that a kill leaves all of them or none:
//     { engine::Prefs::Batch batch; Prefs::SetInt("SoundOn", s); Prefs::SetInt("MusicOn", m); }
// Code that must know a write is on disk before it acts (a file removed only
// once no stored value names it) keeps Written() and acts once IsSaved() says so.
#pragma once
#include <string>

#include "engine/storage/KeyValueStore.h"

namespace engine {

class Prefs {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    // Opens <dataDir>/prefs.sqlite, creating the folder. Values kept in memory
    // so far are dropped: the file is the truth from here on. A store that is
    // locked, on a full disk or in a folder that cannot be written still opens,
    // degraded (KeyValueStore::Mode). False (and an error line) when no store
    // could be opened at all; values are then kept in memory.
    static bool Open(const std::string& dataDir);
    // Waits for the store's writer at most KeyValueStore::kCloseDrainMs and logs
    // what did not reach the disk (KeyValueStore::Close).
    static void Close();
    static bool IsOpen();
    // The open store, or nullptr.
    static KeyValueStore* Store();

    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static KeyValueStore::Type TypeOf(const std::string& key);

    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Asks the writer to commit what waits now and to fold the log into the
    // file after; never waits. True when everything written so far is on disk
    // already (a write made just before is usually still on its way).
    static bool Save();
    // Waits up to waitMs for everything written so far to be on disk; true
    // when it is. For tests, headless runs and other moments a wait is allowed:
    // a frame of a windowed run never calls it.
    static bool Flush(int waitMs);
    // The ticket of the latest write, and whether a ticket's writes are on disk
    // (KeyValueStore::Ticket). Without a store nothing is ever on disk.
    static KeyValueStore::Ticket Written();
    static bool IsSaved(KeyValueStore::Ticket ticket);
    // Once a frame, from the runtime: takes in what the store's writer has to tell.
    static void Poll();

    // Writes made while one is alive go to the file together, in one
    // transaction, once the outermost one ends. Lives within one call on the
    // main thread.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        KeyValueStore* m_store;
    };
};

}  // namespace engine
