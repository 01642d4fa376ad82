// bivo-svgpng: rasterises an SVG picture to a square PNG of a given size with the same SVG reader
// the game draws its sprites with (SDL2_image). The build uses it for the PNG icons.
//
//   bivo-svgpng INPUT.svg OUTPUT.png SIZE
//   bivo-svgpng INPUT.svg OUTPUT.png SIZE --maskable '#RRGGBB'
//
// --maskable makes the icon a home screen may cut to any shape (a circle, a rounded square): the
// picture is drawn at 65 % of the size in the middle of a square filled with the colour, so that
// all of a picture drawn as a rounded tile (the game's icon: 94 % of its square, corners of a
// fifth of it) stays inside the circle every shape keeps (its diameter is 80 % of the size).
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

constexpr double MASKABLE_PICTURE_SHARE = 0.65;

struct Colour {
    Uint8 r, g, b;
};

std::optional<Colour> ParseColour(const char* text) {
    if (std::strlen(text) != 7 || text[0] != '#') {
        return std::nullopt;
    }
    unsigned value = 0;
    for (int i = 1; i < 7; ++i) {
        const char c = text[i];
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        value = value * 16 + digit;
    }
    return Colour{static_cast<Uint8>(value >> 16), static_cast<Uint8>((value >> 8) & 0xff),
                  static_cast<Uint8>(value & 0xff)};
}

// The SVG file drawn as a square picture of `size` pixels; null (after saying why) when it
// cannot be.
SDL_Surface* LoadSquare(const char* path, int size) {
    SDL_RWops* in = SDL_RWFromFile(path, "rb");
    if (in == nullptr) {
        std::fprintf(stderr, "bivo-svgpng: cannot read %s: %s\n", path, SDL_GetError());
        return nullptr;
    }
    SDL_Surface* picture = IMG_LoadSizedSVG_RW(in, size, size);
    SDL_RWclose(in);
    if (picture == nullptr || picture->w != size || picture->h != size) {
        std::fprintf(stderr, "bivo-svgpng: %s is not a square SVG picture (%s)\n", path,
                     picture == nullptr ? IMG_GetError() : "its width and height differ");
        SDL_FreeSurface(picture);
        return nullptr;
    }
    return picture;
}

// The picture in the middle of a square of `size` pixels filled with `background`.
SDL_Surface* OnBackground(SDL_Surface* picture, int size, Colour background) {
    SDL_Surface* square = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (square == nullptr) {
        std::fprintf(stderr, "bivo-svgpng: %s\n", SDL_GetError());
        return nullptr;
    }
    SDL_FillRect(square, nullptr,
                 SDL_MapRGBA(square->format, background.r, background.g, background.b, 255));
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
    SDL_Rect at{(size - picture->w) / 2, (size - picture->h) / 2, picture->w, picture->h};
    if (SDL_BlitSurface(picture, nullptr, square, &at) != 0) {
        std::fprintf(stderr, "bivo-svgpng: %s\n", SDL_GetError());
        SDL_FreeSurface(square);
        return nullptr;
    }
    return square;
}

}  // namespace

int main(int argc, char** argv) {
    const bool maskable = argc == 6 && std::strcmp(argv[4], "--maskable") == 0;
    if (argc != 4 && !maskable) {
        std::fprintf(stderr,
                     "Usage: bivo-svgpng INPUT.svg OUTPUT.png SIZE [--maskable '#RRGGBB']\n");
        return 2;
    }
    const int size = std::atoi(argv[3]);
    if (size < 1 || size > 4096) {
        std::fprintf(stderr, "bivo-svgpng: the size must be 1 to 4096 pixels, not %s\n", argv[3]);
        return 2;
    }
    std::optional<Colour> background;
    if (maskable) {
        background = ParseColour(argv[5]);
        if (!background) {
            std::fprintf(stderr, "bivo-svgpng: --maskable needs a colour as #RRGGBB, not %s\n",
                         argv[5]);
            return 2;
        }
    }
    const int pictureSize =
        maskable ? std::max(1, static_cast<int>(std::lround(size * MASKABLE_PICTURE_SHARE))) : size;
    SDL_Surface* picture = LoadSquare(argv[1], pictureSize);
    if (picture == nullptr) {
        return 1;
    }
    SDL_Surface* icon = picture;
    if (maskable) {
        icon = OnBackground(picture, size, *background);
        SDL_FreeSurface(picture);
        if (icon == nullptr) {
            return 1;
        }
    }
    const bool written = IMG_SavePNG(icon, argv[2]) == 0;
    if (!written) {
        std::fprintf(stderr, "bivo-svgpng: cannot write %s: %s\n", argv[2], IMG_GetError());
    }
    SDL_FreeSurface(icon);
    return written ? 0 : 1;
}
