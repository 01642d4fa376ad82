#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace bivo {

// Rasterises SVG sprites once per needed pixel size and keeps the results as textures (PNG
// pictures are decoded and scaled instead).
//
// A picture is addressed by its path relative to the resources folder ("sprites/tent_1.svg").
// Sizes are rounded up to a small set of steps (exact up to 64 pixels, then steps of about 3%),
// so a zooming camera reuses textures instead of rasterising every frame; the renderer scales the
// texture the last few percent. Mirrored and quarter-turned copies are cached as textures of
// their own: the software renderer then draws every board picture as a plain copy. Textures not
// used for a while are dropped when the cache grows past its budget, and any texture not drawn
// for MAX_IDLE_FRAMES (a minute of play) goes whatever the budget. A missing or broken file logs
// one line, once, and draws nothing.
class SvgTextureCache {
public:
    SvgTextureCache(SDL_Renderer* renderer, std::filesystem::path resourcesFolder);
    ~SvgTextureCache();
    SvgTextureCache(const SvgTextureCache&) = delete;
    SvgTextureCache& operator=(const SvgTextureCache&) = delete;

    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    // The picture's own size in SVG units (its width and height attributes), or none when the
    // file is missing or broken.
    std::optional<SDL_FPoint> NaturalSize(const std::string& path);

    // A texture of the picture that is at least pixelWidth x pixelHeight (aspect kept, so one
    // side may be shorter), or a null texture when the picture cannot be drawn.
    // quarterTurns (0-3) turns the picture clockwise by that many right angles (the entry's
    // width and height are then those of the turned picture); flipX mirrors it first. A tint
    // other than white (0xRRGGBB) is multiplied into the pixels: a copy drawn without colour
    // modulation, which the software renderer copies about twice as fast.
    Entry Get(const std::string& path, int pixelWidth, int pixelHeight, bool flipX = false,
              int quarterTurns = 0, Uint32 tintRgb = 0xffffff);

    // The pixel size a request is rounded up to.
    static int QuantizeSize(int pixels);

    // Called once per frame: drops the least recently used textures over the budget and the
    // textures not drawn for MAX_IDLE_FRAMES.
    void EndFrame();

    void SetBudgetBytes(std::size_t bytes) { budgetBytes_ = bytes; }
    std::size_t TextureCount() const { return textures_.size(); }
    std::size_t TextureBytes() const { return totalBytes_; }
    // How many rasterisations happened since the cache was made (for tests and benchmarks).
    std::size_t RasterCount() const { return rasterCount_; }

private:
    struct Source {
        bool ok = false;
        bool png = false;
        std::vector<char> bytes;
        SDL_FPoint natural{0, 0};
    };
    struct Key {
        std::string path;
        int width;
        int height;
        int variant;  // flipX + 2 * quarterTurns
        Uint32 tint;
        bool operator<(const Key& o) const {
            return std::tie(width, height, variant, tint, path) <
                   std::tie(o.width, o.height, o.variant, o.tint, o.path);
        }
    };
    struct Cached {
        Entry entry;
        std::uint64_t lastUsedFrame = 0;
        std::size_t bytes = 0;
    };

    Source& LoadSource(const std::string& path);
    SDL_Surface* Rasterise(Source& source, int width, int height);
    static SDL_Surface* Transform(SDL_Surface* surface, bool flipX, int quarterTurns,
                                  Uint32 tintRgb);

    SDL_Renderer* renderer_;
    std::filesystem::path folder_;
    std::unordered_map<std::string, Source> sources_;
    std::map<Key, Cached> textures_;
    std::uint64_t frame_ = 1;
    std::size_t totalBytes_ = 0;
    std::size_t budgetBytes_ = 32u * 1024u * 1024u;
    std::size_t rasterCount_ = 0;
};

}  // namespace bivo
