// The board's palettes as every player reads them: counts and labels against what they stand on,
// and the states a player must tell apart, for plain vision and the colour vision deficiencies.
#include <gtest/gtest.h>

#include "match_screen/header_square_script.h"
#include "match_screen/inner_square_script.h"
#include "platform/render/color_vision.h"
#include "services/board_palette.h"

namespace bivo {
namespace {

TEST(BoardPalette, TheStandardPaletteIsTheGamesOwnLook) {
    const BivoBoardPalette& standard = GetBoardPalette(BivoPaletteType::STANDARD);
    EXPECT_EQ(standard.squareUnknown,
              *ParseHtmlColor(BivoInnerSquareScript::COLOR_BKG_UNKNOWN_HTML));
    EXPECT_EQ(standard.squareGrass, *ParseHtmlColor(BivoInnerSquareScript::COLOR_BKG_GRASS_HTML));
    EXPECT_EQ(standard.countNeutral, BivoHeaderSquareScript::COLOR_NEUTRAL_TENTS);
    EXPECT_EQ(standard.countCorrect, BivoHeaderSquareScript::COLOR_CORRECT_TENTS);
    EXPECT_EQ(standard.countIncorrect, BivoHeaderSquareScript::COLOR_INCORRECT_TENTS);
    for (BivoPaletteType type : BivoPaletteTypeMethods::enumTypesArray) {
        EXPECT_EQ(GetBoardPalette(type).type, type);
    }
}

// Counts and labels pass level AA (4.5 : 1) in the colour-blind-safe and the dark palettes.
// (The standard palette keeps the game's look; its figures are in the notes.)
TEST(BoardPalette, CountsAndLabelsPassAaInTheColourBlindAndDarkPalettes) {
    for (BivoPaletteType type : {BivoPaletteType::COLOR_BLIND, BivoPaletteType::DARK}) {
        for (const BivoPaletteContrast& row : ListBoardTextContrasts(GetBoardPalette(type))) {
            EXPECT_GE(row.ratio, 4.5f)
                << BivoPaletteTypeMethods::GetStringOfType(type) << ": " << row.what;
        }
    }
}

// Every pair of states of a group stays clearly apart in the colour-blind-safe palette for the
// two red-green deficiencies (and for plain vision), where the standard red and green counts
// come close.
TEST(BoardPalette, TheColourBlindPaletteKeepsEveryStateApartForRedGreenDeficiencies) {
    constexpr float APART = 15.0f;  // CIELAB delta E; 2.3 is just noticeable
    auto closest = [](BivoPaletteType type, auto see) {
        const std::vector<BivoPaletteState> states = ListBoardStateColors(GetBoardPalette(type));
        float best = 1e9f;
        for (std::size_t i = 0; i < states.size(); ++i) {
            for (std::size_t j = i + 1; j < states.size(); ++j) {
                if (states[i].group == states[j].group) {
                    best = std::min(best,
                                    PerceptualDistance(see(states[i].color), see(states[j].color)));
                }
            }
        }
        return best;
    };
    auto plain = [](Color c) { return c; };
    EXPECT_GE(closest(BivoPaletteType::COLOR_BLIND, plain), APART);
    for (ColorVisionDeficiency d :
         {ColorVisionDeficiency::PROTANOPIA, ColorVisionDeficiency::DEUTERANOPIA}) {
        auto see = [d](Color c) { return SimulateColorVision(c, d); };
        EXPECT_GE(closest(BivoPaletteType::COLOR_BLIND, see), APART)
            << ColorVisionDeficiencyName(d);
        EXPECT_GE(closest(BivoPaletteType::DARK, see), APART) << ColorVisionDeficiencyName(d);
    }
    // The check can fail: the standard met and wrong counts come close under deuteranopia.
    EXPECT_LT(closest(BivoPaletteType::STANDARD,
                      [](Color c) {
                          return SimulateColorVision(c, ColorVisionDeficiency::DEUTERANOPIA);
                      }),
              APART);
}

TEST(ColorVision, ContrastAndSimulationMatchKnownValues) {
    EXPECT_NEAR(ContrastRatio(Color::White(), Color::Black()), 21.0f, 0.01f);
    EXPECT_NEAR(ContrastRatio(Color::FromBytes(0x77, 0x77, 0x77), Color::White()), 4.48f, 0.02f);
    EXPECT_EQ(ContrastRatio(Color::FromBytes(10, 200, 30), Color::FromBytes(10, 200, 30)), 1.0f);
    // Greys look the same to everyone; pure red and green come together for the red-green
    // deficiencies and stay apart for tritanopia.
    const Color grey = Color::FromBytes(128, 128, 128);
    const Color red = Color::FromBytes(220, 40, 40);
    const Color green = Color::FromBytes(40, 160, 40);
    for (ColorVisionDeficiency d : ALL_COLOR_VISION_DEFICIENCIES) {
        EXPECT_LT(PerceptualDistance(SimulateColorVision(grey, d), grey), 1.0f)
            << ColorVisionDeficiencyName(d);
    }
    const float normal = PerceptualDistance(red, green);
    auto apart = [&](ColorVisionDeficiency d) {
        return PerceptualDistance(SimulateColorVision(red, d), SimulateColorVision(green, d));
    };
    EXPECT_LT(apart(ColorVisionDeficiency::DEUTERANOPIA), normal / 2.0f);
    EXPECT_LT(apart(ColorVisionDeficiency::PROTANOPIA), normal / 2.0f);
    EXPECT_GT(apart(ColorVisionDeficiency::TRITANOPIA), normal / 2.0f);
    EXPECT_EQ(BlendOver(Color{1.0f, 1.0f, 1.0f, 0.5f}, Color::Black()),
              (Color{0.5f, 0.5f, 0.5f, 1.0f}));
}

}  // namespace
}  // namespace bivo
