#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match_screen/match_services.h"
#include "model/board_raw.h"
#include "model/current_match.h"
#include "platform/core/random.h"
#include "platform/headless/test_harness.h"
#include "platform/storage/resource_locator.h"
#include "services/translation_manager.h"

namespace bivo {
class BivoMatchScreenScript;
}

namespace bivo::test {

// A board drawn as rows: 'T' tree, '#' tent of the answer, anything else an empty square.
// Each tree is paired with a tent next to it (the drawing must allow it).
std::string MatchBoardLine(const std::vector<std::string>& rows, BivoDifficultyType diff,
                           int boardNum);
std::shared_ptr<BivoStaticBoardRaw> MatchBoard(const std::vector<std::string>& rows,
                                               BivoDifficultyType diff = BivoDifficultyType::MEDIUM,
                                               int boardNum = 3);

// What the screen asked of the game, recorded.
struct FakeGame {
    std::unique_ptr<BivoCurrentMatch> match;
    SeededRandom random{7};
    std::vector<float> ongoingSaveTimes;
    std::vector<std::optional<BivoOngoingMatchSaveData>> ongoingSaves;
    std::vector<std::optional<BivoFinishedMatchSaveData>> finishedSaves;
    std::vector<BivoDifficultyType> finishedCounted;
    std::vector<BivoDifficultyType> coinsGiven;
    std::vector<std::string> sounds;  // "square:GRASS", "button", "victory"
    std::vector<bool> bannerVisible;
    int coins = 8;
    std::optional<std::string> toast;
    Event<> toastChanged;
    float bannerFactor = 0.0f;
    float bannerHeightCanvasUnits = 0.0f;  // what the screen's banner step measured
    int bannerSizeNotifications = 0;
    bool fullScreenAdShowing = false;  // an advert's card covers the board
    int usedTwoFingerZoom = 0;
    int playedMinutes = 0;
    std::int32_t playedSecondsNotYetCounted = 0;
    int usedTwoFingerDrag = 0;
    int lastFinishedBoardNum = -1;
    int screenStarts = 0;
    const RealTimeClock* clock = nullptr;
    // When set, the screen's texts come from the shipped language file (else its own English).
    std::shared_ptr<BivoTranslationManager> texts;
    void UseLanguage(BivoLanguageType language);
    // The device has no touch screen: the controls are explained for a mouse.
    bool speaksOfTheMouse = false;
};

class FakeMatchServices : public bivo::BivoMatchServices {
public:
    explicit FakeMatchServices(FakeGame& game) : game_(game) {}
    BivoCurrentMatch* GetCurrentMatch() override { return game_.match.get(); }
    void InitializeOnScreenStart() override { ++game_.screenStarts; }
    bool SpeaksOfTheMouse() override { return game_.speaksOfTheMouse; }
    void UpdateGameManager() override {}
    void SaveOngoingMatch() override;
    void SaveFinishedMatch() override;
    void SetHasUsedTwoFingerToZoom() override { ++game_.usedTwoFingerZoom; }
    void SetHasUsedTwoFingerToDrag() override { ++game_.usedTwoFingerDrag; }
    void IncrementNumberOfPlayedMinutesWithoutInterstitial() override { ++game_.playedMinutes; }
    std::int32_t GetPlayedSecondsNotYetCounted() override {
        return game_.playedSecondsNotYetCounted;
    }
    void SetPlayedSecondsNotYetCounted(std::int32_t seconds) override {
        game_.playedSecondsNotYetCounted = seconds;
    }
    int GetNumberOfCoins() override { return game_.coins; }
    void IncrementNumberOfMatchesFinished(BivoDifficultyType diff) override {
        game_.finishedCounted.push_back(diff);
    }
    void GiveCoinsDueToMatchFinished(BivoDifficultyType diff) override {
        game_.coinsGiven.push_back(diff);
    }
    int GetNumberOfCoinsPerDiff(BivoDifficultyType diff) override;
    BivoDifficultyType GetSelectedDiff() override {
        return game_.match ? game_.match->boardRaw->diffType : BivoDifficultyType::EASY;
    }
    void SetLastFinishedMatch(BivoDifficultyType, int boardNum) override {
        game_.lastFinishedBoardNum = boardNum;
    }
    std::string GetWorldBoardDiffAndNum(BivoDifficultyType diff, int boardNum) override;
    std::optional<std::string> GetTranslatedText(const std::string& key) override {
        return game_.texts ? game_.texts->GetTranslatedElement(key) : std::nullopt;
    }
    std::optional<std::string> GetCurrentToastText() override { return game_.toast; }
    Event<>* GetToastChangedEvent() override { return &game_.toastChanged; }
    float GetCurrentBannerHeightFactor() override { return game_.bannerFactor; }
    float GetBannerHeightCanvasUnits() override { return game_.bannerHeightCanvasUnits; }
    void SetBannerHeightCanvasUnits(float height) override {
        game_.bannerHeightCanvasUnits = height;
    }
    void NotifyChangedBannerSize() override { ++game_.bannerSizeNotifications; }
    void SetBannerVisibleByScreenFlow(bool visible) override {
        game_.bannerVisible.push_back(visible);
    }
    void PreloadRewardedVideoIfPossible() override {}
    bool IsFullScreenAdShowing() override { return game_.fullScreenAdShowing; }
    void PlaySoundToggleSquare(BivoSquareState state) override;
    void PlayButtonSound() override { game_.sounds.push_back("button"); }
    void PlaySoundVictory() override { game_.sounds.push_back("victory"); }
    void PlaySoundErrorIssue() override { game_.sounds.push_back("error"); }
    void PlaySoundToggleLinkTree() override { game_.sounds.push_back("link"); }

private:
    FakeGame& game_;
};

// A match screen on the headless backend with a drawn board.
class MatchScreenHarness {
public:
    explicit MatchScreenHarness(double frameSeconds = 1.0 / 24.0, int width = 540,
                                int height = 960);

    // Builds the match on the board and opens the screen (its first frame runs).
    void Open(std::shared_ptr<BivoStaticBoardRaw> board,
              const std::optional<BivoOngoingMatchSaveData>& saved = std::nullopt);
    // Steps until the board has appeared and taps are accepted.
    void WaitForBoard();

    HeadlessHarness& H() { return *harness; }
    // The game closes: the engine goes away with the screen in it.
    void CloseGame() { harness.reset(); }
    BivoCurrentMatch& Match() { return *game.match; }
    bivo::BivoMatchScreenScript& Screen();
    float Now() const;
    void TapSquare(int line, int col);
    BivoSquareState State(int line, int col) { return Match().GetSquareState(line, col); }

    FakeGame game;
    std::unique_ptr<HeadlessHarness> harness;
};

}  // namespace bivo::test
