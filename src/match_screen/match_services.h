#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "match_screen/assistant_services.h"
#include "model/types.h"
#include "platform/scene/event.h"

namespace bivo {

class BivoCurrentMatch;
class BivoPrefsManager;

// Everything the match screen asks of the rest of the game while a board is played: the match held
// by the game manager, its saves, the coin and finished-board counters, the title text, the sounds
// and the advert banner. The game serves it through the game manager (BivoGameMatchServices);
// screen tests serve it with a recording fake.
class BivoMatchServices {
public:
    virtual ~BivoMatchServices() = default;

    // The match being played, or null when the screen was reached without choosing a board.
    virtual BivoCurrentMatch* GetCurrentMatch() = 0;
    // The player's preferences the panels read and write (sound, move buttons, tips); none for
    // a screen built without the game (the panels then use their defaults).
    virtual BivoPrefsManager* GetPrefsManager() { return nullptr; }

    // Game manager: once when the screen starts, once per frame.
    virtual void InitializeOnScreenStart() = 0;
    virtual void UpdateGameManager() = 0;

    // Saves of the current match (the records are built from the match at the moment of the call;
    // a match that has nothing worth saving yet writes nothing).
    virtual void SaveOngoingMatch() = 0;
    virtual void SaveFinishedMatch() = 0;

    // The player has panned or zoomed with two fingers (the help about it then stays away).
    virtual void SetHasUsedTwoFingerToZoom() = 0;
    virtual void SetHasUsedTwoFingerToDrag() = 0;

    // Coins and counters.
    virtual void IncrementNumberOfPlayedMinutesWithoutInterstitial() = 0;
    // Seconds of play short of a whole minute, kept by the game from one board to the next.
    virtual std::int32_t GetPlayedSecondsNotYetCounted() = 0;
    virtual void SetPlayedSecondsNotYetCounted(std::int32_t seconds) = 0;
    virtual int GetNumberOfCoins() = 0;
    virtual void IncrementNumberOfMatchesFinished(BivoDifficultyType diff) = 0;
    virtual void GiveCoinsDueToMatchFinished(BivoDifficultyType diff) = 0;
    virtual int GetNumberOfCoinsPerDiff(BivoDifficultyType diff) = 0;

    // Selection carried to the board-selection screen: the star flies to the board just won.
    virtual BivoDifficultyType GetSelectedDiff() = 0;
    virtual void SetLastFinishedMatch(BivoDifficultyType diff, int boardNum) = 0;

    // Texts.
    virtual std::string GetWorldBoardDiffAndNum(BivoDifficultyType diff, int boardNum) = 0;
    // The text of a key in the current language; none when it cannot be had.
    virtual std::optional<std::string> GetTranslatedText(const std::string& key) = 0;
    // The texts explain the controls for a mouse (no touch screen): the pictures of fingers go
    // with them. A phone's answer unless the game knows better.
    virtual bool SpeaksOfTheMouse() { return false; }

    // The toast being shown (none: no toast), and its change notification.
    virtual std::optional<std::string> GetCurrentToastText() = 0;
    virtual Event<>* GetToastChangedEvent() = 0;

    // The assistant's own needs, served by the same game; made once when the screen is built
    // (none: the assistant gets them later, or plays without them).
    virtual std::unique_ptr<BivoAssistantServices> BuildAssistantServices() { return nullptr; }

    // Adverts: the banner's share of the screen height, and the notification of a new height.
    virtual float GetCurrentBannerHeightFactor() = 0;
    // The height the banner takes with its margin, in canvas units, kept by whoever owns the
    // banner: the screen's banner step measures it, the toast and the camera read it.
    virtual float GetBannerHeightCanvasUnits() = 0;
    virtual void SetBannerHeightCanvasUnits(float height) = 0;
    virtual void NotifyChangedBannerSize() = 0;
    virtual void SetBannerVisibleByScreenFlow(bool visible) = 0;
    virtual void PreloadRewardedVideoIfPossible() = 0;
    // An advert's full-screen card (an interstitial, a rewarded video) covers the board.
    virtual bool IsFullScreenAdShowing() = 0;

    // Sounds.
    virtual void PlaySoundToggleSquare(BivoSquareState state) = 0;
    virtual void PlayButtonSound() = 0;
    virtual void PlaySoundVictory() = 0;
    virtual void PlaySoundErrorIssue() = 0;
    virtual void PlaySoundToggleLinkTree() = 0;
};

}  // namespace bivo
