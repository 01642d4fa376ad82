/*
 * Turns tagged text into runs in one left-to-right pass, and strips tags by joining the runs of
 * that same pass, so both functions agree on what counts as a tag.
 */
#include "platform/render/rich_text.h"

namespace bivo {

namespace {

// compare shortens its range at the end of the text, so a cut-off "<b" is no match.
bool StartsWith(std::string_view text, std::size_t at, std::string_view tag) {
    return text.compare(at, tag.size(), tag) == 0;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, bool baseBold) {
    std::vector<TextRun> runs;
    int depth = 0;
    std::string current;
    auto flush = [&]() {
        if (!current.empty()) {
            const bool bold = baseBold || depth > 0;
            // Equal neighbours are merged: "x<b></b>y" gives one plain run "xy".
            if (!runs.empty() && runs.back().bold == bold) {
                runs.back().text += current;
            } else {
                runs.push_back({current, bold});
            }
            current.clear();
        }
    };
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<' && StartsWith(text, i, "<b>")) {
            // Flush before depth changes, since flush reads depth to style the text gathered so
            // far.
            flush();
            ++depth;
            i += 3;
        } else if (text[i] == '<' && StartsWith(text, i, "</b>")) {
            flush();
            if (depth > 0) {
                --depth;
            }
            i += 4;
        } else {
            current += text[i];
            ++i;
        }
    }
    flush();
    return runs;
}

std::string StripRichTextTags(std::string_view text) {
    std::string out;
    for (const TextRun& run : ParseRichText(text)) {
        out += run.text;
    }
    return out;
}

}  // namespace bivo
