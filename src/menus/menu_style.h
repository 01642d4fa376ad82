#pragma once

#include <string>
#include <vector>

#include "model/types.h"
#include "platform/render/color.h"
#include "platform/render/math.h"

namespace bivo {

class Node;

// Colours and small pieces shared by the main menu and the board selection.
namespace menu_style {

inline constexpr Color BACKGROUND = Color::FromBytes(0x22, 0x87, 0x49);
inline constexpr Color BACKGROUND_BAND = Color::FromBytes(0x1c, 0x74, 0x3e);
inline constexpr Color TEXT_DARK = Color::FromBytes(0x2d, 0x3b, 0x33);
inline constexpr Color TEXT_SOFT = Color::FromBytes(0xd7, 0xf5, 0xe1);
inline constexpr Color PANEL = Color::FromBytes(0xff, 0xf7, 0xe6);
inline constexpr Color DIM = Color::FromBytes(0, 0, 0, 150);
inline constexpr Color GREEN_BUTTON = Color::FromBytes(0x3f, 0xbf, 0x6f);
inline constexpr Color BLUE_BUTTON = Color::FromBytes(0x2f, 0x9f, 0xd8);
inline constexpr Color GREY_BUTTON = Color::FromBytes(0x8a, 0x9a, 0x90);
inline constexpr Color SOUND_ON_BUTTON = Color::FromBytes(0x2f, 0xae, 0x5f);
inline constexpr Color TILE = Color::FromBytes(0x2f, 0xae, 0x5f);

// The colour of a difficulty's button and tiles.
Color DifficultyColor(BivoDifficultyType diff);

// The translation key of a difficulty's name ("TextTransDiffEasy" ...).
std::string DifficultyNameKey(BivoDifficultyType diff);

// The coin counter of the top bars: a dark strip with the coin and the label "TextTotalCoins".
// Anchored at anchorAndPivot of its parent, moved by offset.
Node& CreateCoinsBox(Node& parent, Vec2 anchorAndPivot, Vec2 offset);

// A full-screen dimming layer that blocks touches ("ContainerPanels").
Node& CreatePanelsContainer(Node& canvas);

// A label whose node name is its translation key; the screen's translation pool fills it.
Node& CreateTranslatedLabel(Node& parent, const std::string& key, Vec2 size, float fontSize,
                            Color color, std::vector<Node*>& translated, bool bold = false);

// Fixed size at an anchor that is also the pivot, moved by position.
void Place(Node& node, Vec2 anchorAndPivot, Vec2 size, Vec2 position);
// A picture that lets touches through to what lies under it.
void NoRaycast(Node& node);

// The top bar of the pages opened from the main menu ("TopBar"): the home button
// "ButtonReturn" on the left, the translated title (its node name is titleKey) centred in the
// room the coin box on the right leaves, made smaller if need be.
Node& CreatePageTopBar(Node& canvas, const std::string& titleKey, std::vector<Node*>& translated);

}  // namespace menu_style
}  // namespace bivo
