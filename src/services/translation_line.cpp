/*
 * Splits a stored line into key and text and decides by character count, not byte count, whether
 * the line is worth parsing.
 */
#include "services/translation_line.h"

#include <vector>

#include "platform/core/game_error.h"

namespace bivo {

std::size_t CountCharacters(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so "é" (C3 A9)
        // counts as one.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

std::optional<BivoTranslationLine> BivoTranslationLine::ParseLine(
    const std::optional<std::string>& fullText) {
    if (!fullText || CountCharacters(*fullText) < MIN_LINE_CHARS) {
        return std::nullopt;
    }
    const std::string& line = *fullText;
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = line.find(SEPARATOR, start);
        if (at == std::string::npos) {
            fields.push_back(line.substr(start));
            break;
        }
        fields.push_back(line.substr(start, at - start));
        start = at + SEPARATOR.size();
    }
    // "a;;;" passes with an empty text; "abcd" gives one field and "a;;;b;;;c" three, so both
    // throw.
    if (fields.size() != 2) {
        throw GameError("Translation - Invalid number of fields! " + line);
    }
    return BivoTranslationLine(std::move(fields[0]), std::move(fields[1]));
}

}  // namespace bivo
