/*
 * Each read or write asks IsOpen() first and then goes either to the one process-wide store or to
 * a plain map in memory. The two never mix: Open and Close both empty the map, so nothing set
 * without a store reaches the file. Saved-ness exists only with a store: Save, Flush and IsSaved
 * give false without one. A Batch remembers the store it began on and ends its batch there.
 */
#include "engine/storage/Prefs.h"

#include <filesystem>
#include <map>

#include "engine/core/Log.h"

namespace engine {
namespace {
// The type says which of the other fields holds the value; the setters leave the rest at zero or
// empty.
struct MemoryValue {
    KeyValueStore::Type type = KeyValueStore::Type::None;
    int i = 0;
    float f = 0;
    std::string s;
};

struct PrefsState {
    KeyValueStore store;
    std::map<std::string, MemoryValue> memory;  // used while no store is open
    bool warned = false;
};
PrefsState& State() {
    // Built on first use, so a call made during another file's static initialisation still finds
    // it ready.
    static PrefsState s;
    return s;
}

// The in-memory entry for a write while no store is open.
MemoryValue& MemoryEntry(const std::string& key) {
    PrefsState& s = State();
    // One warning for each spell without a store: Open and Close reset the flag.
    if (!s.warned) {
        s.warned = true;
        LogWarning("Prefs: no store is open; values are kept in memory and lost at exit");
    }
    // Adds an empty entry for a new key. Callers assign the whole value at once, so a key that
    // changes type keeps nothing of its old one.
    return s.memory[key];
}

// No conversion between types: after SetInt("a", 1), GetFloat("a", 2) finds no Float entry and
// returns 2. The pointer holds only until the entry is erased or the map cleared.
const MemoryValue* MemoryFind(const std::string& key, KeyValueStore::Type type) {
    auto& m = State().memory;
    auto it = m.find(key);
    return it != m.end() && it->second.type == type ? &it->second : nullptr;
}
}  // namespace

bool Prefs::Open(const std::string& dataDir) {
    PrefsState& s = State();
    // The old store goes first, so a failure below leaves Prefs closed and on the map, not on the
    // earlier file.
    s.store.Close();
    s.memory.clear();
    s.warned = false;
    if (dataDir.empty()) {
        LogError("Prefs: no data folder given; values are kept in memory");
        return false;
    }
    // With an error_code the call reports failure instead of throwing, and a folder that already
    // exists is no error. The store itself needs the folder to be there.
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        LogError("Prefs: cannot create the data folder " + dataDir + ": " + ec.message());
        return false;
    }
    std::string error;
    return s.store.Open((std::filesystem::path(dataDir) / kFileName).string(), error);
}

void Prefs::Close() {
    PrefsState& s = State();
    s.store.Close();
    s.memory.clear();
    s.warned = false;
}

bool Prefs::IsOpen() { return State().store.IsOpen(); }
KeyValueStore* Prefs::Store() { return IsOpen() ? &State().store : nullptr; }

int Prefs::GetInt(const std::string& key, int defaultValue) {
    if (IsOpen()) return State().store.GetInt(key, defaultValue);
    const MemoryValue* v = MemoryFind(key, KeyValueStore::Type::Int);
    return v ? v->i : defaultValue;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
    if (IsOpen()) return State().store.GetFloat(key, defaultValue);
    const MemoryValue* v = MemoryFind(key, KeyValueStore::Type::Float);
    return v ? v->f : defaultValue;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    if (IsOpen()) return State().store.GetString(key, defaultValue);
    const MemoryValue* v = MemoryFind(key, KeyValueStore::Type::String);
    return v ? v->s : defaultValue;
}

KeyValueStore::Type Prefs::TypeOf(const std::string& key) {
    if (IsOpen()) return State().store.TypeOf(key);
    auto& m = State().memory;
    auto it = m.find(key);
    return it != m.end() ? it->second.type : KeyValueStore::Type::None;
}

// Holds without a store too, since the setters only ever write entries of a real type.
bool Prefs::HasKey(const std::string& key) { return TypeOf(key) != KeyValueStore::Type::None; }

void Prefs::SetInt(const std::string& key, int value) {
    if (IsOpen()) {
        State().store.SetInt(key, value);
        return;
    }
    MemoryEntry(key) = {KeyValueStore::Type::Int, value, 0, {}};
}

void Prefs::SetFloat(const std::string& key, float value) {
    if (IsOpen()) {
        State().store.SetFloat(key, value);
        return;
    }
    MemoryEntry(key) = {KeyValueStore::Type::Float, 0, value, {}};
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    if (IsOpen()) {
        State().store.SetString(key, value);
        return;
    }
    MemoryEntry(key) = {KeyValueStore::Type::String, 0, 0, value};
}

void Prefs::DeleteKey(const std::string& key) {
    if (IsOpen())
        State().store.DeleteKey(key);
    else
        State().memory.erase(key);
}

void Prefs::DeleteAll() {
    if (IsOpen())
        State().store.DeleteAll();
    else
        State().memory.clear();
}

bool Prefs::Save() { return IsOpen() && State().store.Save(); }
bool Prefs::Flush(int waitMs) { return IsOpen() && State().store.Flush(waitMs); }
// Needs no open store, because tickets keep counting across Close and Open.
KeyValueStore::Ticket Prefs::Written() { return State().store.written(); }
bool Prefs::IsSaved(KeyValueStore::Ticket ticket) { return IsOpen() && State().store.IsSaved(ticket); }

void Prefs::Poll() {
    if (IsOpen()) State().store.Poll();
}

// With no store open the pointer stays null, and writes go to the map one by one.
Prefs::Batch::Batch() : m_store(Store()) {
    if (m_store) m_store->BeginBatch();
}

Prefs::Batch::~Batch() {
    // If the store was closed while the batch lived, Close has already ended it, so there is
    // nothing left to end.
    if (m_store && m_store == Store()) m_store->EndBatch();
}

}  // namespace engine
