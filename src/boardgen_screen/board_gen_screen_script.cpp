/*
 * Runs the board generation screen: it keeps the chosen difficulties, makes boards for a range of
 * numbers and checks a typed board line with the solver. Awake links the widgets and their clicks,
 * and each press on the generate button starts a BoardGeneratorLoop coroutine. The loop collects
 * boards in memory, waiting for frames between steps, and passes the lists to WriteBoards only
 * after the last number. Errors of a run or of a solver check end in the log.
 */
#include "boardgen_screen/board_gen_screen_script.h"

#include <cstddef>
#include <exception>
#include <filesystem>
#include <string>

#include "boardgen_screen/board_gen_screen_layout.h"
#include "model/board_raw.h"
#include "model/text_fields.h"
#include "persistence/save_manager.h"
#include "platform/core/format.h"
#include "platform/core/game_error.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/file_operations.h"
#include "platform/storage/posix_file_operations.h"
#include "platform/ui/button.h"
#include "platform/ui/text_input.h"
#include "solver/board_generator.h"
#include "solver/boardgen_solver.h"

namespace bivo {

namespace {

// A board number of a run; a text that is no decimal integer fails with the game's number-parse
// error ("Invalid integer: [...]").
std::int32_t ReadBoardNum(const TextInput* input, const char* name) {
    // A missing field is reported by name here. BoardGeneratorLoop catches this error as well as a
    // parse error, so either one ends the run before any board is made.
    if (input == nullptr) {
        throw GameError(std::string("Board number field missing: ") + name);
    }
    return ParseInt32(input->GetText());
}

}  // namespace

void BivoBoardGenScreenScript::Awake() {
    World& world = GetWorld();
    // Both lookups give null when the node is missing or does not carry the wanted behaviour.
    // Every use of these links therefore has to test for null.
    const auto input = [&](const char* path) -> TextInput* {
        Node* node = world.FindNode(path);
        return node != nullptr ? node->GetBehaviour<TextInput>() : nullptr;
    };
    const auto button = [&](const std::string& path) -> Button* {
        Node* node = world.FindNode(path);
        return node != nullptr ? node->GetBehaviour<Button>() : nullptr;
    };
    linkInputFirstBoardNum = input(board_gen_layout::PATH_INPUT_FIRST_BOARD_NUM);
    linkInputLastBoardNum = input(board_gen_layout::PATH_INPUT_LAST_BOARD_NUM);
    linkInputBoardRawText = input(board_gen_layout::PATH_INPUT_BOARD_RAW_TEXT);
    linkButtonGenerate = button(board_gen_layout::PATH_BUTTON_GENERATE);
    linkButtonRunDebugSolver = button(board_gen_layout::PATH_BUTTON_RUN_DEBUG_SOLVER);
    for (const BivoDifficultyType diff : BivoDifficultyTypeMethods::enumTypesArray) {
        linkToggleDiff[static_cast<std::size_t>(diff)] = button(board_gen_layout::TogglePath(diff));
    }

    if (linkButtonGenerate != nullptr) {
        Listen(linkButtonGenerate->onClick, [this] { HandleClickGenerate(); });
    }
    if (linkButtonRunDebugSolver != nullptr) {
        Listen(linkButtonRunDebugSolver->onClick, [this] { HandleClickRunDebugSolver(); });
    }
    for (const BivoDifficultyType diff : BivoDifficultyTypeMethods::enumTypesArray) {
        if (Button* toggle = linkToggleDiff[static_cast<std::size_t>(diff)]) {
            // diff is captured by value because the loop variable is gone by the time the click
            // arrives.
            Listen(toggle->onClick, [this, diff] { HandleClickToggleDiff(diff); });
        }
    }
    // Brings the check marks in line with the initial flags before the first click.
    RefreshToggles();
}

// The template lets one switch serve both callers: IsDiffSelected passes a const object and gets a
// const reference, SetDiffSelected gets one it can assign to. A new difficulty needs a case here,
// or it ends in the throw.
template <typename Self>
auto& BivoBoardGenScreenScript::SelectedFlag(Self& self, BivoDifficultyType diff) {
    switch (diff) {
        case BivoDifficultyType::EASY:
            return self.generateEasy;
        case BivoDifficultyType::MEDIUM:
            return self.generateMedium;
        case BivoDifficultyType::HARD:
            return self.generateHard;
        case BivoDifficultyType::EXTREME:
            return self.generateExtreme;
        case BivoDifficultyType::INSANE:
            return self.generateInsane;
    }
    throw GameError("Unknown type: " + std::to_string(static_cast<int>(diff)));
}

bool BivoBoardGenScreenScript::IsDiffSelected(BivoDifficultyType diff) const {
    return SelectedFlag(*this, diff);
}

void BivoBoardGenScreenScript::SetDiffSelected(BivoDifficultyType diff, bool selected) {
    SelectedFlag(*this, diff) = selected;
    // Changing a flag through this method keeps its check mark in step; writing the flag directly
    // would leave the old mark showing.
    RefreshToggles();
}

void BivoBoardGenScreenScript::HandleClickToggleDiff(BivoDifficultyType diff) {
    SetDiffSelected(diff, !IsDiffSelected(diff));
}

void BivoBoardGenScreenScript::RefreshToggles() {
    for (const BivoDifficultyType diff : BivoDifficultyTypeMethods::enumTypesArray) {
        Button* toggle = linkToggleDiff[static_cast<std::size_t>(diff)];
        if (toggle == nullptr) {
            continue;
        }
        if (Node* check = toggle->GetNode().FindChild(board_gen_layout::TOGGLE_CHECK_NAME)) {
            check->SetActive(IsDiffSelected(diff));
        }
    }
}

void BivoBoardGenScreenScript::HandleClickGenerate() {
    // Every press starts its own run; a run already going carries on beside it.
    ++runningGenerations_;
    // A result of 0 is taken as no run started, so the count is given back here. A started run
    // gives back its own at the end of BoardGeneratorLoop.
    if (StartSequence(BoardGeneratorLoop()) == 0) {
        --runningGenerations_;
    }
}

void BivoBoardGenScreenScript::HandleClickRunDebugSolver() {
    const std::string text =
        linkInputBoardRawText != nullptr ? linkInputBoardRawText->GetText() : "";
    try {
        const auto board = BivoStaticBoardRaw::BuildFromTextLine(text, true);
        // The solver runs inside the click handler, so the screen stands still until it returns.
        const bool solvable = BivoBoardgenSolver::RunSolver(*board);
        Log::Info(std::string("Match solvable? ") + (solvable ? "True" : "False"));
    } catch (const std::exception& e) {
        // A broken line is the developer's typing: its own error text, and the screen goes on.
        Log::Error(e.what());
    }
}

FileOperations& BivoBoardGenScreenScript::GetFiles() const {
    return files != nullptr ? *files : PosixFileOperations::Default();
}

void BivoBoardGenScreenScript::WriteBoards(const std::string& refFilename,
                                           const BoardList& refGeneratedBoards) {
    // The app's data folder, resolved (and made) when a run writes.
    const std::filesystem::path folder = EnsureDataFolder();
    const std::filesystem::path path = folder / (refFilename + ".txt");
    const std::filesystem::path temp = folder / (refFilename + ".txt.tmp");
    Log::Info(FormatComposite("Writing boards... Diff[{0}] Count[{1}] Path[{2}]", refFilename,
                              refGeneratedBoards.size(), path.string()));
    // Every board's line ends with a newline, and an empty list gives an empty text.
    std::string text;
    for (const auto& board : refGeneratedBoards) {
        text += board->BuildTextLine();
        text.push_back('\n');
    }
    FileOperations& fileOps = GetFiles();
    try {
        // The text goes to a temporary file first and is then moved over the real one, so a failed
        // write leaves the previous list in place. Nothing suspends between the two calls, so runs
        // going side by side cannot mix their temporary files.
        fileOps.WriteAllText(temp, text);
        fileOps.Move(temp, path);
    } catch (...) {
        try {
            fileOps.Delete(temp);
        } catch (const std::exception&) {
            // The first failure is the one worth reporting.
        }
        // The inner handler has ended by now, so this rethrows the write or move error, not one
        // from the clean-up.
        throw;
    }
}

Sequence BivoBoardGenScreenScript::BoardGeneratorLoop() {
    // A coroutine on the main thread: an error escaping it would end the frame loop, so the
    // whole run is caught here and reported as one line.
    try {
        std::array<BoardList, 5> boardsByDiff;
        BoardList boardsFailedSolver;
        // A set randomSeed fixes where the random numbers start; otherwise the generator gets a
        // default-made source.
        SeededRandom random = randomSeed ? SeededRandom(*randomSeed) : SeededRandom();
        BivoBoardGenerator generator(random);
        // 64 bits so that the step past the last number cannot overflow.
        std::int64_t currentBoardNum =
            ReadBoardNum(linkInputFirstBoardNum, "linkInputFirstBoardNum");
        const std::int64_t lastBoardNum =
            ReadBoardNum(linkInputLastBoardNum, "linkInputLastBoardNum");
        // A reversed range such as 5 to 3 skips this check; the loop below then runs zero times
        // and the lists are written empty.
        if (currentBoardNum <= lastBoardNum &&
            (currentBoardNum < MIN_BOARD_NUM || lastBoardNum > MAX_BOARD_NUM)) {
            throw GameError(FormatComposite("Board numbers must be within {0} and {1}: {2} / {3}",
                                            MIN_BOARD_NUM, MAX_BOARD_NUM, currentBoardNum,
                                            lastBoardNum));
        }
        // The numbers are read before this wait, so editing the fields afterwards does not affect
        // the run. The toggles are read again for each board number, so those can still change it.
        co_await WaitSeconds(SECONDS_BEFORE_RUN);

        while (currentBoardNum <= lastBoardNum) {
            // The cast loses nothing: both ends were parsed as 32-bit integers and the value is
            // not above the last one.
            const auto b = static_cast<std::int32_t>(currentBoardNum);
            // These three get their board from a single call, with no frame wait between them.
            for (const BivoDifficultyType diff :
                 {BivoDifficultyType::EASY, BivoDifficultyType::MEDIUM, BivoDifficultyType::HARD}) {
                if (IsDiffSelected(diff)) {
                    boardsByDiff[static_cast<std::size_t>(diff)].push_back(
                        generator.GenerateWithSolver(diff, b, &boardsFailedSolver));
                }
            }
            for (const BivoDifficultyType diff :
                 {BivoDifficultyType::EXTREME, BivoDifficultyType::INSANE}) {
                if (!IsDiffSelected(diff)) {
                    continue;
                }
                const bool isInsane = diff == BivoDifficultyType::INSANE;
                std::int64_t numTries = 0;
                // Here one attempt may give null, so the attempts are repeated until one succeeds,
                // with no upper limit. Switching the toggle off does not end a search already
                // under way.
                while (true) {
                    auto board =
                        generator.GenerateWithSolverSingleAttempt(diff, b, &boardsFailedSolver);
                    if (board != nullptr) {
                        // numTries counts failures only, so a board found at once is logged "after
                        // 0 tries". The message has to come before the move below, which empties
                        // the pointer.
                        Log::Info(FormatComposite(
                            isInsane ? "INSANE-{2}: Generated Size[{1}] after {0} tries"
                                     : "EXTREME-{2}: Generated Size[{1}] after {0} tries",
                            numTries, board->lines, b));
                        boardsByDiff[static_cast<std::size_t>(diff)].push_back(std::move(board));
                        break;
                    }
                    // Two counts are in use: after the first failure before is 0 and numTries is
                    // 1. The log line tests the new count, the frame wait the old one.
                    const std::int64_t before = numTries++;
                    if (isInsane && numTries % INSANE_LOG_EVERY == INSANE_LOG_REMAINDER) {
                        Log::Info("Insane - Accum tries: " + std::to_string(numTries));
                    }
                    if (before % FAILS_PER_FRAME == FAILS_FRAME_REMAINDER) {
                        // Hands the main thread back for a frame, so the window keeps drawing
                        // during a long search.
                        co_await WaitFrames(1);
                    }
                }
            }
            ++currentBoardNum;
            co_await WaitFrames(FRAMES_BETWEEN_BOARD_NUMS);
        }

        // Reached only when every number is done, so an earlier error writes no list at all. If
        // one write fails, the lists before it stay written and the rest are skipped.
        for (const BivoDifficultyType diff : BivoDifficultyTypeMethods::enumTypesArray) {
            WriteBoards(BivoSaveManager::GetStaticBoardsFilename(diff),
                        boardsByDiff[static_cast<std::size_t>(diff)]);
        }
        WriteBoards(FAILED_SOLVER_FILENAME, boardsFailedSolver);
    } catch (const std::exception& e) {
        Log::Error(std::string("Board generation stopped: ") + e.what());
    }
    // Placed after the handler so that a finished run and a run stopped by a caught error both
    // lower the count.
    --runningGenerations_;
}

}  // namespace bivo
