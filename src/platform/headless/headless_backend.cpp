/*
 * Stands in for a real window and system so the game can run under test with a steady clock and
 * scripted input. BeginFrame advances the time and then runs the scripted callbacks, and Present
 * counts frames. Text sizes are computed from character counts, so layouts need no font.
 */
#include "platform/headless/headless_backend.h"

#include <algorithm>

#include "platform/device/input.h"
#include "platform/render/rich_text.h"

namespace bivo {

HeadlessBackend::HeadlessBackend(int width, int height, double frameSeconds)
    : clock_(0.0, frameSeconds), frameSeconds_(frameSeconds) {
    SetScreenSize(width, height);
}

// Resets the safe area to the whole screen, so a custom one must be set after the size.
void HeadlessBackend::SetScreenSize(int width, int height) {
    screen_.width = width;
    screen_.height = height;
    screen_.safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
}

void HeadlessBackend::BeginFrame(Input& input) {
    // Frame n (from 0) starts at exactly n frame durations: no drift from adding up steps.
    if (firstFrame_) {
        firstFrame_ = false;
        // The first frame takes its time from the clock without adding a step; later frames go on
        // from frameTime_.
        frameTime_ = clock_.GetRealTimeSinceStartup();
    } else {
        frameTime_ += frameSeconds_;
    }
    clock_.Set(frameTime_);
    clock_.SetDeltaTime(frameSeconds_);
    // Callbacks may script more input: that belongs to the frame after.
    std::vector<std::function<void(Input&)>> feeds;
    // Swapping first also keeps the loop valid: a callback that calls Script would otherwise grow
    // the vector being walked.
    feeds.swap(script_);
    for (auto& feed : feeds) {
        feed(input);
    }
}

void HeadlessBackend::Present(const DrawList& drawList) {
    ++presents_;
    if (keepDrawList_) {
        lastDrawList_ = drawList;
    }
}

Vec2 HeadlessBackend::MeasureTextBlock(std::string_view text, float fontPixels, bool bold,
                                       float wrapWidthPixels) {
    // Without a positive wrap width, only the line breaks in the text count.
    if (wrapWidthPixels <= 0.0f) {
        return MeasureText(text, fontPixels, bold);
    }
    // Greedy lines of whole words; a space stays with the word before it and does not count
    // at the end of a line.
    float widest = 0.0f;
    int lines = 0;
    std::size_t start = 0;
    // The test includes text.size() so that a trailing line break adds an empty line, and empty
    // text still counts as one line.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view paragraph = text.substr(start, end - start);
        std::string line;
        std::size_t at = 0;
        ++lines;
        while (at < paragraph.size()) {
            std::size_t next = paragraph.find(' ', at);
            next = next == std::string_view::npos ? paragraph.size() : next + 1;
            const std::string_view word = paragraph.substr(at, next - at);
            std::string candidate = line + std::string(word);
            std::string trimmed = candidate;
            while (!trimmed.empty() && trimmed.back() == ' ') {
                trimmed.pop_back();
            }
            // At 20 pixels a plain character is 11 wide. Wrapping "aa bb cc" at 60 keeps "aa bb"
            // (55), moves "cc" down since 88 is too wide, and returns 55 by 40. A word too wide by
            // itself stays whole, because an empty line accepts anything, so the result can exceed
            // the wrap width.
            if (!line.empty() && MeasureText(trimmed, fontPixels, bold).x > wrapWidthPixels) {
                std::string done = line;
                while (!done.empty() && done.back() == ' ') {
                    done.pop_back();
                }
                widest = std::max(widest, MeasureText(done, fontPixels, bold).x);
                ++lines;
                line = std::string(word);
            } else {
                line = candidate;
            }
            at = next;
        }
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        widest = std::max(widest, MeasureText(line, fontPixels, bold).x);
        if (end >= text.size()) {
            break;
        }
        start = end + 1;
    }
    return Vec2{widest, fontPixels * static_cast<float>(lines)};
}

Vec2 HeadlessBackend::MeasureText(std::string_view text, float fontPixels, bool bold) {
    float widest = 0.0f;
    float lines = 1.0f;
    float width = 0.0f;
    for (const TextRun& run : ParseRichText(text, bold)) {
        const float perChar = fontPixels * (run.bold ? 0.6f : 0.55f);
        for (const char c : run.text) {
            if (c == '\n') {
                widest = std::max(widest, width);
                width = 0.0f;
                lines += 1.0f;
            } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
                width += perChar;
            }
        }
    }
    // The last line has no line break after it, so its width is compared here.
    widest = std::max(widest, width);
    return {widest, lines * fontPixels};
}

}  // namespace bivo
