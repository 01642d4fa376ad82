#include "platform/headless/headless_backend.h"

#include <algorithm>

#include "platform/device/input.h"
#include "platform/render/rich_text.h"

namespace bivo {

HeadlessBackend::HeadlessBackend(int width, int height, double frameSeconds)
    : clock_(0.0, frameSeconds), frameSeconds_(frameSeconds) {
    SetScreenSize(width, height);
}

void HeadlessBackend::SetScreenSize(int width, int height) {
    screen_.width = width;
    screen_.height = height;
    screen_.safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
}

void HeadlessBackend::BeginFrame(Input& input) {
    // Frame n (from 0) starts at exactly n frame durations: no drift from adding up steps.
    if (firstFrame_) {
        firstFrame_ = false;
        frameTime_ = clock_.GetRealTimeSinceStartup();
    } else {
        frameTime_ += frameSeconds_;
    }
    clock_.Set(frameTime_);
    clock_.SetDeltaTime(frameSeconds_);
    // Callbacks may script more input: that belongs to the frame after.
    std::vector<std::function<void(Input&)>> feeds;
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
    widest = std::max(widest, width);
    return {widest, lines * fontPixels};
}

}  // namespace bivo
