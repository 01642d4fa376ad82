/*
 * Turns picture files into SDL textures at the pixel sizes asked for and keeps them for reuse. A
 * request loads the file once, derives a stepped size that keeps the aspect, and looks that size,
 * variant and tint up among the textures; on a miss the bytes are rasterised, mirrored, turned,
 * tinted and uploaded. Failures are stored like successes, so a bad file is not read again.
 * Textures carry the frame of their last use, and EndFrame, which belongs after a frame's drawing,
 * evicts by it.
 */
#include "platform/sdl/sdl_svg_cache.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

#include "platform/core/log.h"
#include "platform/sdl/pixel_size_steps.h"
#include "platform/sdl/texture_eviction.h"

namespace bivo {

SvgTextureCache::SvgTextureCache(SDL_Renderer* renderer, std::filesystem::path resourcesFolder)
    : renderer_(renderer), folder_(std::move(resourcesFolder)) {}

// Must run while the renderer still exists, because SDL_DestroyRenderer frees the textures made
// with it.
SvgTextureCache::~SvgTextureCache() {
    for (auto& [key, cached] : textures_) {
        SDL_DestroyTexture(cached.entry.texture);
    }
}

int SvgTextureCache::QuantizeSize(int pixels) {
    return StepPixelSize(pixels, 4096);
}

namespace {

// Whether an SVG text opens with a complete <svg ...> tag that gives the picture a size (width
// and height, or a viewBox). Files without one are refused before SDL2_image sees them: its
// loader does not free what it parsed when the size comes out as zero.
bool HasSizedSvgTag(const std::vector<char>& bytes) {
    const std::string_view text(bytes.data(), bytes.size());
    // Searched for rather than expected at the start, so an XML declaration may come first.
    const std::size_t open = text.find("<svg");
    if (open == std::string_view::npos) {
        return false;
    }
    const std::size_t close = text.find('>', open);
    if (close == std::string_view::npos) {
        return false;
    }
    const std::string tag(text.substr(open, close - open));
    // Gives the text between the quotes, or an empty string when the attribute is absent, unquoted
    // or unclosed. Asked for width in stroke-width="2" width="64", it passes over the first hit,
    // which follows a hyphen, and returns 64.
    auto attribute = [&](const std::string& name) -> std::string {
        for (std::size_t at = tag.find(name + "="); at != std::string::npos;
             at = tag.find(name + "=", at + 1)) {
            // A whole attribute name: after a space (not "stroke-width").
            if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) {
                continue;
            }
            const std::size_t quote = at + name.size() + 1;
            if (quote >= tag.size() || (tag[quote] != '"' && tag[quote] != '\'')) {
                return {};
            }
            const std::size_t end = tag.find(tag[quote], quote + 1);
            return end == std::string::npos ? std::string{}
                                            : tag.substr(quote + 1, end - quote - 1);
        }
        return {};
    };
    // strtod reads the leading number and ignores what follows, so "64px" counts as 64, while
    // "auto" gives 0 and is refused.
    auto positive = [](const std::string& number) {
        return !number.empty() && std::strtod(number.c_str(), nullptr) > 0.0;
    };
    if (positive(attribute("width")) && positive(attribute("height"))) {
        return true;
    }
    // Reading stops at the first thing that is not a number, so an absent viewBox or one with
    // fewer than four numbers yields false. "0 0 48 32" gives w = 48 and h = 32 and passes.
    std::istringstream viewBox(attribute("viewBox"));
    double x = 0, y = 0, w = 0, h = 0;
    return static_cast<bool>(viewBox >> x >> y >> w >> h) && w > 0 && h > 0;
}

// The name decides, not the content, and case matters; any other file is handled as SVG.
bool IsPng(const std::string& path) {
    return path.size() >= 4 && path.compare(path.size() - 4, 4, ".png") == 0;
}

}  // namespace

// The returned reference stays valid for the cache's lifetime: entries are not erased, and an
// unordered_map keeps its elements in place when it grows. The entry is made before the file is
// opened, so each early return leaves one with ok = false, which later calls get back without
// touching the disk.
SvgTextureCache::Source& SvgTextureCache::LoadSource(const std::string& path) {
    auto found = sources_.find(path);
    if (found != sources_.end()) {
        return found->second;
    }
    Source& source = sources_[path];
    const std::filesystem::path full = folder_ / path;
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        Log::Warning("Sprite not found: " + full.string());
        return source;
    }
    source.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    source.png = IsPng(path);
    if (!source.png && !HasSizedSvgTag(source.bytes)) {
        Log::Warning("Sprite could not be read: " + full.string() +
                     " (no <svg> tag with a width and height or a viewBox)");
        // With no bytes left, Rasterise refuses this source at once.
        source.bytes.clear();
        return source;
    }
    // Rasterise once at the natural size: it tells whether the file is a usable picture and
    // gives its aspect ratio.
    SDL_Surface* natural = Rasterise(source, 0, 0);
    if (natural == nullptr || natural->w <= 0 || natural->h <= 0) {
        Log::Warning("Sprite could not be read: " + full.string() + " (" + IMG_GetError() + ")");
        if (natural != nullptr) {
            SDL_FreeSurface(natural);
        }
        source.bytes.clear();
        return source;
    }
    // Get divides by both sides to find its scale, which is why a zero side was refused above.
    source.natural = SDL_FPoint{static_cast<float>(natural->w), static_cast<float>(natural->h)};
    source.ok = true;
    SDL_FreeSurface(natural);
    return source;
}

// The caller owns the surface and must free it; null means failure. Zero for both sizes asks for
// the picture's natural size.
SDL_Surface* SvgTextureCache::Rasterise(Source& source, int width, int height) {
    if (source.bytes.empty()) {
        return nullptr;
    }
    // SDL reads straight from source.bytes without copying, so the vector must not change until
    // the stream is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(source.bytes.data(), static_cast<int>(source.bytes.size()));
    if (rw == nullptr) {
        return nullptr;
    }
    ++rasterCount_;
    if (!source.png) {
        SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
        SDL_RWclose(rw);
        return surface;
    }
    // A PNG is decoded at its own size and scaled (linear) to the size asked for.
    SDL_Surface* decoded = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    if (decoded == nullptr) {
        return nullptr;
    }
    // SDL_SoftStretchLinear needs 32-bit surfaces of one format, so the picture is brought to the
    // format of the scaled surface first.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (image == nullptr || width <= 0 || height <= 0 ||
        (image->w == width && image->h == height)) {
        return image;
    }
    SDL_Surface* scaled =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (scaled != nullptr && SDL_SoftStretchLinear(image, nullptr, scaled, nullptr) != 0) {
        SDL_FreeSurface(scaled);
        scaled = nullptr;
    }
    SDL_FreeSurface(image);
    return scaled;
}

std::optional<SDL_FPoint> SvgTextureCache::NaturalSize(const std::string& path) {
    Source& source = LoadSource(path);
    if (!source.ok) {
        return std::nullopt;
    }
    return source.natural;
}

// Takes over the surface passed in: it comes back unchanged or is freed and replaced, so the
// caller may use only the result, which can be null. Expects quarterTurns from 0 to 3, as Get
// provides.
SDL_Surface* SvgTextureCache::Transform(SDL_Surface* surface, bool flipX, int quarterTurns,
                                        Uint32 tintRgb) {
    if (!flipX && quarterTurns == 0 && tintRgb == 0xffffff) {
        return surface;
    }
    const Uint32 tr = (tintRgb >> 16) & 0xff;
    const Uint32 tg = (tintRgb >> 8) & 0xff;
    const Uint32 tb = tintRgb & 0xff;
    SDL_Surface* source = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (source == nullptr) {
        return nullptr;
    }
    const int w = source->w;
    const int h = source->h;
    const bool swap = (quarterTurns % 2) == 1;
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, swap ? h : w, swap ? w : h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out != nullptr) {
        const auto* in = static_cast<const Uint32*>(source->pixels);
        auto* dst = static_cast<Uint32*>(out->pixels);
        // The pitch is in bytes and may include padding, so rows are stepped by pitch / 4 pixels,
        // not by width.
        const int inPitch = source->pitch / 4;
        const int outPitch = out->pitch / 4;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int sx = flipX ? w - 1 - x : x;
                // (x, y) of the mirrored picture lands, turned clockwise, at (tx, ty).
                int tx = x;
                int ty = y;
                // For a picture 3 wide and 2 high, one turn gives an output 2 wide and 3 high: the
                // top left pixel (0, 0) lands at (1, 0), the top right, and (2, 0) lands at (1,
                // 2). Three turns send (0, 0) to (0, 2), the bottom left.
                switch (quarterTurns) {
                    case 1:
                        tx = h - 1 - y;
                        ty = x;
                        break;
                    case 2:
                        tx = w - 1 - x;
                        ty = h - 1 - y;
                        break;
                    case 3:
                        tx = y;
                        ty = w - 1 - x;
                        break;
                    default:
                        break;
                }
                Uint32 p = in[y * inPitch + sx];
                if (tintRgb != 0xffffff) {
                    // Each colour channel is scaled by its tint, rounding down, and alpha is kept:
                    // 200 under a tint of 128 becomes 25600 / 255 = 100.
                    const Uint32 r = ((p >> 16) & 0xff) * tr / 255;
                    const Uint32 g = ((p >> 8) & 0xff) * tg / 255;
                    const Uint32 b = (p & 0xff) * tb / 255;
                    p = (p & 0xff000000u) | (r << 16) | (g << 8) | b;
                }
                dst[ty * outPitch + tx] = p;
            }
        }
    }
    SDL_FreeSurface(source);
    return out;
}

SvgTextureCache::Entry SvgTextureCache::Get(const std::string& path, int pixelWidth,
                                            int pixelHeight, bool flipX, int quarterTurns,
                                            Uint32 tintRgb) {
    // Brings any count into 0 to 3; C++ keeps the sign of a remainder, so -1 needs the added 4 to
    // become 3.
    quarterTurns = ((quarterTurns % 4) + 4) % 4;
    Source& source = LoadSource(path);
    if (!source.ok || pixelWidth <= 0 || pixelHeight <= 0) {
        return {};
    }
    // Keep the picture's aspect: the larger of the two requested scales decides, so the texture
    // is never smaller than what is drawn.
    const float scale = std::max(static_cast<float>(pixelWidth) / source.natural.x,
                                 static_cast<float>(pixelHeight) / source.natural.y);
    // A 48x32 picture asked for at 30x30 has scales 0.625 and 0.9375; the larger gives a long side
    // of 45. Taking off 0.01 keeps a float error just above 45 from being rounded up to 46.
    const int longSide =
        static_cast<int>(std::ceil(std::max(source.natural.x, source.natural.y) * scale - 0.01f));
    const int quantized = QuantizeSize(longSide);
    int width = quantized;
    int height = quantized;
    // The short side follows from the stepped long side, 45 * 32 / 48 = 30 in that example, and is
    // at least 1 so a very thin picture does not vanish.
    if (source.natural.x >= source.natural.y) {
        height = std::max(
            1, static_cast<int>(std::lround(quantized * source.natural.y / source.natural.x)));
    } else {
        width = std::max(
            1, static_cast<int>(std::lround(quantized * source.natural.x / source.natural.y)));
    }
    tintRgb &= 0xffffff;
    const Key key{path, width, height, (flipX ? 1 : 0) + 2 * quarterTurns, tintRgb};
    auto found = textures_.find(key);
    if (found != textures_.end()) {
        found->second.lastUsedFrame = frame_;
        return found->second.entry;
    }
    SDL_Surface* surface = Rasterise(source, width, height);
    if (surface != nullptr) {
        surface = Transform(surface, flipX, quarterTurns, tintRgb);
    }
    Cached cached;
    cached.lastUsedFrame = frame_;
    if (surface != nullptr) {
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
        if (texture != nullptr) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            // The size comes from the surface, not from the key: after an odd number of turns the
            // sides are swapped.
            cached.entry = Entry{texture, surface->w, surface->h};
            cached.bytes = static_cast<std::size_t>(surface->w) * surface->h * 4;
            totalBytes_ += cached.bytes;
        }
        SDL_FreeSurface(surface);
    }
    if (cached.entry.texture == nullptr) {
        Log::Warning("Sprite could not be drawn: " + path + " at " + std::to_string(width) + "x" +
                     std::to_string(height) + " (" + SDL_GetError() + ")");
    }
    // A failed size is remembered as an empty entry, so it is not retried every frame.
    return textures_.emplace(key, cached).first->second.entry;
}

void SvgTextureCache::EndFrame() {
    // Stops at three quarters of the budget, 24 MB of the default 32, so a cache near its limit is
    // not trimmed again every frame.
    if (totalBytes_ > budgetBytes_) {
        DropLeastRecentlyDrawn(textures_, totalBytes_, frame_,
                               [this] { return totalBytes_ <= budgetBytes_ * 3 / 4; });
    }
    // The second test keeps the unsigned subtraction below from wrapping around in the early
    // frames.
    if (frame_ % IDLE_SWEEP_FRAMES == 0 && frame_ > MAX_IDLE_FRAMES) {
        DropNotDrawnSince(textures_, totalBytes_, frame_ - MAX_IDLE_FRAMES);
    }
    // Counted up last, so during the eviction above the textures drawn in this frame still carry
    // the current number.
    ++frame_;
}

}  // namespace bivo
