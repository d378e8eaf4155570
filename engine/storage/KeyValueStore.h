// The persistent key-value store: typed values by key in one SQLite file.
//
// The file is in WAL mode with synchronous=FULL, and every write is one
// committed transaction, so a value set is on disk when the call returns and
// survives the process being killed right after. A file that cannot be opened
// or is not a sound store of ours is moved aside (<name>.corrupt-YYYYMMDD-HHMMSS,
// with its -wal and -shm), reported with LogError, and a fresh store starts in
// its place: a bad file is never reused.
//
// Keys and texts are outside input: they only ever reach SQLite as bound
// parameters of prepared statements. Main thread only.
#pragma once
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
public:
    enum class Type { None = 0, Int = 1, Float = 2, String = 3 };

    KeyValueStore() = default;
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens or creates the store at path (the folder must exist). Moves a bad
    // file aside as described above. False, with the reason in error, only when
    // no store could be opened at all; the store is then closed.
    bool Open(const std::string& path, std::string& error);
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    const std::string& path() const { return m_path; }
    // Where the last Open moved a bad file to; empty when it did not.
    const std::string& movedAsidePath() const { return m_movedAside; }

    // Reads. A missing key, a key stored with another type, or a closed store
    // gives the default: GetInt on a text value returns defaultValue.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    bool HasKey(const std::string& key) const;
    Type TypeOf(const std::string& key) const;

    // Writes, each committed before it returns; a value replaces any earlier
    // one of any type. False (and an error line) when the write failed.
    bool SetInt(const std::string& key, int value);
    bool SetFloat(const std::string& key, float value);
    bool SetString(const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& key);
    bool DeleteAll();
    // Folds the write-ahead log into the main file. Writes are durable without it.
    bool Save();

private:
    bool TryOpen(std::string& why);
    bool CheckOrCreateSchema(std::string& why);
    bool Prepare(std::string& why);
    void CloseDb();
    bool MoveAside(std::string& aside, std::string& why);
    // Runs a prepared write with key bound to ?1; bind adds the rest.
    template <class BindFn>
    bool Write(sqlite3_stmt* st, const std::string& key, const char* what, BindFn bind);
    bool ReadRow(const std::string& key, Type& type) const;  // leaves m_get on the row
    void ResetGet() const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_get = nullptr;
    sqlite3_stmt* m_put = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    std::string m_path;
    std::string m_movedAside;
};

}  // namespace engine
