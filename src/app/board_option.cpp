/*
 * Turns the command line's board text into an opened match. ParseBoardChoice only reads the text,
 * while OpenBoardFromCommandLine checks the result against the save manager's board lists before
 * it changes the game manager. Only then are the language, the selection and the match set up, in
 * that order, and the match scene is requested last.
 */
#include "app/board_option.h"

#include <cctype>
#include <charconv>

#include <fmt/format.h>

#include "platform/device/engine.h"
#include "services/game_manager.h"
#include "services/scene_names.h"

namespace bivo {

std::optional<BivoBoardChoice> ParseBoardChoice(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    // Names are compared in upper case. The cast to unsigned char is needed because std::toupper
    // is undefined for negative char values.
    std::string name(text.substr(0, colon));
    for (char& ch : name) {
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    const std::string_view numberText = text.substr(colon + 1);
    int boardNum = 0;
    const auto [end, error] =
        std::from_chars(numberText.data(), numberText.data() + numberText.size(), boardNum);
    // The number has to fill the rest of the text: "EASY:5x" stops early, "EASY:" has no digits,
    // an overflowing number sets the error, and 0 or less is refused here.
    if (error != std::errc() || end != numberText.data() + numberText.size() || boardNum < 1) {
        return std::nullopt;
    }
    BivoBoardChoice choice;
    choice.boardNum = boardNum;
    // "3:7" takes this path with difficulty number 3. "6:1" falls through to the names, matches
    // none and gives no choice.
    if (name.size() == 1 && name[0] >= '1' && name[0] <= '5') {
        choice.diff = BivoDifficultyTypeMethods::GetTypeFromDiffNum(name[0] - '0');
        return choice;
    }
    for (std::size_t i = 0; i < BivoDifficultyTypeMethods::enumNames.size(); ++i) {
        if (BivoDifficultyTypeMethods::enumNames[i] == name) {
            choice.diff = BivoDifficultyTypeMethods::enumTypesArray[i];
            return choice;
        }
    }
    return std::nullopt;
}

std::optional<std::string> OpenBoardFromCommandLine(Engine& engine, BivoGameManager& gameManager,
                                                    std::string_view text) {
    const std::optional<BivoBoardChoice> choice = ParseBoardChoice(text);
    if (!choice.has_value()) {
        return "--board wants DIFF:N, a difficulty (EASY, MEDIUM, HARD, EXTREME, INSANE) and a "
               "board number, like EASY:5";
    }
    const int count = gameManager.saveManager->GetCountOfBoardsByDiff(choice->diff);
    // Only the upper bound is tested, since the parser already refused numbers below 1.
    if (choice->boardNum > count) {
        return fmt::format("No board {0} of {1} (there are {2})", choice->boardNum,
                           BivoDifficultyTypeMethods::GetStringOfType(choice->diff), count);
    }
    if (gameManager.saveManager->GetStaticBoardData(choice->diff, choice->boardNum) == nullptr) {
        return fmt::format("Board {0} of {1} is unavailable: its line in the board list is broken",
                           choice->boardNum,
                           BivoDifficultyTypeMethods::GetStringOfType(choice->diff));
    }
    // What the main menu does when the game opens on it: the frame rate of the game and the
    // language of the device.
    engine.GetSystem().SetTargetFrameRate(24);
    gameManager.translationManager->SetLanguageAndLoad(gameManager.GetDeviceLanguage());
    // Both selection fields must be set before the match starts, and a null currentMatch
    // afterwards means failure, so the scene is not requested.
    gameManager.selectedDiff = choice->diff;
    gameManager.selectedBoardNum = choice->boardNum;
    gameManager.saveManager->StartOrContinueSelectedMatch();
    if (gameManager.currentMatch == nullptr) {
        return "The board could not be opened";
    }
    engine.LoadScene(SCENE_MATCH);
    return std::nullopt;
}

}  // namespace bivo
