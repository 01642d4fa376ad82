#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "persistence/palette_type.h"
#include "platform/render/color.h"

namespace bivo {

// The colours (and the few shapes and weights that go with them) the board is drawn in. Every
// state a player must tell apart has its entry here; the match screen's views read the palette
// of their screen instead of colours of their own.
struct BivoBoardPalette {
    BivoPaletteType type = BivoPaletteType::STANDARD;
    // The board's background (behind the squares and the fixed counts) as it reads, and the
    // tint laid on the meadow picture drawn there to make it so.
    Color boardBkg;
    Color boardBkgTint;
    Color squareUnknown;
    Color squareGrass;
    // A pulsing square (an issue shown, a hint): this colour times 0.5 … 1.5.
    Color squareHighlight;
    Color linkArrow;

    // Row and column counts: still open, met, and wrong (too many tents, or too few room left).
    Color countNeutral;
    Color countCorrect;
    Color countIncorrect;
    bool countNeutralBold = true;
    // Put after a wrong count ("3/2!"), so a wrong count is told by its shape as well.
    std::string_view countIncorrectMark;
    // Backdrop of a floating count, the blank corner where the floating bands cross, the small
    // "#n" labels and the board's title.
    Color headerBackdrop;
    Color headersCorner;
    Color headerSeqNum;
    Color worldTitle;

    // Balloon pictures by BivoSquareErrorBalloonType (tent without tree, tree without tent,
    // adjacent tents, tree without a tent of its own); files in resources/sprites/, empty for the
    // square template's own.
    std::array<std::string_view, 4> balloonSprites;
};

// The palette of a type; every type has one.
const BivoBoardPalette& GetBoardPalette(BivoPaletteType type);

// A text of the board and what it stands on, as drawn (see-through colours laid over their
// background), with its contrast ratio.
struct BivoPaletteContrast {
    std::string_view what;
    Color text;
    Color background;
    float ratio = 1.0f;
};
// Every count and label of the board against its background: on the board beside it, and on a
// floating count's backdrop over a grass square (the lightest square under it).
std::vector<BivoPaletteContrast> ListBoardTextContrasts(const BivoBoardPalette& palette);

// Colours that must stay apart from each other within their group, as drawn.
struct BivoPaletteState {
    std::string_view group;
    std::string_view what;
    Color color;
};
// The three count states on the board, and the square states (unknown, grass, a pulse at its
// middle strength).
std::vector<BivoPaletteState> ListBoardStateColors(const BivoBoardPalette& palette);

}  // namespace bivo
