#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/sdl/font_lookup.h"

namespace bivo {

// Where the two faces of the game's font are read from: by default DejaVu Sans as fontconfig
// finds it (DefaultFontFile).
struct SdlFontSettings {
    std::string regularPath = DefaultFontFile(false);
    std::string boldPath = DefaultFontFile(true);
    // What a face is drawn with when its own file cannot be read: the default font of the face,
    // then the default regular font.
    std::string defaultRegularPath = DefaultFontFile(false);
    std::string defaultBoldPath = DefaultFontFile(true);

    // The defaults, replaced by $BIVO_FONT and $BIVO_FONT_BOLD when those are set.
    static SdlFontSettings FromEnvironment();
};

enum class SdlTextAlign { Left, Center, Right };

// Renders label texts (with <b> tags, see ParseRichText) with SDL2_ttf into white textures (the
// colour is applied when drawing), cached per (text, pixel size, face, wrap width, alignment). Long
// texts wrap at spaces when a wrap width is given; "\n" breaks a line. A font file that cannot be
// read gives way to the default font of its face, then to the default regular font, with one log
// line; a face with no readable file at all logs one error and draws nothing.
class SdlTextCache {
public:
    SdlTextCache(SDL_Renderer* renderer, SdlFontSettings settings);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    // wrapWidth 0 means no wrapping.
    Entry Get(const std::string& markup, int pixelSize, bool bold, int wrapWidth = 0,
              SdlTextAlign align = SdlTextAlign::Left);

    // The size the text would take, without rendering it.
    SDL_Point Measure(const std::string& markup, int pixelSize, bool bold, int wrapWidth = 0);

    // The pixel size a request is rendered at (exact up to 64, then steps of about 3%).
    static int QuantizeSize(int pixels);

    // The (quantised) font size whose line height comes closest to lineHeight pixels, and the
    // line height of a font size; 0 when the face cannot be read.
    int SizeForLineHeight(float lineHeight, bool bold);
    int LineSkip(int pixelSize, bool bold);

    // Whether either face can be drawn with some font file; when none can, *tried lists the files.
    bool HasAnyFont(std::string* tried = nullptr) const;

    // Zooming the board asks for ever new sizes: at the end of a frame the fonts used longest ago
    // are closed until no more than this many stay open (a font of this frame stays).
    static constexpr std::size_t MAX_OPEN_FONTS = 24;

    // Called once per frame: drops the least recently drawn textures over the budget and those not
    // drawn for MAX_IDLE_FRAMES (a clock's old texts), and closes fonts beyond MAX_OPEN_FONTS.
    void EndFrame();
    void SetBudgetBytes(std::size_t bytes) { budgetBytes_ = bytes; }
    std::size_t TextureCount() const { return textures_.size(); }
    std::size_t TextureBytes() const { return totalBytes_; }
    std::size_t OpenFontCount() const { return fonts_.size(); }
    std::size_t RenderCount() const { return renderCount_; }

private:
    struct Piece {
        std::string text;
        bool bold;
        int x;
        int width;
    };
    struct Line {
        std::vector<Piece> pieces;
        int width = 0;
    };
    using Key = std::tuple<std::string, int, bool, int, int>;
    struct Cached {
        Entry entry;
        std::uint64_t lastUsedFrame = 0;
        std::size_t bytes = 0;
    };

    TTF_Font* Font(bool bold, int pixelSize);
    // The files a face may be drawn with, in the order they are tried.
    std::vector<std::string> CandidatePaths(bool bold) const;
    std::vector<Line> Layout(const std::string& markup, int pixelSize, bool bold, int wrapWidth,
                             bool* ok);

    SDL_Renderer* renderer_;
    SdlFontSettings settings_;
    bool ttfStarted_ = false;
    bool failed_[2] = {false, false};
    std::string resolvedPath_[2];
    float lineSkipRatio_[2] = {0.0f, 0.0f};
    // An open font per (face, pixel size) and the frame it was last used in.
    struct OpenFont {
        TTF_Font* font = nullptr;
        std::uint64_t lastUsedFrame = 0;
    };
    std::map<std::pair<bool, int>, OpenFont> fonts_;
    void CloseLeastRecentlyUsedFonts();
    std::map<Key, Cached> textures_;
    std::uint64_t frame_ = 1;
    std::size_t totalBytes_ = 0;
    std::size_t budgetBytes_ = 16u * 1024u * 1024u;
    std::size_t renderCount_ = 0;
};

}  // namespace bivo
