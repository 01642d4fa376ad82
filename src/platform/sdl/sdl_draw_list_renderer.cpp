#include "platform/sdl/sdl_draw_list_renderer.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>

namespace bivo {
namespace {

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Once this much texture memory was dropped by the caches, and no more often than every
// TRIM_FRAMES frames, the freed memory is handed back to the system.
constexpr std::size_t TRIM_AFTER_BYTES = 8u * 1024u * 1024u;
constexpr std::uint64_t TRIM_FRAMES = 240;

// The C library keeps freed memory for later allocations; after the caches dropped textures of
// many different sizes (a zoom), it keeps most of it for good, so the resident memory only ever
// grows (a 20-minute soak on a GL renderer held some 20 MB that way).
void ReturnFreedMemoryToTheSystem() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace

SdlDrawListRenderer::SdlDrawListRenderer(SDL_Renderer* renderer,
                                         const std::filesystem::path& spritesFolder,
                                         SdlFontSettings fonts)
    : renderer_(renderer), sprites_(renderer, spritesFolder), texts_(renderer, std::move(fonts)) {
    SDL_RendererInfo info;
    bakeTints_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

bool SdlDrawListRenderer::ShouldBakeTint(const std::string& sprite, int width, int height,
                                         int variant, Uint32 tint) {
    if (!bakeTints_ || tint == 0xffffff) {
        return false;
    }
    // A colour that is asked for again and again (the board's unknown and grass squares) is
    // worth a copy of its own; the passing colours of a fade are not.
    std::uint64_t key = std::hash<std::string>{}(sprite);
    key = key * 1000003u ^ static_cast<std::uint64_t>(width);
    key = key * 1000003u ^ static_cast<std::uint64_t>(height);
    key = key * 1000003u ^ static_cast<std::uint64_t>(variant);
    key = key * 1000003u ^ tint;
    return ++tintUses_[key] >= 3;
}

void SdlDrawListRenderer::Draw(const DrawList& list) {
    stats_ = Stats{};
    SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, ToByte(list.clearColor.r), ToByte(list.clearColor.g),
                           ToByte(list.clearColor.b), 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const DrawItem& item : list.items) {
        if (item.color.a <= 0.002f || IsOutside(item)) {
            ++stats_.culled;
            continue;
        }
        switch (item.kind) {
            case DrawKind::Sprite:
                DrawSprite(item);
                break;
            case DrawKind::SolidRect:
                DrawRect(item);
                break;
            case DrawKind::Text:
                DrawText(item);
                break;
        }
    }
    const std::size_t cachedBefore = sprites_.TextureBytes() + texts_.TextureBytes();
    sprites_.EndFrame();
    texts_.EndFrame();
    const std::size_t cachedAfter = sprites_.TextureBytes() + texts_.TextureBytes();
    droppedSinceTrim_ += cachedBefore > cachedAfter ? cachedBefore - cachedAfter : 0;
    if (droppedSinceTrim_ >= TRIM_AFTER_BYTES && frames_ >= lastTrimFrame_ + TRIM_FRAMES) {
        ReturnFreedMemoryToTheSystem();
        droppedSinceTrim_ = 0;
        lastTrimFrame_ = frames_;
    }
    // The counts only need to tell steady colours from passing ones.
    if (++frames_ % 256 == 0 || tintUses_.size() > 50000) {
        tintUses_.clear();
    }
}

bool SdlDrawListRenderer::IsOutside(const DrawItem& item) const {
    if (item.kind == DrawKind::Text) {
        // A text's extent depends on its layout: only texts far away are skipped here.
        const float reach = std::abs(item.width) + std::abs(item.height) + item.fontPixels * 40.0f;
        return item.centerX + reach < 0 || item.centerY + reach < 0 ||
               item.centerX - reach > outputW_ || item.centerY - reach > outputH_;
    }
    const float halfW = std::abs(item.width) * 0.5f;
    const float halfH = std::abs(item.height) * 0.5f;
    // Rotated items: the circle around the box bounds them.
    const float rx = item.angleDegrees == 0.0f ? halfW : std::sqrt(halfW * halfW + halfH * halfH);
    const float ry = item.angleDegrees == 0.0f ? halfH : rx;
    return item.centerX + rx < 0 || item.centerY + ry < 0 || item.centerX - rx > outputW_ ||
           item.centerY - ry > outputH_;
}

void SdlDrawListRenderer::Blit(SDL_Texture* texture, const SDL_FRect& box, const DrawItem& item,
                               const SDL_FPoint* center) {
    SDL_SetTextureColorMod(texture, ToByte(item.color.r), ToByte(item.color.g),
                           ToByte(item.color.b));
    SDL_SetTextureAlphaMod(texture, ToByte(item.color.a));
    const auto copy = [&] {
        if (item.angleDegrees == 0.0f && !item.flipX) {
            SDL_RenderCopyF(renderer_, texture, nullptr, &box);
        } else {
            SDL_RenderCopyExF(renderer_, texture, nullptr, &box, item.angleDegrees, center,
                              item.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        }
    };
    copy();
    if (item.lighten > 0.0f) {
        // Lighter: the picture's own shape added once more, faint, on top.
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(texture, &mode);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
        const Uint8 light = ToByte(std::clamp(item.lighten, 0.0f, 1.0f));
        SDL_SetTextureColorMod(texture, light, light, light);
        copy();
        SDL_SetTextureBlendMode(texture, mode);
    }
}

void SdlDrawListRenderer::DrawSprite(const DrawItem& item) {
    if (item.sprite == nullptr || item.sprite->empty()) {
        DrawRect(item);
        return;
    }
    float w = std::abs(item.width);
    float h = std::abs(item.height);
    if (item.preserveAspect) {
        // Fitted inside the box with the picture's own shape.
        const std::optional<SDL_FPoint> natural = sprites_.NaturalSize(*item.sprite);
        if (!natural) {
            return;
        }
        const float scale = std::min(w / natural->x, h / natural->y);
        w = natural->x * scale;
        h = natural->y * scale;
    }
    if (w < 0.5f || h < 0.5f) {
        return;
    }
    // Right angles are drawn from turned copies of the picture; other angles turn at draw time.
    const float angle = std::fmod(std::fmod(item.angleDegrees, 360.0f) + 360.0f, 360.0f);
    const float quarter = std::round(angle / 90.0f);
    const bool rightAngle = std::abs(angle - quarter * 90.0f) < 0.01f;
    const int turns = rightAngle ? static_cast<int>(quarter) % 4 : 0;
    const bool swap = (turns % 2) == 1;
    // Snap the box to whole pixels so neighbouring squares tile without seams and the texture is
    // copied at its own size.
    const float sw = swap ? h : w;
    const float sh = swap ? w : h;
    const float x0 = std::round(item.centerX - sw * 0.5f);
    const float y0 = std::round(item.centerY - sh * 0.5f);
    const int iw = std::max(1, static_cast<int>(std::round(item.centerX + sw * 0.5f) - x0));
    const int ih = std::max(1, static_cast<int>(std::round(item.centerY + sh * 0.5f) - y0));
    const int pictureW = swap ? ih : iw;
    const int pictureH = swap ? iw : ih;
    const bool flip = rightAngle && item.flipX;
    const Uint32 tint = (static_cast<Uint32>(ToByte(item.color.r)) << 16) |
                        (static_cast<Uint32>(ToByte(item.color.g)) << 8) | ToByte(item.color.b);
    const bool baked =
        ShouldBakeTint(*item.sprite, pictureW, pictureH, (flip ? 1 : 0) + 2 * turns, tint);
    const SvgTextureCache::Entry entry =
        sprites_.Get(*item.sprite, pictureW, pictureH, flip, turns, baked ? tint : 0xffffffu);
    if (entry.texture == nullptr) {
        return;
    }
    SDL_FRect box{x0, y0, static_cast<float>(iw), static_cast<float>(ih)};
    // A texture within a pixel of the box (the picture's own aspect, a size step) is copied
    // unscaled, centred on the box.
    if (std::abs(entry.width - iw) <= 1 && std::abs(entry.height - ih) <= 1) {
        box = SDL_FRect{x0 + std::floor((iw - entry.width) * 0.5f),
                        y0 + std::floor((ih - entry.height) * 0.5f),
                        static_cast<float>(entry.width), static_cast<float>(entry.height)};
    }
    if (rightAngle || baked) {
        DrawItem plain = item;
        if (rightAngle) {
            plain.angleDegrees = 0.0f;
            plain.flipX = false;
        }
        if (baked) {
            plain.color = Color::White().WithAlpha(item.color.a);
        }
        Blit(entry.texture, box, plain, nullptr);
    } else {
        Blit(entry.texture, box, item, nullptr);
    }
    ++stats_.sprites;
}

void SdlDrawListRenderer::DrawRect(const DrawItem& item) {
    const float w = std::abs(item.width);
    const float h = std::abs(item.height);
    const float light = std::clamp(item.lighten, 0.0f, 1.0f);
    const auto lighter = [light](float c) { return c + (1.0f - c) * light; };
    const SDL_Color color{ToByte(lighter(item.color.r)), ToByte(lighter(item.color.g)),
                          ToByte(lighter(item.color.b)), ToByte(item.color.a)};
    if (item.angleDegrees == 0.0f) {
        const SDL_FRect box{item.centerX - w * 0.5f, item.centerY - h * 0.5f, w, h};
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer_, &box);
    } else {
        const float rad = item.angleDegrees * static_cast<float>(M_PI) / 180.0f;
        const float c = std::cos(rad);
        const float s = std::sin(rad);
        const float corners[4][2] = {{-w * 0.5f, -h * 0.5f},
                                     {w * 0.5f, -h * 0.5f},
                                     {w * 0.5f, h * 0.5f},
                                     {-w * 0.5f, h * 0.5f}};
        SDL_Vertex vertices[4];
        for (int i = 0; i < 4; ++i) {
            // Clockwise on screen: y grows downwards.
            const float x = corners[i][0] * c - corners[i][1] * s;
            const float y = corners[i][0] * s + corners[i][1] * c;
            vertices[i] =
                SDL_Vertex{SDL_FPoint{item.centerX + x, item.centerY + y}, color, SDL_FPoint{0, 0}};
        }
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, nullptr, vertices, 4, indices, 6);
    }
    ++stats_.rects;
}

void SdlDrawListRenderer::DrawText(const DrawItem& item) {
    if (item.text == nullptr || item.text->empty() || item.fontPixels < 2.0f) {
        return;
    }
    // fontPixels is the height of one line; the font is rendered at the size whose line height
    // comes closest, then scaled the last few percent.
    const int pixelSize = texts_.SizeForLineHeight(item.fontPixels, item.bold);
    const int lineSkip = pixelSize > 0 ? texts_.LineSkip(pixelSize, item.bold) : 0;
    if (lineSkip <= 0) {
        return;
    }
    const bool native = IsDrawnAtOwnSize(item.fontPixels, lineSkip);
    const float scale = native ? 1.0f : item.fontPixels / static_cast<float>(lineSkip);
    const int wrapWidth =
        item.wrap && item.width > 0 ? static_cast<int>(std::floor(item.width / scale)) : 0;
    const SdlTextAlign align = item.alignH == TextAlignH::Left    ? SdlTextAlign::Left
                               : item.alignH == TextAlignH::Right ? SdlTextAlign::Right
                                                                  : SdlTextAlign::Center;
    const SdlTextCache::Entry entry =
        texts_.Get(*item.text, pixelSize, item.bold, wrapWidth, align);
    if (entry.texture == nullptr) {
        return;
    }
    const float tw = native ? entry.width : entry.width * scale;
    const float th = native ? entry.height : entry.height * scale;
    const float left = item.centerX - item.width * 0.5f;
    const float top = item.centerY - item.height * 0.5f;
    float x = left + (item.width - tw) * 0.5f;
    if (item.alignH == TextAlignH::Left) {
        x = left;
    } else if (item.alignH == TextAlignH::Right) {
        x = left + item.width - tw;
    }
    float y = top + (item.height - th) * 0.5f;
    if (item.alignV == TextAlignV::Top) {
        y = top;
    } else if (item.alignV == TextAlignV::Bottom) {
        y = top + item.height - th;
    }
    const SDL_FRect box{std::round(x), std::round(y), tw, th};
    // Texts turn about the centre of their box, as the node does.
    const SDL_FPoint center{item.centerX - box.x, item.centerY - box.y};
    Blit(entry.texture, box, item, &center);
    ++stats_.texts;
}

}  // namespace bivo
