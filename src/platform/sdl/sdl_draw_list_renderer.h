#pragma once

#include <cmath>

#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>

#include "platform/render/draw_list.h"
#include "platform/sdl/sdl_svg_cache.h"
#include "platform/sdl/sdl_text_cache.h"

namespace bivo {

// Draws the engine's draw list with an SDL renderer: sprites from resources/sprites/ (SVG
// rasterised at the drawn size, PNG scaled), plain rectangles and text, each with its colour,
// opacity, rotation and mirroring, in list order. Items wholly outside the window are skipped.
// On the software renderer, pictures at right angles and in colours that stay are drawn from
// turned, mirrored and tinted copies, so almost every item is a plain copy.
class SdlDrawListRenderer {
public:
    SdlDrawListRenderer(SDL_Renderer* renderer, const std::filesystem::path& spritesFolder,
                        SdlFontSettings fonts);

    // Clears with the list's colour and draws every item. Does not present.
    void Draw(const DrawList& list);

    // What the last Draw did (for tests and benchmarks).
    struct Stats {
        int sprites = 0;
        int rects = 0;
        int texts = 0;
        int culled = 0;
    };
    const Stats& LastStats() const { return stats_; }

    SvgTextureCache& Sprites() { return sprites_; }
    SdlTextCache& Texts() { return texts_; }

    // Whether a text of that line height is copied at the font size's own line height rather
    // than scaled (within a pixel and a half: sharper, and far cheaper on the software renderer).
    // Such a text wraps at its box's own width and is measured as it is drawn, so it never runs
    // out of the box it was fitted to.
    static bool IsDrawnAtOwnSize(float fontPixels, int lineSkip) {
        return std::abs(fontPixels - static_cast<float>(lineSkip)) <= 1.5f;
    }

private:
    void DrawSprite(const DrawItem& item);
    void DrawRect(const DrawItem& item);
    void DrawText(const DrawItem& item);
    bool IsOutside(const DrawItem& item) const;
    void Blit(SDL_Texture* texture, const SDL_FRect& box, const DrawItem& item,
              const SDL_FPoint* center);

    // Whether a tint seen often enough gets a pre-tinted texture (the software renderer).
    bool ShouldBakeTint(const std::string& sprite, int width, int height, int variant, Uint32 tint);

    SDL_Renderer* renderer_;
    bool bakeTints_ = false;
    std::unordered_map<std::uint64_t, int> tintUses_;
    std::uint64_t frames_ = 0;
    // Texture bytes the caches dropped since freed memory was last handed back, and when.
    std::size_t droppedSinceTrim_ = 0;
    std::uint64_t lastTrimFrame_ = 0;
    SvgTextureCache sprites_;
    SdlTextCache texts_;
    int outputW_ = 0;
    int outputH_ = 0;
    Stats stats_;
};

}  // namespace bivo
