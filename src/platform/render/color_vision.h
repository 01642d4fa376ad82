#pragma once

#include <array>
#include <string_view>

#include "platform/render/color.h"

namespace bivo {

// Colour arithmetic for checking that what is drawn can be read: contrast ratios as the web's
// accessibility guidelines define them, a simulation of the common colour vision deficiencies,
// and a perceptual distance between two colours. Colours are sRGB; alpha is ignored except by
// BlendOver.

// `top` drawn with its alpha over an opaque `bottom`.
Color BlendOver(Color top, Color bottom);

// Relative luminance, 0 (black) … 1 (white).
float RelativeLuminance(Color c);

// (lighter + 0.05) / (darker + 0.05): 1 … 21. Text needs 4.5 to pass level AA.
float ContrastRatio(Color a, Color b);

enum class ColorVisionDeficiency { PROTANOPIA, DEUTERANOPIA, TRITANOPIA };
constexpr std::array<ColorVisionDeficiency, 3> ALL_COLOR_VISION_DEFICIENCIES = {
    ColorVisionDeficiency::PROTANOPIA, ColorVisionDeficiency::DEUTERANOPIA,
    ColorVisionDeficiency::TRITANOPIA};
std::string_view ColorVisionDeficiencyName(ColorVisionDeficiency deficiency);

// How a colour looks to a viewer with the full deficiency (the published linear-RGB matrices of
// the physiological model by Machado, Oliveira and Fernandes, 2009, severity 1). Keeps alpha.
Color SimulateColorVision(Color c, ColorVisionDeficiency deficiency);

// Distance in CIELAB (D65), CIE 1976 delta E: about 2.3 is just noticeable; states that must be
// told apart at a glance want 20 or more.
float PerceptualDistance(Color a, Color b);

}  // namespace bivo
