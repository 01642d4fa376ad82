/*
 * Defines the enums that describe a tutorial step (its panel, its hand, its code and its current
 * state) and the actions asked of the match screen, each with a companion class that turns values
 * into names and names back into values. The companions hold no state: each keeps two compile-time
 * arrays, and both of its conversions pass enumNames to the shared BivoEnumNameTable template.
 * That helper is not given enumTypesArray, so a name's position is its only tie to an enum value.
 * Enum values must therefore run from 0 without gaps, in the same order as the names.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/types.h"

namespace bivo {

// What a tutorial step shows when it starts.
enum class BivoTutorialStepPanelType : std::int32_t {
    DELAY_1S = 0,          // no panel; the step's start time is taken
    PANEL_FULLSCREEN = 1,  // the full-screen panel, and the step waits until it is closed
    PANEL_OVERLAY = 2      // the tutorial text in the assistant bar; the step goes on at once
};

// What the pointing hand does during a step, and so when the step is over.
enum class BivoTutorialStepHandType : std::int32_t {
    HAND_NONE = 0,
    HAND_NONE_DELAY = 1,
    HAND_DRAG_OPEN_CELLS_OF_LINE_OR_COL = 2,
    HAND_OPEN_CELLS_FAR_FROM_TREES = 3,
    HAND_OPEN_CELLS_ADJACENT_TO_TENT = 4,
    HAND_CLICK_PLACE_TENTS_OF_LINECOL = 5,
    HAND_CLICK_OPEN_CELLS_OF_LINECOL = 6
};

// Names a step: its texts and its pictures. No code is numbered 04.
enum class BivoTutorialStepSeqCodeType : std::int32_t {
    EASY_00_DELAY = 0,
    EASY_01_WELCOME = 1,
    EASY_02_RULE1_ONE_TENT_PER_TREE = 2,
    EASY_03_RULE2_HEADER_NUMBER_OF_TENTS = 3,
    // From here on the value is one less than the number in the name, because 04 is skipped:
    // EASY_05 is 4 and EASY_13 is 12. Convert through the names or the enum, never by reading the
    // digits as the value.
    EASY_05_RULE4_TENTS_NOT_ADJ = 4,
    EASY_06_CLICK_CELLS_LINE_ZERO_TENTS = 5,
    EASY_07_DRAG_COL_ZERO_TENTS = 6,
    EASY_08_OPEN_CELLS_FAR_FROM_TREES = 7,
    EASY_09_CLICK_PLACE_TENT_SINGLE_POSITION_FROM_COL = 8,
    EASY_10_OPEN_CELLS_AROUND_TENT = 9,
    EASY_11_PLACE_TENT_SINGLE_POSITION_FROM_LINE = 10,
    EASY_12_PLACE_TWO_TENTS_FROM_LINE = 11,
    EASY_13_PLACE_LAST_TENT_FROM_LINE = 12
};

// The full-screen panel has a state of its own because its step waits to be closed; the overlay
// has none, as its step goes on at once.
enum class BivoTutorialCurrentStepState : std::int32_t {
    INITIALIZING = 0,
    SHOWING_FULLSCREEN_PANEL = 1,
    EXECUTING_HAND = 2,
    FINISHED = 3
};

// What the match screen must do for the tutorial, one action per frame.
enum class BivoTutorialScreenActionType : std::int32_t {
    // Zero is a real action here, not "nothing to do", so a zero-initialised value reads as a
    // request for the full-screen panel. Having no action needs to be expressed outside this enum.
    SHOW_PANEL_FULLSCREEN = 0,
    SHOW_PANEL_OVERLAY = 1,
    HAND_CLICK = 2,
    HAND_CLICK_OR_DRAG = 3,
    HAND_DRAG = 4,
    SQUARE_HIGHLIGHT_SINGLE = 5,
    SQUARE_HIGHLIGHT_MULTIPLE = 6,
    HEADER_HIGHLIGHT = 7
};

// Adding a panel type means changing the enum, both arrays and the count 3 in four places: the two
// array sizes and the two conversion calls.
class BivoTutorialStepPanelTypeMethods {
public:
    // Lets code loop over the values, which a C++ enum does not offer by itself. Being static
    // constexpr, the array is implicitly inline and can sit in a header included by many sources.
    static constexpr std::array<BivoTutorialStepPanelType, 3> enumTypesArray = {
        BivoTutorialStepPanelType::DELAY_1S, BivoTutorialStepPanelType::PANEL_FULLSCREEN,
        BivoTutorialStepPanelType::PANEL_OVERLAY};
    // The views point at string literals, which live as long as the program, so they never dangle.
    static constexpr std::array<std::string_view, 3> enumNames = {"DELAY_1S", "PANEL_FULLSCREEN",
                                                                  "PANEL_OVERLAY"};

    // The result is a std::string of the caller's own, not a view into enumNames.
    static std::string GetStringOfType(BivoTutorialStepPanelType type) {
        return BivoEnumNameTable<BivoTutorialStepPanelType, 3>::GetStringOfType(type, enumNames);
    }
    // Uses the same names as the other direction, so renaming an entry changes both at once, and
    // text written under the old name no longer equals any entry.
    static BivoTutorialStepPanelType GetTypeFromString(std::string_view text) {
        return BivoEnumNameTable<BivoTutorialStepPanelType, 3>::GetTypeFromString(text, enumNames);
    }
};

class BivoTutorialStepHandTypeMethods {
public:
    // Too many entries fail to compile, but too few do not: with six values the seventh element
    // would be filled with 0, a second HAND_NONE.
    static constexpr std::array<BivoTutorialStepHandType, 7> enumTypesArray = {
        BivoTutorialStepHandType::HAND_NONE,
        BivoTutorialStepHandType::HAND_NONE_DELAY,
        BivoTutorialStepHandType::HAND_DRAG_OPEN_CELLS_OF_LINE_OR_COL,
        BivoTutorialStepHandType::HAND_OPEN_CELLS_FAR_FROM_TREES,
        BivoTutorialStepHandType::HAND_OPEN_CELLS_ADJACENT_TO_TENT,
        BivoTutorialStepHandType::HAND_CLICK_PLACE_TENTS_OF_LINECOL,
        BivoTutorialStepHandType::HAND_CLICK_OPEN_CELLS_OF_LINECOL};
    // A missing entry here would be filled with an empty name, and each name after the gap would
    // move down one place, on to the wrong value.
    static constexpr std::array<std::string_view, 7> enumNames = {
        "HAND_NONE",
        "HAND_NONE_DELAY",
        "HAND_DRAG_OPEN_CELLS_OF_LINE_OR_COL",
        "HAND_OPEN_CELLS_FAR_FROM_TREES",
        "HAND_OPEN_CELLS_ADJACENT_TO_TENT",
        "HAND_CLICK_PLACE_TENTS_OF_LINECOL",
        "HAND_CLICK_OPEN_CELLS_OF_LINECOL"};

    static std::string GetStringOfType(BivoTutorialStepHandType type) {
        return BivoEnumNameTable<BivoTutorialStepHandType, 7>::GetStringOfType(type, enumNames);
    }
    static BivoTutorialStepHandType GetTypeFromString(std::string_view text) {
        return BivoEnumNameTable<BivoTutorialStepHandType, 7>::GetTypeFromString(text, enumNames);
    }
};

class BivoTutorialStepSeqCodeMethods {
public:
    // The codes run from 00 to 13, which is 14 numbers, less the skipped 04: hence 13 entries.
    static constexpr std::array<BivoTutorialStepSeqCodeType, 13> enumTypesArray = {
        BivoTutorialStepSeqCodeType::EASY_00_DELAY,
        BivoTutorialStepSeqCodeType::EASY_01_WELCOME,
        BivoTutorialStepSeqCodeType::EASY_02_RULE1_ONE_TENT_PER_TREE,
        BivoTutorialStepSeqCodeType::EASY_03_RULE2_HEADER_NUMBER_OF_TENTS,
        BivoTutorialStepSeqCodeType::EASY_05_RULE4_TENTS_NOT_ADJ,
        BivoTutorialStepSeqCodeType::EASY_06_CLICK_CELLS_LINE_ZERO_TENTS,
        BivoTutorialStepSeqCodeType::EASY_07_DRAG_COL_ZERO_TENTS,
        BivoTutorialStepSeqCodeType::EASY_08_OPEN_CELLS_FAR_FROM_TREES,
        BivoTutorialStepSeqCodeType::EASY_09_CLICK_PLACE_TENT_SINGLE_POSITION_FROM_COL,
        BivoTutorialStepSeqCodeType::EASY_10_OPEN_CELLS_AROUND_TENT,
        BivoTutorialStepSeqCodeType::EASY_11_PLACE_TENT_SINGLE_POSITION_FROM_LINE,
        BivoTutorialStepSeqCodeType::EASY_12_PLACE_TWO_TENTS_FROM_LINE,
        BivoTutorialStepSeqCodeType::EASY_13_PLACE_LAST_TENT_FROM_LINE};
    // Placed by enum value, not by the number in the name: EASY_08 is at index 7.
    static constexpr std::array<std::string_view, 13> enumNames = {
        "EASY_00_DELAY",
        "EASY_01_WELCOME",
        "EASY_02_RULE1_ONE_TENT_PER_TREE",
        "EASY_03_RULE2_HEADER_NUMBER_OF_TENTS",
        "EASY_05_RULE4_TENTS_NOT_ADJ",
        "EASY_06_CLICK_CELLS_LINE_ZERO_TENTS",
        "EASY_07_DRAG_COL_ZERO_TENTS",
        "EASY_08_OPEN_CELLS_FAR_FROM_TREES",
        "EASY_09_CLICK_PLACE_TENT_SINGLE_POSITION_FROM_COL",
        "EASY_10_OPEN_CELLS_AROUND_TENT",
        "EASY_11_PLACE_TENT_SINGLE_POSITION_FROM_LINE",
        "EASY_12_PLACE_TWO_TENTS_FROM_LINE",
        "EASY_13_PLACE_LAST_TENT_FROM_LINE"};

    // The name is also the middle of the step's translation keys ("TUT_OVEXPL_EASY_01_WELCOME").
    static std::string GetStringOfType(BivoTutorialStepSeqCodeType type) {
        // Changing even the spelling of a name also changes the translation keys built from it, so
        // the texts must be renamed along with it.
        return BivoEnumNameTable<BivoTutorialStepSeqCodeType, 13>::GetStringOfType(type, enumNames);
    }
    static BivoTutorialStepSeqCodeType GetTypeFromString(std::string_view text) {
        return BivoEnumNameTable<BivoTutorialStepSeqCodeType, 13>::GetTypeFromString(text,
                                                                                     enumNames);
    }
};

class BivoTutorialCurrentStepStateMethods {
public:
    static constexpr std::array<BivoTutorialCurrentStepState, 4> enumTypesArray = {
        BivoTutorialCurrentStepState::INITIALIZING,
        BivoTutorialCurrentStepState::SHOWING_FULLSCREEN_PANEL,
        BivoTutorialCurrentStepState::EXECUTING_HAND, BivoTutorialCurrentStepState::FINISHED};
    static constexpr std::array<std::string_view, 4> enumNames = {
        "INITIALIZING", "SHOWING_FULLSCREEN_PANEL", "EXECUTING_HAND", "FINISHED"};

    static std::string GetStringOfType(BivoTutorialCurrentStepState type) {
        return BivoEnumNameTable<BivoTutorialCurrentStepState, 4>::GetStringOfType(type, enumNames);
    }
    static BivoTutorialCurrentStepState GetTypeFromString(std::string_view text) {
        return BivoEnumNameTable<BivoTutorialCurrentStepState, 4>::GetTypeFromString(text,
                                                                                     enumNames);
    }
};

class BivoTutorialScreenActionTypeMethods {
public:
    static constexpr std::array<BivoTutorialScreenActionType, 8> enumTypesArray = {
        BivoTutorialScreenActionType::SHOW_PANEL_FULLSCREEN,
        BivoTutorialScreenActionType::SHOW_PANEL_OVERLAY,
        BivoTutorialScreenActionType::HAND_CLICK,
        BivoTutorialScreenActionType::HAND_CLICK_OR_DRAG,
        BivoTutorialScreenActionType::HAND_DRAG,
        BivoTutorialScreenActionType::SQUARE_HIGHLIGHT_SINGLE,
        BivoTutorialScreenActionType::SQUARE_HIGHLIGHT_MULTIPLE,
        BivoTutorialScreenActionType::HEADER_HIGHLIGHT};
    // Positions read across the rows, three to a row: HAND_DRAG, second in the second row, is at
    // index 4, its enum value.
    static constexpr std::array<std::string_view, 8> enumNames = {
        "SHOW_PANEL_FULLSCREEN",     "SHOW_PANEL_OVERLAY", "HAND_CLICK",
        "HAND_CLICK_OR_DRAG",        "HAND_DRAG",          "SQUARE_HIGHLIGHT_SINGLE",
        "SQUARE_HIGHLIGHT_MULTIPLE", "HEADER_HIGHLIGHT"};

    static std::string GetStringOfType(BivoTutorialScreenActionType type) {
        return BivoEnumNameTable<BivoTutorialScreenActionType, 8>::GetStringOfType(type, enumNames);
    }
    static BivoTutorialScreenActionType GetTypeFromString(std::string_view text) {
        return BivoEnumNameTable<BivoTutorialScreenActionType, 8>::GetTypeFromString(text,
                                                                                     enumNames);
    }
};

}  // namespace bivo
