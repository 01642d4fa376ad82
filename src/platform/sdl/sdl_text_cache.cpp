/*
 * Lays out rich text, draws it with SDL_ttf into one white texture per text, size, face, wrap
 * width and alignment, and keeps the textures for reuse; colour is left to whoever draws them.
 * Layout splits the markup into words and measures them with fonts that Font opens on demand, and
 * both Measure and Get build on it, so a measured size agrees with the drawn one. Fonts and
 * textures are stamped with the frame of their last use. EndFrame drops old ones by that stamp, so
 * it belongs after the frame's drawing, and a font pointer must not be kept across it.
 */
#include "platform/sdl/sdl_text_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/render/rich_text.h"
#include "platform/sdl/pixel_size_steps.h"
#include "platform/sdl/texture_eviction.h"

namespace bivo {

SdlFontSettings SdlFontSettings::FromEnvironment() {
    SdlFontSettings settings;
    // A variable that is set but empty counts as unset and leaves the setting as it was.
    if (const char* regular = std::getenv("BIVO_FONT"); regular != nullptr && *regular != '\0') {
        settings.regularPath = regular;
    }
    if (const char* bold = std::getenv("BIVO_FONT_BOLD"); bold != nullptr && *bold != '\0') {
        settings.boldPath = bold;
    }
    return settings;
}

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, SdlFontSettings settings)
    : renderer_(renderer), settings_(std::move(settings)) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Error(std::string("Text drawing is off: ") + TTF_GetError());
        // With both faces marked as failed, Font returns null at once, so LineSkip gives 0 and Get
        // an entry without a texture; no other method needs a check of its own.
        failed_[0] = failed_[1] = true;
        return;
    }
    ttfStarted_ = true;
}

SdlTextCache::~SdlTextCache() {
    for (auto& [key, cached] : textures_) {
        SDL_DestroyTexture(cached.entry.texture);
    }
    // Fonts have to be closed before TTF_Quit shuts the library down.
    for (auto& [key, open] : fonts_) {
        TTF_CloseFont(open.font);
    }
    if (ttfStarted_) {
        TTF_Quit();
    }
}

int SdlTextCache::QuantizeSize(int pixels) {
    return StepPixelSize(pixels, 1024);
}

int SdlTextCache::LineSkip(int pixelSize, bool bold) {
    TTF_Font* font = Font(bold, pixelSize);
    return font == nullptr ? 0 : TTF_FontLineSkip(font);
}

// Line height grows roughly in proportion to font size, so the ratio is measured once per face, at
// size 100, and then reused. If the skip at 100 is 120, the ratio is 1.2 and a line height of 30
// gives size 25 before stepping. Returns 0 when the face has no font.
int SdlTextCache::SizeForLineHeight(float lineHeight, bool bold) {
    const int face = bold ? 1 : 0;
    if (lineSkipRatio_[face] <= 0.0f) {
        const int skip = LineSkip(100, bold);
        if (skip <= 0) {
            return 0;
        }
        lineSkipRatio_[face] = static_cast<float>(skip) / 100.0f;
    }
    return QuantizeSize(static_cast<int>(std::lround(lineHeight / lineSkipRatio_[face])));
}

// The order is the preference: the font asked for, the face's default, then the regular default,
// so bold text still appears, in the regular font, when no bold file opens.
std::vector<std::string> SdlTextCache::CandidatePaths(bool bold) const {
    std::vector<std::string> paths = {
        bold ? settings_.boldPath : settings_.regularPath,
        bold ? settings_.defaultBoldPath : settings_.defaultRegularPath,
        settings_.defaultRegularPath};
    // Each file once, in order.
    std::vector<std::string> unique;
    for (std::string& path : paths) {
        if (!path.empty() && std::find(unique.begin(), unique.end(), path) == unique.end()) {
            unique.push_back(std::move(path));
        }
    }
    return unique;
}

// The font belongs to fonts_ and must not be closed by the caller. Each call stamps it with the
// current frame, which protects it from being closed at the end of that frame.
TTF_Font* SdlTextCache::Font(bool bold, int pixelSize) {
    const int face = bold ? 1 : 0;
    if (failed_[face]) {
        return nullptr;
    }
    auto found = fonts_.find({bold, pixelSize});
    if (found != fonts_.end()) {
        found->second.lastUsedFrame = frame_;
        return found->second.font;
    }
    // Once a face has its file, other sizes open the same file without trying alternatives, so the
    // face looks alike at every size. A failure here returns null but does not mark the face as
    // failed.
    if (!resolvedPath_[face].empty()) {
        TTF_Font* font = TTF_OpenFont(resolvedPath_[face].c_str(), pixelSize);
        if (font != nullptr) {
            fonts_[{bold, pixelSize}] = {font, frame_};
        }
        return font;
    }
    // The first use of the face decides its file: the one asked for, else the default font.
    const std::vector<std::string> paths = CandidatePaths(bold);
    std::string errors;
    for (const std::string& path : paths) {
        TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
        if (font == nullptr) {
            errors += (errors.empty() ? "" : "; ") + path + " (" + TTF_GetError() + ")";
            continue;
        }
        // Reached with a later path only after the first choice failed. As the path is then fixed
        // for the face, this warning comes once.
        if (path != paths.front()) {
            Log::Warning("Font could not be read: " + errors + "; drawing with " + path);
        }
        resolvedPath_[face] = path;
        fonts_[{bold, pixelSize}] = {font, frame_};
        return font;
    }
    Log::Error("No font could be read for the " + std::string(bold ? "bold" : "regular") +
               " face: " + errors);
    // Marks the face for good, so later calls neither reopen the files nor log again.
    failed_[face] = true;
    return nullptr;
}

// Opens and closes fonts of its own, leaving fonts_ and the resolved paths alone, so asking does
// not settle which file a face uses. The list in tried is written only when no font opens.
bool SdlTextCache::HasAnyFont(std::string* tried) const {
    if (ttfStarted_) {
        for (const bool bold : {false, true}) {
            for (const std::string& path : CandidatePaths(bold)) {
                if (TTF_Font* font = TTF_OpenFont(path.c_str(), 16)) {
                    TTF_CloseFont(font);
                    return true;
                }
            }
        }
    }
    if (tried != nullptr) {
        tried->clear();
        for (const bool bold : {false, true}) {
            for (const std::string& path : CandidatePaths(bold)) {
                if (tried->find(path) == std::string::npos) {
                    *tried += (tried->empty() ? "" : ", ") + path;
                }
            }
        }
    }
    return false;
}

// Returns lines of pieces, each piece being text of one face with its x from the line's start.
// When a font is missing or measuring fails, ok becomes false and the lines must not be used.
std::vector<SdlTextCache::Line> SdlTextCache::Layout(const std::string& markup, int pixelSize,
                                                     bool bold, int wrapWidth, bool* ok) {
    *ok = true;
    std::vector<Line> lines(1);
    // Words are cut at spaces; a space stays with the word before it so a wrapped line never
    // starts with one.
    struct Word {
        std::string text;
        bool bold;
    };
    // The outer list holds one paragraph per newline, so "a", two newlines and "b" give three, the
    // middle one empty; it later becomes a blank line that keeps its height.
    std::vector<std::vector<Word>> words(1);
    for (const TextRun& run : ParseRichText(markup, bold)) {
        std::string word;
        // Going byte by byte is fine for UTF-8, where a space or newline byte is never part of a
        // longer character. "big red fox" becomes "big ", "red " and "fox".
        for (char c : run.text) {
            if (c == '\n') {
                if (!word.empty()) {
                    words.back().push_back({word, run.bold});
                }
                word.clear();
                words.emplace_back();
            } else {
                word += c;
                if (c == ' ') {
                    words.back().push_back({word, run.bold});
                    word.clear();
                }
            }
        }
        // The end of a run also ends a word, so a line may break where the face changes, even
        // without a space.
        if (!word.empty()) {
            words.back().push_back({word, run.bold});
        }
    }
    auto measure = [&](const std::string& text, bool isBold) {
        TTF_Font* font = Font(isBold, pixelSize);
        int w = 0;
        int h = 0;
        if (font == nullptr || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) {
            *ok = false;
            return 0;
        }
        return w;
    };
    lines.clear();
    for (const auto& paragraph : words) {
        lines.emplace_back();
        for (const Word& word : paragraph) {
            Line& line = lines.back();
            // Join with the last piece when the face is the same, so kerning inside a run holds.
            std::string joined = word.text;
            const bool join = !line.pieces.empty() && line.pieces.back().bold == word.bold;
            if (join) {
                joined = line.pieces.back().text + word.text;
            }
            // A joined text includes the last piece, so it is measured from where that piece
            // starts; a word in another face starts at the line's current end.
            const int startX = join ? line.pieces.back().x : line.width;
            int width = measure(joined, word.bold);
            if (!*ok) {
                return {};
            }
            // Trailing spaces do not count against the wrap width.
            std::string trimmed = joined;
            while (!trimmed.empty() && trimmed.back() == ' ') {
                trimmed.pop_back();
            }
            const int visible =
                trimmed.size() == joined.size() ? width : measure(trimmed, word.bold);
            // A word that starts at 80 and is 20 wide just fits a wrap width of 100; at 21 it
            // moves down. The test on line.width keeps a word wider than the whole box on the
            // current empty line, since words are not broken. A wrap width of 0 turns wrapping
            // off.
            if (wrapWidth > 0 && startX + visible > wrapWidth && line.width > 0) {
                // Adding a line can move the vector's storage and leave the reference line
                // dangling, so the rest uses next and then goes on to the next word.
                lines.emplace_back();
                Line& next = lines.back();
                next.pieces.push_back({word.text, word.bold, 0, measure(word.text, word.bold)});
                next.width = next.pieces.back().width;
                continue;
            }
            if (join) {
                line.pieces.back().text = joined;
                line.pieces.back().width = width;
            } else {
                line.pieces.push_back({word.text, word.bold, startX, width});
            }
            // Includes a trailing space, so that a following word in another face starts after it.
            line.width = startX + width;
        }
    }
    // The visible width of each line leaves out its trailing spaces.
    for (Line& line : lines) {
        if (line.pieces.empty()) {
            continue;
        }
        Piece& last = line.pieces.back();
        std::string trimmed = last.text;
        while (!trimmed.empty() && trimmed.back() == ' ') {
            trimmed.pop_back();
        }
        // Done only now because the last piece of a line is not known until wrapping is finished.
        // With the space left in, a right-aligned line would stop short of the edge.
        if (trimmed.size() != last.text.size()) {
            last.text = trimmed;
            last.width = trimmed.empty() ? 0 : measure(trimmed, last.bold);
            line.width = last.x + last.width;
        }
    }
    return lines;
}

SDL_Point SdlTextCache::Measure(const std::string& markup, int pixelSize, bool bold,
                                int wrapWidth) {
    bool ok = false;
    const std::vector<Line> lines = Layout(markup, pixelSize, bold, wrapWidth, &ok);
    TTF_Font* font = Font(bold, pixelSize);
    if (!ok || font == nullptr) {
        return SDL_Point{0, 0};
    }
    int width = 0;
    for (const Line& line : lines) {
        width = std::max(width, line.width);
    }
    // Every line counts with the line skip of the base face, as in Get, whatever faces its pieces
    // use: three lines at a skip of 30 are 90 high.
    return SDL_Point{width, TTF_FontLineSkip(font) * static_cast<int>(lines.size())};
}

SdlTextCache::Entry SdlTextCache::Get(const std::string& markup, int pixelSize, bool bold,
                                      int wrapWidth, SdlTextAlign align) {
    if (markup.empty() || pixelSize <= 0) {
        return {};
    }
    // The alignment is part of the key because it shifts lines inside the texture. Colour is not,
    // since the glyphs are white and take their colour when drawn.
    const Key key{markup, pixelSize, bold, wrapWidth, static_cast<int>(align)};
    auto found = textures_.find(key);
    if (found != textures_.end()) {
        found->second.lastUsedFrame = frame_;
        return found->second.entry;
    }
    Cached cached;
    cached.lastUsedFrame = frame_;
    bool ok = false;
    const std::vector<Line> lines = Layout(markup, pixelSize, bold, wrapWidth, &ok);
    TTF_Font* lineFont = Font(bold, pixelSize);
    int width = 0;
    for (const Line& line : lines) {
        width = std::max(width, line.width);
    }
    // Text made only of spaces or newlines has width 0 and gets no texture.
    if (ok && lineFont != nullptr && width > 0) {
        const int lineSkip = TTF_FontLineSkip(lineFont);
        const int height = lineSkip * static_cast<int>(lines.size());
        SDL_Surface* target =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (target != nullptr) {
            // White with no cover: blending white glyphs onto it keeps the edges white.
            SDL_FillRect(target, nullptr, SDL_MapRGBA(target->format, 255, 255, 255, 0));
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const Line& line = lines[i];
                int offset = 0;
                // The texture is as wide as its widest line, so only shorter lines move: at a
                // width of 100, a line of 60 starts at 20 when centred and at 40 when
                // right-aligned.
                if (align == SdlTextAlign::Center) {
                    offset = (width - line.width) / 2;
                } else if (align == SdlTextAlign::Right) {
                    offset = width - line.width;
                }
                for (const Piece& piece : line.pieces) {
                    if (piece.text.empty()) {
                        continue;
                    }
                    TTF_Font* font = Font(piece.bold, pixelSize);
                    SDL_Surface* glyphs =
                        font == nullptr ? nullptr
                                        : TTF_RenderUTF8_Blended(font, piece.text.c_str(),
                                                                 SDL_Color{255, 255, 255, 255});
                    // A piece that cannot be rendered is left out, and the others are still drawn.
                    if (glyphs == nullptr) {
                        continue;
                    }
                    // Blended rather than copied, so the clear parts of one piece do not wipe out
                    // pixels of a neighbour it overlaps.
                    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
                    SDL_Rect at{offset + piece.x, static_cast<int>(i) * lineSkip, glyphs->w,
                                glyphs->h};
                    SDL_BlitSurface(glyphs, nullptr, target, &at);
                    SDL_FreeSurface(glyphs);
                }
            }
            SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, target);
            if (texture != nullptr) {
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                cached.entry = Entry{texture, width, height};
                cached.bytes = static_cast<std::size_t>(width) * height * 4;
                totalBytes_ += cached.bytes;
            }
            SDL_FreeSurface(target);
            ++renderCount_;
        }
    }
    // Stored even without a texture, so a text that failed is not laid out again every frame while
    // its entry lasts.
    return textures_.emplace(key, cached).first->second.entry;
}

void SdlTextCache::EndFrame() {
    // Entries without a texture add no bytes, so their number is limited too. Trimming goes down
    // to three quarters of both limits, which leaves room before the next one.
    if (totalBytes_ > budgetBytes_ || textures_.size() > 20000) {
        DropLeastRecentlyDrawn(textures_, totalBytes_, frame_, [this] {
            return totalBytes_ <= budgetBytes_ * 3 / 4 && textures_.size() <= 15000;
        });
    }
    // The second test keeps the unsigned subtraction from wrapping around in the early frames.
    if (frame_ % IDLE_SWEEP_FRAMES == 0 && frame_ > MAX_IDLE_FRAMES) {
        DropNotDrawnSince(textures_, totalBytes_, frame_ - MAX_IDLE_FRAMES);
    }
    // The limit is applied only here, so one frame may open more fonts than that. Closing them
    // inside Font could free the one Get still holds in lineFont.
    if (fonts_.size() > MAX_OPEN_FONTS) {
        CloseLeastRecentlyUsedFonts();
    }
    ++frame_;
}

// Closes the fonts used longest ago (never one of this frame) until MAX_OPEN_FONTS stay open.
void SdlTextCache::CloseLeastRecentlyUsedFonts() {
    while (fonts_.size() > MAX_OPEN_FONTS) {
        auto oldest = fonts_.end();
        for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
            if (oldest == fonts_.end() || it->second.lastUsedFrame < oldest->second.lastUsedFrame) {
                oldest = it;
            }
        }
        if (oldest->second.lastUsedFrame == frame_) {
            return;  // every open font is in use this frame
        }
        TTF_CloseFont(oldest->second.font);
        fonts_.erase(oldest);
    }
}

}  // namespace bivo
