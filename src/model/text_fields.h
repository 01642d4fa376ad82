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

// A decimal 32-bit integer, optionally surrounded by white space; anything else fails with
// "Invalid integer: [" + text + "]".
std::int32_t ParseInt32(std::string_view text);

// The number of entries of a ','-separated list text; 0 for an empty text.
std::size_t CountListEntries(std::string_view text);

// Calls fn(value) for every entry of a ','-separated list text, in order, parsed as ParseInt32
// does (the same failure); an empty text has no entries. Builds no list.
template <typename Fn>
void ForEachListEntry(std::string_view text, Fn&& fn) {
    if (text.empty()) {
        return;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(',', start);
        fn(ParseInt32(text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start)));
        if (end == std::string_view::npos) {
            return;
        }
        start = end + 1;
    }
}

// Parses every entry of a ','-separated list text; an empty text gives an empty list.
std::vector<std::int32_t> ParseIntList(std::string_view text);

}  // namespace bivo
