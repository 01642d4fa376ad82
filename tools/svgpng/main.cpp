// bivo-svgpng: rasterises an SVG picture to a square PNG of a given size with the same SVG reader
// the game draws its sprites with (SDL2_image). The build uses it for the PNG icons.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "Usage: bivo-svgpng INPUT.svg OUTPUT.png SIZE\n");
        return 2;
    }
    const int size = std::atoi(argv[3]);
    if (size < 1 || size > 4096) {
        std::fprintf(stderr, "bivo-svgpng: the size must be 1 to 4096 pixels, not %s\n", argv[3]);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    if (in == nullptr) {
        std::fprintf(stderr, "bivo-svgpng: cannot read %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    SDL_Surface* picture = IMG_LoadSizedSVG_RW(in, size, size);
    SDL_RWclose(in);
    if (picture == nullptr || picture->w != size || picture->h != size) {
        std::fprintf(stderr, "bivo-svgpng: %s is not a square SVG picture (%s)\n", argv[1],
                     picture == nullptr ? IMG_GetError() : "its width and height differ");
        SDL_FreeSurface(picture);
        return 1;
    }
    const bool written = IMG_SavePNG(picture, argv[2]) == 0;
    if (!written) {
        std::fprintf(stderr, "bivo-svgpng: cannot write %s: %s\n", argv[2], IMG_GetError());
    }
    SDL_FreeSurface(picture);
    return written ? 0 : 1;
}
