#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "model/types.h"
#include "tutorial/tutorial_types.h"

namespace bivo {

// One step of the tutorial script, read from one line
// "DIFF;PANEL_TYPE;HAND_TYPE;SEQ_CODE;refLine;refCol;;". refLine / refCol name the row or the
// column the step works on (-1 where it names none) or, for HAND_OPEN_CELLS_ADJACENT_TO_TENT,
// the square of the tent.
struct BivoTutorialStepData {
    // Fields of a script line, the two trailing ignored ones included.
    static constexpr std::size_t FIELDS_PER_LINE = 8;
    // Lines of this many characters or fewer are not steps.
    static constexpr std::size_t MAX_IGNORED_LINE_CHARS = 5;

    BivoDifficultyType diffType = BivoDifficultyType::EASY;
    BivoTutorialStepPanelType panelType = BivoTutorialStepPanelType::DELAY_1S;
    BivoTutorialStepHandType handType = BivoTutorialStepHandType::HAND_NONE;
    BivoTutorialStepSeqCodeType seqCode = BivoTutorialStepSeqCodeType::EASY_00_DELAY;
    std::int32_t refLine = -1;
    std::int32_t refCol = -1;

    // None for a missing line or one shorter than 6 characters. Otherwise the line must have
    // exactly 8 fields ("Tutorial - wrong number of steps: {count}"), known names ("Unknown
    // type: " + text) and decimal coordinates ("Invalid integer: [text]").
    static std::optional<BivoTutorialStepData> BuildFromTextLine(
        std::optional<std::string_view> line);

    friend bool operator==(const BivoTutorialStepData&, const BivoTutorialStepData&) = default;
};

}  // namespace bivo
