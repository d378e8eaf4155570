// The game's preferences: a static face over one process-wide KeyValueStore.
//
// The runtime opens it once at start-up with the data folder (Prefs::Open)
// and closes it at exit. Until a store is open, reads give the defaults and
// writes are kept in memory for this process only (one warning is logged), so
// game code runs unchanged in unit tests. Reading a key stored with another
// type gives the default, as KeyValueStore does.
#pragma once
#include <string>

#include "engine/storage/KeyValueStore.h"

namespace engine {

class Prefs {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    // Opens <dataDir>/prefs.sqlite, creating the folder. Values kept in memory
    // so far are dropped: the file is the truth from here on. False (and an
    // error line) when no store could be opened; values are then kept in memory.
    static bool Open(const std::string& dataDir);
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
    static void Save();
};

}  // namespace engine
