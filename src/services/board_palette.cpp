#include "services/board_palette.h"

#include "platform/render/color_vision.h"

namespace bivo {

namespace {

// The game's own greens.
const BivoBoardPalette STANDARD_PALETTE{
    BivoPaletteType::STANDARD,
    Color::FromBytes(27, 94, 53),
    Color::White(),
    Color::FromBytes(0x22, 0x87, 0x49),
    Color::FromBytes(0x27, 0xd1, 0x69),
    Color{0.412f, 0.231f, 0.314f, 1.0f},
    Color{1.0f, 1.0f, 0.0f, 0.9f},
    Color::FromBytes(192, 255, 190, 255),
    Color::FromBytes(154, 255, 152, 119),
    Color::FromBytes(255, 135, 135, 255),
    true,
    "",
    Color::FromBytes(12, 58, 32, 215),
    Color::FromBytes(14, 64, 35),
    Color::FromBytes(220, 255, 220, 200),
    Color::FromBytes(230, 255, 230),
    {"", "", "", ""},
};

// States kept apart for players who confuse red and green: the counts go white (open), pale blue
// (met) and amber, bold and marked (wrong), which stay three different colours under protanopia
// and deuteranopia and are told by weight and mark as well; squares pulse blue; balloons take the
// colours of a colour-blind-safe set and carry a symbol of their own (!, +, x and =). The squares
// keep the game's greens, which differ in lightness, not only in hue.
const BivoBoardPalette COLOR_BLIND_PALETTE{
    BivoPaletteType::COLOR_BLIND,
    Color::FromBytes(27, 94, 53),
    Color::White(),
    Color::FromBytes(0x22, 0x87, 0x49),
    Color::FromBytes(0x27, 0xd1, 0x69),
    Color{0.16f, 0.36f, 0.72f, 1.0f},
    Color{1.0f, 1.0f, 1.0f, 0.95f},
    Color::FromBytes(250, 250, 250),
    Color::FromBytes(190, 215, 240),
    Color::FromBytes(255, 196, 61),
    false,
    "!",
    Color::FromBytes(8, 40, 22, 225),
    Color::FromBytes(10, 48, 26),
    Color::FromBytes(235, 240, 235, 220),
    Color::FromBytes(250, 250, 250),
    {"balloon_cb_missing_tree.svg", "balloon_cb_missing_tent.svg", "balloon_cb_adjacent.svg",
     "balloon_cb_shared_tent.svg"},
};

// Low light for evening play: a near-black board, dim squares whose two states still differ
// clearly in lightness, soft light counts.
const BivoBoardPalette DARK_PALETTE{
    BivoPaletteType::DARK,
    Color::FromBytes(14, 20, 17),
    Color{14.0f / 27.0f, 20.0f / 94.0f, 17.0f / 53.0f, 1.0f},  // the meadow's green to near black
    Color::FromBytes(38, 54, 45),
    Color::FromBytes(76, 122, 93),
    Color{0.36f, 0.25f, 0.42f, 1.0f},
    Color{1.0f, 0.85f, 0.25f, 0.9f},
    Color::FromBytes(226, 232, 228),
    Color::FromBytes(120, 168, 200),
    Color::FromBytes(255, 170, 90),
    true,
    "!",
    Color::FromBytes(6, 10, 8, 220),
    Color::FromBytes(8, 12, 10),
    Color::FromBytes(200, 210, 204, 200),
    Color::FromBytes(222, 228, 224),
    {"", "", "", ""},
};

}  // namespace

const BivoBoardPalette& GetBoardPalette(BivoPaletteType type) {
    switch (type) {
        case BivoPaletteType::COLOR_BLIND:
            return COLOR_BLIND_PALETTE;
        case BivoPaletteType::DARK:
            return DARK_PALETTE;
        case BivoPaletteType::STANDARD:
            break;
    }
    return STANDARD_PALETTE;
}

std::vector<BivoPaletteContrast> ListBoardTextContrasts(const BivoBoardPalette& palette) {
    const Color board = palette.boardBkg.WithAlpha(1.0f);
    const Color backdrop = BlendOver(palette.headerBackdrop, palette.squareGrass.WithAlpha(1.0f));
    std::vector<BivoPaletteContrast> rows = {
        {"open count, on the board", palette.countNeutral, board},
        {"met count, on the board", palette.countCorrect, board},
        {"wrong count, on the board", palette.countIncorrect, board},
        {"open count, floating", palette.countNeutral, backdrop},
        {"met count, floating", palette.countCorrect, backdrop},
        {"wrong count, floating", palette.countIncorrect, backdrop},
        {"row and column label (#n)", palette.headerSeqNum, board},
        {"board title", palette.worldTitle, board},
    };
    for (BivoPaletteContrast& row : rows) {
        row.text = BlendOver(row.text, row.background);
        row.ratio = ContrastRatio(row.text, row.background);
    }
    return rows;
}

std::vector<BivoPaletteState> ListBoardStateColors(const BivoBoardPalette& palette) {
    const Color board = palette.boardBkg.WithAlpha(1.0f);
    const Color& h = palette.squareHighlight;
    return {
        {"counts", "open", BlendOver(palette.countNeutral, board)},
        {"counts", "met", BlendOver(palette.countCorrect, board)},
        {"counts", "wrong", BlendOver(palette.countIncorrect, board)},
        {"squares", "unknown", palette.squareUnknown.WithAlpha(1.0f)},
        {"squares", "grass", palette.squareGrass.WithAlpha(1.0f)},
        {"squares", "pulse", Color{h.r, h.g, h.b, 1.0f}},
    };
}

}  // namespace bivo
