/*
 * Cuts separated text into pieces and converts them to 32-bit integers. The split functions return
 * views into the caller's text, so that text must outlive them. ParseIntList sizes its result with
 * CountListEntries and passes each piece to ParseInt32, which throws GameError on the first bad
 * one.
 */
#include "model/text_fields.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/core/game_error.h"

namespace bivo {

std::vector<std::string_view> SplitFields(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        // The rest of the text is the last field, so "a;" ends with an empty one: start then
        // equals the text's size, which substr accepts.
        if (end == std::string_view::npos) {
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::vector<std::string_view> SplitListEntries(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    return SplitFields(text, ',');
}

std::string_view TrimWhiteSpace(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    // std::isspace is undefined for negative values, which a plain char above 127 can have, hence
    // the cast.
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) {
        ++begin;
    }
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    return text.substr(begin, end - begin);
}

std::int32_t ParseInt32(std::string_view text) {
    std::string_view digits = TrimWhiteSpace(text);
    const bool plus = !digits.empty() && digits.front() == '+';
    if (plus) {
        digits.remove_prefix(1);  // a leading plus sign is an ordinary decimal integer
    }
    std::int32_t value = 0;
    const char* last = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), last, value, 10);
    // from_chars takes a minus sign but no plus, so the plus was removed above, and "+-5" has to
    // be refused here or it would read as -5. ec catches overflow such as 2147483648, and ptr
    // catches leftovers such as "12a".
    if (digits.empty() || ec != std::errc() || ptr != last || (plus && digits.front() == '-')) {
        throw GameError("Invalid integer: [" + std::string(text) + "]");
    }
    return value;
}

std::vector<std::int32_t> ParseIntList(std::string_view text) {
    std::vector<std::int32_t> values;
    if (text.empty()) {
        return values;
    }
    values.reserve(CountListEntries(text));
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(',', start);
        // An empty entry, as in "1,,2", reaches ParseInt32 as an empty text and throws.
        values.push_back(ParseInt32(text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start)));
        if (end == std::string_view::npos) {
            return values;
        }
        start = end + 1;
    }
}

std::size_t CountListEntries(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) + 1;
}

}  // namespace bivo
