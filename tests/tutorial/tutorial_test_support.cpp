/*
 * Turns screen actions into short strings, so that tests can compare whole sequences as readable
 * text. The result starts with the name of the action type, and the switch appends only the fields
 * that matter for that type; a type without a case yields its name alone. The overload for a
 * vector applies this to each action and keeps the order.
 */
#include "tutorial/tutorial_test_support.h"

#include <fmt/format.h>

namespace bivo::test {

std::string Describe(const BivoTutorialScreenAction& action) {
    std::string out = BivoTutorialScreenActionTypeMethods::GetStringOfType(action.actionType);
    using T = BivoTutorialScreenActionType;
    switch (action.actionType) {
        case T::SHOW_PANEL_FULLSCREEN:
        case T::SHOW_PANEL_OVERLAY:
            out +=
                fmt::format(" {}", BivoTutorialStepSeqCodeMethods::GetStringOfType(action.seqCode));
            break;
        case T::HAND_CLICK:
        case T::HAND_CLICK_OR_DRAG:
            out += fmt::format(" {},{} {}", action.refLineA, action.refColA,
                               BivoSquareStateMethods::GetStringOfType(action.targetState));
            break;
        case T::HAND_DRAG:
            out += fmt::format(" {},{} {},{}", action.refLineA, action.refColA, action.refLineB,
                               action.refColB);
            break;
        case T::SQUARE_HIGHLIGHT_SINGLE:
        case T::HEADER_HIGHLIGHT:
            out += fmt::format(" {},{}", action.refLineA, action.refColA);
            break;
        case T::SQUARE_HIGHLIGHT_MULTIPLE:
            for (std::size_t i = 0; i < action.multipleSquaresLines->size(); ++i) {
                out += fmt::format(" {},{}", (*action.multipleSquaresLines)[i],
                                   (*action.multipleSquaresCols)[i]);
            }
            break;
    }
    return out;
}

std::vector<std::string> Describe(const std::vector<BivoTutorialScreenAction>& actions) {
    std::vector<std::string> out;
    for (const auto& a : actions) {
        out.push_back(Describe(a));
    }
    return out;
}

}  // namespace bivo::test
