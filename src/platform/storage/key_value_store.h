#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace bivo {

// Reports a storage problem that the game survives (a damaged database moved aside, a write that
// failed): an error code and a short text. The game routes it to its error reports.
using StorageProblemReporter =
    std::function<void(const std::string& code, const std::string& text)>;

// The persistent key-value store: 32-bit integers and texts under text keys, one value per key.
// A read of an absent key (or of a key holding the other kind of value) gives the default.
// Failures never reach the caller: they are reported and the operation acts as if the key
// were absent (reads) or is dropped (writes).
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual bool HasKey(const std::string& key) = 0;
    virtual std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) = 0;
    virtual void SetInt(const std::string& key, std::int32_t value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Makes sure every change is on the disk (each change is already committed when made).
    virtual void Save() = 0;
    // True when the store holds values of a version of the game that did not yet mark the stores
    // it creates, and every read so far worked; false for a store this game created (marked in
    // the transaction that created it, even when a start was killed right after), one recovered
    // from damage, one that lives in memory, or one whose reads failed (a value that is absent
    // may then just be unreadable).
    virtual bool HoldsSettingsOfAnEarlierVersion() const { return false; }
};

}  // namespace bivo
