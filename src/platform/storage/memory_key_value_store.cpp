/*
 * Looks values up in a map of variants, giving the default when the key is absent or holds the
 * other kind.
 */
#include "platform/storage/memory_key_value_store.h"

namespace bivo {

std::int32_t MemoryKeyValueStore::GetInt(const std::string& key, std::int32_t defaultValue) {
    const auto it = values_.find(key);
    // The kind is tested first because std::get throws on a mismatch, for example an integer read
    // of a text.
    if (it == values_.end() || !std::holds_alternative<std::int32_t>(it->second)) {
        return defaultValue;
    }
    return std::get<std::int32_t>(it->second);
}

std::string MemoryKeyValueStore::GetString(const std::string& key,
                                           const std::string& defaultValue) {
    const auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) {
        return defaultValue;
    }
    return std::get<std::string>(it->second);
}

}  // namespace bivo
