#pragma once

#include <SDL2/SDL.h>

#include <filesystem>
#include <memory>

#include "platform/render/draw_list.h"
#include "platform/sdl/sdl_svg_cache.h"
#include "platform/sdl/sdl_text_cache.h"

namespace bivo {

// Draws the engine's draw list with an SDL renderer: sprites from resources/sprites/ (SVG
// rasterised at the drawn size, PNG scaled), plain rectangles and text, each with its colour,
// opacity, rotation and mirroring, in list order. Items wholly outside the window are skipped.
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

private:
    void DrawSprite(const DrawItem& item);
    void DrawRect(const DrawItem& item);
    void DrawText(const DrawItem& item);
    bool IsOutside(const DrawItem& item) const;
    void Blit(SDL_Texture* texture, const SDL_FRect& box, const DrawItem& item,
              const SDL_FPoint* center);

    SDL_Renderer* renderer_;
    SvgTextureCache sprites_;
    SdlTextCache texts_;
    int outputW_ = 0;
    int outputH_ = 0;
    Stats stats_;
};

}  // namespace bivo
