#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bivo {

// Splits a text on one separator, keeping empty fields: "a;;b" gives three fields and "" one.
std::vector<std::string_view> SplitFields(std::string_view text, char separator);

// Splits a list text on ','; an empty text is a list of no entries.
std::vector<std::string_view> SplitListEntries(std::string_view text);

// The text without the white space (std::isspace) at its two ends.
std::string_view TrimWhiteSpace(std::string_view text);

// A decimal 32-bit integer, optionally surrounded by white space; anything else fails with
// "Invalid integer: [" + text + "]".
std::int32_t ParseInt32(std::string_view text);

// The number of entries of a ','-separated list text; 0 for an empty text.
std::size_t CountListEntries(std::string_view text);

// Calls fn(value) for every entry of a ','-separated list text, in order, parsed as ParseInt32
// does (the same values, the same failure); an empty text has no entries. Builds no list: an
// entry of plain digits is read on the spot, anything else goes through ParseInt32.
template <typename Fn>
void ForEachListEntry(std::string_view text, Fn&& fn) {
    if (text.empty()) {
        return;
    }
    const char* const end = text.data() + text.size();
    const char* entry = text.data();
    while (true) {
        const char* p = entry;
        std::int32_t value = 0;
        int digits = 0;
        while (p < end && *p >= '0' && *p <= '9' && digits < 9) {  // 9 digits never overflow
            value = value * 10 + (*p - '0');
            ++p;
            ++digits;
        }
        if (digits == 0 || (p < end && *p != ',')) {
            p = entry;
            while (p < end && *p != ',') {
                ++p;
            }
            value = ParseInt32(std::string_view(entry, static_cast<std::size_t>(p - entry)));
        }
        fn(value);
        if (p == end) {
            return;
        }
        entry = p + 1;
    }
}

// Parses every entry of a ','-separated list text; an empty text gives an empty list.
std::vector<std::int32_t> ParseIntList(std::string_view text);

}  // namespace bivo
