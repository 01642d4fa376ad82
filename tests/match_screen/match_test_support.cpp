/*
 * Turns boards drawn as text rows into the line format the board parser reads, and runs a match
 * screen on a headless engine with the rest of the game faked. A drawing passes through
 * MatchBoardLine to the parser, and Open makes the resulting match part of the FakeGame before it
 * starts the scene. The services given to the screen hold a reference to that same FakeGame, so a
 * test reads there what the screen asked for. Open has to come before the screen lookup and the
 * taps, and WaitForBoard before a test relies on taps.
 */
#include "match_test_support.h"

#include <filesystem>

#include <functional>
#include <stdexcept>

#include "match_screen/match_screen_layout.h"
#include "match_screen/match_screen_script.h"
#include "model/types.h"

namespace bivo::test {

void FakeGame::UseLanguage(BivoLanguageType language) {
    // Static, so the pointer handed to the manager stays valid however long a test keeps the
    // texts.
    static const ResourceLocator shipped{std::filesystem::path(BIVO_SOURCE_RESOURCES_DIR)};
    texts = std::make_shared<BivoTranslationManager>(nullptr, &shipped);
    texts->SetLanguageAndLoad(language);
}

namespace {

std::string Join(const std::vector<int>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += std::to_string(values[i]);
    }
    return out;
}

}  // namespace

std::string MatchBoardLine(const std::vector<std::string>& rows, BivoDifficultyType diff,
                           int boardNum) {
    const int lines = static_cast<int>(rows.size());
    // The first row sets the width, so the rows must be equally long; a drawing without rows
    // throws here.
    const int cols = static_cast<int>(rows.at(0).size());
    std::vector<int> trees, tents, lineCounts(static_cast<std::size_t>(lines), 0),
        colCounts(static_cast<std::size_t>(cols), 0);
    for (int l = 0; l < lines; ++l) {
        for (int c = 0; c < cols; ++c) {
            const char ch = rows[static_cast<std::size_t>(l)][static_cast<std::size_t>(c)];
            if (ch == 'T') {
                // Squares are numbered row by row: on a board 6 wide, (2, 3) is 2 * 6 + 3 = 15.
                trees.push_back(l * cols + c);
            } else if (ch == '#') {
                tents.push_back(l * cols + c);
                ++lineCounts[static_cast<std::size_t>(l)];
                ++colCounts[static_cast<std::size_t>(c)];
            }
        }
    }
    // Pair every tree with a tent next to it (augmenting paths).
    std::vector<int> owner(tents.size(), -1);
    // Compares lines and columns, not raw numbers: 5 and 6 on a board 6 wide are (0, 5) and (1,
    // 0), which do not touch.
    const auto next = [&](int tree, int tent) {
        const int dl = tree / cols - tent / cols, dc = tree % cols - tent % cols;
        return (dl == 0 && (dc == 1 || dc == -1)) || (dc == 0 && (dl == 1 || dl == -1));
    };
    // Finds tree t a tent: a free one is taken at once, an owned one only if its owner can move to
    // another. If tree 0 holds A and tree 1 touches only A, tree 0 moves to B. Owners change only
    // on success, so a failed search leaves the pairs as they were.
    std::function<bool(int, std::vector<bool>&)> augment = [&](int t, std::vector<bool>& seen) {
        for (std::size_t k = 0; k < tents.size(); ++k) {
            if (!seen[k] && next(trees[static_cast<std::size_t>(t)], tents[k])) {
                seen[k] = true;
                if (owner[k] < 0 || augment(owner[k], seen)) {
                    owner[k] = t;
                    return true;
                }
            }
        }
        return false;
    };
    for (std::size_t t = 0; t < trees.size(); ++t) {
        // Fresh for each tree; within one search it keeps a tent from being tried twice, which
        // ends the recursion.
        std::vector<bool> seen(tents.size(), false);
        if (!augment(static_cast<int>(t), seen)) {
            throw std::logic_error("drawn board has a tree without a tent of its own");
        }
    }
    // Turns the pairing round, from tree per tent to tent per tree. This needs as many tents as
    // trees in the drawing, so that each tent has an owner.
    std::vector<int> answer(trees.size(), -1);
    for (std::size_t k = 0; k < tents.size(); ++k) {
        answer[static_cast<std::size_t>(owner[k])] = tents[k];
    }
    // After difficulty and number, the drawing "T#" gives 1;2;1;0;1;0,1;1;;; with the answer
    // listed in the order of the trees.
    return std::to_string(static_cast<int>(diff) + 1) + ";" + std::to_string(boardNum) + ";" +
           std::to_string(lines) + ";" + std::to_string(cols) + ";" + std::to_string(trees.size()) +
           ";" + Join(trees) + ";" + Join(lineCounts) + ";" + Join(colCounts) + ";" + Join(answer) +
           ";;;";
}

std::shared_ptr<BivoStaticBoardRaw> MatchBoard(const std::vector<std::string>& rows,
                                               BivoDifficultyType diff, int boardNum) {
    return BivoStaticBoardRaw::BuildFromTextLine(MatchBoardLine(rows, diff, boardNum), false);
}

void FakeMatchServices::SaveOngoingMatch() {
    // Both lists grow by one entry per save, so a time and its data share an index.
    game_.ongoingSaveTimes.push_back(
        game_.clock != nullptr ? static_cast<float>(game_.clock->GetRealTimeSinceStartup()) : 0.0f);
    game_.ongoingSaves.push_back(game_.match ? game_.match->BuildOngoingSaveData() : std::nullopt);
}

void FakeMatchServices::SaveFinishedMatch() {
    game_.finishedSaves.push_back(game_.match ? game_.match->BuildFinishedMatchData()
                                              : std::nullopt);
}

int FakeMatchServices::GetNumberOfCoinsPerDiff(BivoDifficultyType diff) {
    switch (diff) {
        case BivoDifficultyType::MEDIUM:
            return 2;
        case BivoDifficultyType::HARD:
            return 4;
        case BivoDifficultyType::EXTREME:
            return 8;
        case BivoDifficultyType::INSANE:
            return 16;
        default:
            return 1;
    }
}

std::string FakeMatchServices::GetWorldBoardDiffAndNum(BivoDifficultyType diff, int boardNum) {
    return BivoDifficultyTypeMethods::GetStringOfType(diff) + " #" + std::to_string(boardNum);
}

void FakeMatchServices::PlaySoundToggleSquare(BivoSquareState state) {
    game_.sounds.push_back("square:" + BivoSquareStateMethods::GetStringOfType(state));
}

MatchScreenHarness::MatchScreenHarness(double frameSeconds, int width, int height)
    : harness(std::make_unique<HeadlessHarness>(width, height, frameSeconds)) {
    // The clock belongs to the backend, so this pointer is good only while the harness exists.
    game.clock = &harness->GetBackend().GetManualClock();
    harness->RegisterScene("SceneSelBoards", [](Scene& scene) { scene.CreateRoot("SelBoards"); });
    harness->RegisterScene("SceneMainMenu", [](Scene& scene) { scene.CreateRoot("MainMenu"); });
    // Captures this, so the object must stay where it was built.
    harness->RegisterScene("SceneMatch", [this](Scene& scene) {
        BuildSceneMatch(scene, std::make_unique<FakeMatchServices>(game), 11);
    });
}

void MatchScreenHarness::Open(std::shared_ptr<BivoStaticBoardRaw> board,
                              const std::optional<BivoOngoingMatchSaveData>& saved) {
    // Without a board the match is left as it is, which lets a test open the screen with no match
    // at all.
    if (board) {
        BivoMatchEnvironment env;
        env.clock = &harness->GetBackend().GetManualClock();
        env.random = &game.random;
        game.match = BivoCurrentMatch::BuildFromStatic(std::move(board), 0, env);
        game.match->LoadMatchStateFromSave(saved);
    }
    harness->StartScene("SceneMatch");
}

void MatchScreenHarness::WaitForBoard() {
    // The wave of the largest test board is over well within 2.5 s.
    harness->StepSeconds(2.5);
}

// Looked up on each call, so after a scene change it gives the present screen or throws.
bivo::BivoMatchScreenScript& MatchScreenHarness::Screen() {
    auto* screen = harness->GetWorld().FindBehaviour<bivo::BivoMatchScreenScript>();
    if (screen == nullptr) {
        throw std::runtime_error("no match screen");
    }
    return *screen;
}

float MatchScreenHarness::Now() const {
    return static_cast<float>(harness->GetBackend().GetManualClock().GetRealTimeSinceStartup());
}

void MatchScreenHarness::TapSquare(int line, int col) {
    harness->TapWorld(
        {Match().ConvertSquareColToWorldX(col), Match().ConvertSquareLineToWorldY(line)});
}

}  // namespace bivo::test
