#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace bivo {

// One entry of a translation file: "key;;;text". The text is kept as stored (escapes undecoded).
class BivoTranslationLine {
public:
    static constexpr std::string_view SEPARATOR = ";;;";
    // A line shorter than this many characters is skipped (empty lines among them).
    static constexpr std::size_t MIN_LINE_CHARS = 4;

    BivoTranslationLine(std::string elemNameParam, std::string translatedTextParam)
        : elemName(std::move(elemNameParam)), translatedText(std::move(translatedTextParam)) {}

    // Nothing for a missing or short line; otherwise the line must split on ";;;" into exactly
    // two fields (spaces and a trailing CR belong to them), else
    // GameError("Translation - Invalid number of fields! " + line).
    static std::optional<BivoTranslationLine> ParseLine(const std::optional<std::string>& fullText);

    const std::string elemName;
    const std::string translatedText;
};

// The number of characters (UTF-8 code points) of a text; stray bytes count one each.
std::size_t CountCharacters(std::string_view text);

}  // namespace bivo
