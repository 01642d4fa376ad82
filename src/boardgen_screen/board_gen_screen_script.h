#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/types.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/sequence.h"

namespace bivo {

class BivoStaticBoardRaw;
class Button;
class FileOperations;
class Node;
class TextInput;

// The board generation screen, a development screen. For a range of board numbers it makes one
// board per selected difficulty with the board generator, and at the end writes the six board
// lists (one per difficulty and the boards the solver rejected) into the app's data folder. A
// second button runs the solver on one typed board line. Progress and results go to the log.
//
// Nothing here throws out of a frame: a broken input stops its run (or the solver check) with
// one error line in the log, and the screen keeps running.
class BivoBoardGenScreenScript : public Behaviour {
public:
    using BoardList = std::vector<std::shared_ptr<BivoStaticBoardRaw>>;

    // Board numbers accepted by a run (a board key holds the number below 100000).
    static constexpr std::int32_t MIN_BOARD_NUM = 1;
    static constexpr std::int32_t MAX_BOARD_NUM = 99999;
    // EXTREME and INSANE attempts give the screen a frame after the failures counted 3, 103, ...
    static constexpr std::int32_t FAILS_PER_FRAME = 100;
    static constexpr std::int32_t FAILS_FRAME_REMAINDER = 3;
    static constexpr std::int32_t INSANE_LOG_EVERY = 1000;
    static constexpr std::int32_t INSANE_LOG_REMAINDER = 997;
    static constexpr double SECONDS_BEFORE_RUN = 1.0;
    static constexpr int FRAMES_BETWEEN_BOARD_NUMS = 3;
    static constexpr const char* FAILED_SOLVER_FILENAME = "failed_solver";

    // Found by name in Awake (see board_gen_screen_layout.h).
    TextInput* linkInputFirstBoardNum = nullptr;
    TextInput* linkInputLastBoardNum = nullptr;
    TextInput* linkInputBoardRawText = nullptr;
    Button* linkButtonGenerate = nullptr;
    Button* linkButtonRunDebugSolver = nullptr;
    // The five difficulty toggles, EASY ... INSANE; each shows a "Check" child while on.
    std::array<Button*, 5> linkToggleDiff = {};

    bool generateEasy = true;
    bool generateMedium = true;
    bool generateHard = true;
    bool generateExtreme = true;
    bool generateInsane = true;

    // Pins the generator's random numbers (tests); without it every run differs.
    std::optional<std::uint64_t> randomSeed;
    // The file operations; null = the real files.
    FileOperations* files = nullptr;

    void HandleClickGenerate();
    void HandleClickRunDebugSolver();
    // Switches one difficulty on or off and shows it on its toggle.
    void HandleClickToggleDiff(BivoDifficultyType diff);

    bool IsDiffSelected(BivoDifficultyType diff) const;
    void SetDiffSelected(BivoDifficultyType diff, bool selected);
    void RefreshToggles();

    // Writes the boards, one BuildTextLine per line, to refFilename + ".txt" in the data folder:
    // whole under a temporary name first, then renamed over any existing file.
    void WriteBoards(const std::string& refFilename, const BoardList& refGeneratedBoards);

    // Generation runs started and not yet ended (written or stopped).
    int GetRunningGenerations() const { return runningGenerations_; }

protected:
    void Awake() override;

private:
    Sequence BoardGeneratorLoop();
    // The flag of one difficulty (const or not, as the script).
    template <typename Self>
    static auto& SelectedFlag(Self& self, BivoDifficultyType diff);
    FileOperations& GetFiles() const;

    int runningGenerations_ = 0;
};

}  // namespace bivo
