/*
 * Turns one script line into a step, or into none when the line is too short. The number of fields
 * is checked before any is read, which keeps the fixed indexes in range, and a bad field ends the
 * parsing with an exception rather than a half-filled step.
 */
#include "tutorial/tutorial_step_data.h"

#include <string>

#include "model/text_fields.h"
#include "platform/core/format.h"
#include "platform/core/game_error.h"

namespace bivo {

std::optional<BivoTutorialStepData> BivoTutorialStepData::BuildFromTextLine(
    std::optional<std::string_view> line) {
    if (!line || line->size() <= MAX_IGNORED_LINE_CHARS) {
        return std::nullopt;
    }
    const std::vector<std::string_view> fields = SplitFields(*line, ';');
    if (fields.size() != FIELDS_PER_LINE) {
        throw GameError(FormatComposite("Tutorial - wrong number of steps: {0}", fields.size()));
    }
    BivoTutorialStepData step;
    step.diffType = BivoDifficultyTypeMethods::GetTypeFromString(fields[0]);
    step.panelType = BivoTutorialStepPanelTypeMethods::GetTypeFromString(fields[1]);
    step.handType = BivoTutorialStepHandTypeMethods::GetTypeFromString(fields[2]);
    step.seqCode = BivoTutorialStepSeqCodeMethods::GetTypeFromString(fields[3]);
    // Fields 6 and 7 count towards the total but are not read.
    step.refLine = ParseInt32(fields[4]);
    step.refCol = ParseInt32(fields[5]);
    return step;
}

}  // namespace bivo
