// A translation line either parses into a key and a text, or fails with the reader's own error;
// decoding the text's escapes either gives UTF-8 or fails the same way.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/game_error.h"
#include "services/text_unescape.h"
#include "services/translation_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    try {
        if (auto entry = bivo::BivoTranslationLine::ParseLine(line)) {
            bivo::UnescapeTranslationText(entry->translatedText);
        }
    } catch (const bivo::GameError&) {
    }
    try {
        bivo::UnescapeTranslationText(line);
    } catch (const bivo::GameError&) {
    }
    return 0;
}
