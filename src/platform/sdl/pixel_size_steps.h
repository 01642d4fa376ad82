// Pictures and texts are rasterised at a few sizes only, so that a zoom does not make a new
// texture every frame: exact up to 64 pixels, then steps of 1/32 of a power of two (66, 68, ...
// 128, 132, 136, ... 256, 264, ...), rounded up and capped.
#pragma once

#include <algorithm>

namespace bivo {

constexpr int StepPixelSize(int pixels, int maxPixels) {
    if (pixels <= 1) {
        return 1;
    }
    if (pixels <= 64) {
        return pixels;
    }
    int power = 64;
    while (power * 2 < pixels) {
        power *= 2;
    }
    const int step = std::max(1, power / 32);
    return std::min((pixels + step - 1) / step * step, maxPixels);
}

}  // namespace bivo
