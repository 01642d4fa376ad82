/*
 * Plays short sound effects through one channel, dropping a request that follows the last accepted
 * one of its kind too soon. A play method checks its gap, makes sure its clip has been looked up,
 * and ends in PlaySound, which applies the sound setting and absorbs playback errors. The victory
 * sound has no gap. Square and link toggles share one time stamp, so either can hold back the
 * other.
 */
#include "services/sound_manager.h"

#include <exception>

#include "persistence/prefs_manager.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/device/audio_channel.h"
#include "platform/storage/resource_locator.h"

namespace bivo {

BivoSoundManager::BivoSoundManager(AudioChannel& channel, const RealTimeClock& clock,
                                   const ResourceLocator& resources, BivoPrefsManager* prefs)
    : audioChannelUI(&channel), clock_(clock), resources_(resources), prefs_(prefs) {
    soundClickButton = LoadClip(CLIP_BUTTON);
    soundErrorIssue = LoadClip(CLIP_ERROR);
}

float BivoSoundManager::Now() const {
    return static_cast<float>(clock_.GetRealTimeSinceStartup());
}

std::optional<BivoSoundClip> BivoSoundManager::LoadClip(const char* resourcePath) const {
    const std::string file = std::string(resourcePath) + ".wav";
    if (!resources_.Exists(file)) {
        Log::Warning(std::string("Sound clip missing: ") + file);
        return std::nullopt;
    }
    return BivoSoundClip{resourcePath};
}

void BivoSoundManager::LoadIfNeeded(std::optional<BivoSoundClip>& clip, const char* resourcePath,
                                    bool& triedFlag) {
    // The flag is set before the lookup, so a missing file is searched for and logged once, not at
    // each play.
    if (!clip && !triedFlag) {
        triedFlag = true;
        clip = LoadClip(resourcePath);
    }
}

bool BivoSoundManager::IsSoundEnabled() {
    return prefs_ != nullptr && prefs_->IsSoundEnabled();
}

void BivoSoundManager::PlayButtonSound() {
    const float now = Now();
    // After a press accepted at 10.0, one at 10.2 is dropped and leaves the stored time at 10.0,
    // so a press at 10.4 passes. The time is stored even when the setting mutes the sound.
    if (now - lastPlayedButtonSoundTime < MIN_GAP_BUTTON) {
        return;
    }
    lastPlayedButtonSoundTime = now;
    PlaySound(soundClickButton, audioChannelUI);
}

void BivoSoundManager::PlaySoundToggleSquare(BivoSquareState refState) {
    const float now = Now();
    if (now - lastPlayedToggleSquareTime < MIN_GAP_TOGGLE_SQUARE) {
        return;
    }
    lastPlayedToggleSquareTime = now;
    if (refState == BivoSquareState::TENT) {
        LoadIfNeeded(soundToggleSquareTent, CLIP_SQUARE_TENT, triedTent_);
        PlaySound(soundToggleSquareTent, audioChannelUI);
    } else {
        LoadIfNeeded(soundToggleSquareOpen, CLIP_SQUARE_OPEN_CLOSE, triedOpenClose_);
        PlaySound(soundToggleSquareOpen, audioChannelUI);
    }
}

void BivoSoundManager::PlaySoundToggleLinkTree() {
    const float now = Now();
    if (now - lastPlayedToggleSquareTime < MIN_GAP_TOGGLE_SQUARE) {
        return;
    }
    lastPlayedToggleSquareTime = now;
    LoadIfNeeded(soundToggleSquareTent, CLIP_SQUARE_TENT, triedTent_);
    PlaySound(soundToggleSquareTent, audioChannelUI);
}

void BivoSoundManager::PlaySoundErrorIssue() {
    const float now = Now();
    if (now - lastPlayedErrorSoundTime < MIN_GAP_ERROR) {
        return;
    }
    lastPlayedErrorSoundTime = now;
    PlaySound(soundErrorIssue, audioChannelUI);
}

void BivoSoundManager::PlaySoundVictory() {
    // Checked ahead of the lookup, so a muted game does not search for the victory clip; PlaySound
    // checks again.
    if (!IsSoundEnabled()) {
        return;
    }
    LoadIfNeeded(soundVictory, CLIP_VICTORY, triedVictory_);
    PlaySound(soundVictory, audioChannelUI);
}

void BivoSoundManager::PlaySound(const std::optional<BivoSoundClip>& soundClip,
                                 AudioChannel* refChannel) {
    if (!IsSoundEnabled() || !soundClip || refChannel == nullptr) {
        return;
    }
    // A failure thrown as std::exception ends here as a log entry and does not reach the screen
    // that asked for the sound.
    try {
        refChannel->PlayClip(soundClip->resourcePath);
    } catch (const std::exception& e) {
        Log::Error(std::string("Sound except: ") + e.what());
    }
}

}  // namespace bivo
