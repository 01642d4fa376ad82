#pragma once

#include <optional>
#include <string>

#include "model/types.h"

namespace bivo {

class AudioChannel;
class BivoPrefsManager;
class RealTimeClock;
class ResourceLocator;

// A sound clip, named by its resource path without extension ("Sounds/button_press").
struct BivoSoundClip {
    std::string resourcePath;
};

// Plays the game's five short sounds on one audio channel, honours the player's sound setting
// (read at every play) and keeps quick repeats of one kind of sound from piling up. The app makes
// one after the game manager and hands it to the screens, so it survives every screen change
// (a gap started on one screen holds on the next).
class BivoSoundManager {
public:
    static constexpr float MIN_GAP_BUTTON = 0.3f;
    static constexpr float MIN_GAP_TOGGLE_SQUARE = 0.3f;
    static constexpr float MIN_GAP_ERROR = 1.5f;
    static constexpr const char* CLIP_BUTTON = "Sounds/button_press";
    static constexpr const char* CLIP_ERROR = "Sounds/wrong_answer";
    static constexpr const char* CLIP_VICTORY = "Sounds/win_game";
    static constexpr const char* CLIP_SQUARE_OPEN_CLOSE = "Sounds/square_openclose";
    static constexpr const char* CLIP_SQUARE_TENT = "Sounds/square_tent";

    // Plays on `channel`, times its gaps on `clock`, finds its clips in `resources` (all three
    // must outlive it) and reads the sound setting from `prefs` (none: silent). The button and
    // error clips are looked up at once, the others at their first play.
    BivoSoundManager(AudioChannel& channel, const RealTimeClock& clock,
                     const ResourceLocator& resources, BivoPrefsManager* prefs);
    BivoSoundManager(const BivoSoundManager&) = delete;
    BivoSoundManager& operator=(const BivoSoundManager&) = delete;

    void PlayButtonSound();
    void PlaySoundToggleSquare(BivoSquareState refState);
    void PlaySoundToggleLinkTree();
    void PlaySoundErrorIssue();
    void PlaySoundVictory();
    void PlaySound(const std::optional<BivoSoundClip>& soundClip, AudioChannel* refChannel);

    AudioChannel* audioChannelUI = nullptr;
    std::optional<BivoSoundClip> soundClickButton;
    std::optional<BivoSoundClip> soundErrorIssue;
    std::optional<BivoSoundClip> soundVictory;
    std::optional<BivoSoundClip> soundToggleSquareOpen;
    std::optional<BivoSoundClip> soundToggleSquareTent;
    float lastPlayedButtonSoundTime = -999.0f;
    float lastPlayedErrorSoundTime = -999.0f;
    float lastPlayedToggleSquareTime = -999.0f;

private:
    float Now() const;
    // A clip whose file is in the resources; none (and one log line) when it is missing.
    std::optional<BivoSoundClip> LoadClip(const char* resourcePath) const;
    void LoadIfNeeded(std::optional<BivoSoundClip>& clip, const char* resourcePath,
                      bool& triedFlag);
    bool IsSoundEnabled();

    const RealTimeClock& clock_;
    const ResourceLocator& resources_;
    BivoPrefsManager* prefs_;
    bool triedVictory_ = false;
    bool triedOpenClose_ = false;
    bool triedTent_ = false;
};

}  // namespace bivo
