#pragma once

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bivo {

// Drops the textures of a cache that were not drawn this frame, least recently drawn first,
// until enough() holds. Map holds, for each key, a record with entry.texture, lastUsedFrame and
// bytes; totalBytes is the cache's running sum of bytes.
template <typename Map, typename Enough>
void DropLeastRecentlyDrawn(Map& textures, std::size_t& totalBytes, std::uint64_t frame,
                            Enough enough) {
    std::vector<typename Map::iterator> old;
    for (auto it = textures.begin(); it != textures.end(); ++it) {
        if (it->second.lastUsedFrame != frame) {
            old.push_back(it);
        }
    }
    std::sort(old.begin(), old.end(), [](const auto& a, const auto& b) {
        return a->second.lastUsedFrame < b->second.lastUsedFrame;
    });
    for (auto& it : old) {
        if (enough()) {
            break;
        }
        totalBytes -= it->second.bytes;
        SDL_DestroyTexture(it->second.entry.texture);
        textures.erase(it);
    }
}

// Drops the textures last drawn before frame `oldestKept`, whatever the budget: a clock's or a
// counter's old texts and the pictures of a screen left long ago go, so the memory follows what
// was drawn lately, not everything drawn since the start.
template <typename Map>
void DropNotDrawnSince(Map& textures, std::size_t& totalBytes, std::uint64_t oldestKept) {
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.lastUsedFrame < oldestKept) {
            totalBytes -= it->second.bytes;
            SDL_DestroyTexture(it->second.entry.texture);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

// How many frames a texture stays without being drawn: a minute at the game's 24 frames per
// second. The idle textures are looked for every IDLE_SWEEP_FRAMES frames.
constexpr std::uint64_t MAX_IDLE_FRAMES = 1440;
constexpr std::uint64_t IDLE_SWEEP_FRAMES = 48;

}  // namespace bivo
