#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bivo {

// One run of text in a single style.
struct TextRun {
    std::string text;
    bool bold = false;
};

// Splits a text with <b>...</b> tags into runs (tags nest; an unmatched "</b>" is ignored, an
// unclosed "<b>" runs to the end). Other '<' characters are kept as text. Line breaks stay inside
// the runs.
std::vector<TextRun> ParseRichText(std::string_view text, bool baseBold = false);

// The text without its tags.
std::string StripRichTextTags(std::string_view text);

}  // namespace bivo
