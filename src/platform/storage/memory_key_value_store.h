#pragma once

#include <map>
#include <string>
#include <variant>

#include "platform/storage/key_value_store.h"

namespace bivo {

// A key-value store that lives only in memory: for tests, and as the last resort when no
// database can be opened at all.
class MemoryKeyValueStore : public KeyValueStore {
public:
    bool HasKey(const std::string& key) override { return values_.count(key) > 0; }
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) override;
    void SetInt(const std::string& key, std::int32_t value) override { values_[key] = value; }
    std::string GetString(const std::string& key, const std::string& defaultValue) override;
    void SetString(const std::string& key, const std::string& value) override {
        values_[key] = value;
    }
    void DeleteKey(const std::string& key) override { values_.erase(key); }
    void DeleteAll() override { values_.clear(); }
    void Save() override {}
    bool HoldsSettingsOfAnEarlierVersion() const override { return earlierVersion_; }
    // Tests: the values stand for a store kept from an earlier run.
    void SetHoldsSettingsOfAnEarlierVersion(bool kept) { earlierVersion_ = kept; }

private:
    std::map<std::string, std::variant<std::int32_t, std::string>> values_;
    bool earlierVersion_ = false;
};

}  // namespace bivo
