#include "services/sound_manager.h"

#include <exception>

#include "persistence/prefs_manager.h"
#include "platform/core/log.h"
#include "platform/device/engine.h"
#include "services/game_manager.h"

namespace bivo {

BivoSoundManager::~BivoSoundManager() {
    if (INSTANCE == this) {
        INSTANCE = nullptr;
    }
}

void BivoSoundManager::Awake() {
    INSTANCE = this;
    Node& node = GetNode();
    if (node.GetParent() == nullptr) {
        node.SetKeepAcrossScenes();
    } else {
        Log::Warning("BivoSoundManager is not on a root node; it will not outlive its screen");
    }
    if (prefs_ == nullptr) {
        prefs_ = BivoGameManager::GetInstanceOrInitialize(GetEngine()).prefsManager.get();
    }
    audioChannelUI = &GetEngine().GetAudio();
    soundClickButton = LoadClip(CLIP_BUTTON);
    soundErrorIssue = LoadClip(CLIP_ERROR);
}

void BivoSoundManager::OnDestroy() {
    if (INSTANCE == this) {
        INSTANCE = nullptr;
    }
}

float BivoSoundManager::Now() const {
    return static_cast<float>(GetEngine().GetRealTimeSinceStartup());
}

std::optional<BivoSoundClip> BivoSoundManager::LoadClip(const char* resourcePath) const {
    const std::string file = std::string(resourcePath) + ".wav";
    if (!GetEngine().GetResources().Exists(file)) {
        Log::Warning(std::string("Sound clip missing: ") + file);
        return std::nullopt;
    }
    return BivoSoundClip{resourcePath};
}

void BivoSoundManager::LoadIfNeeded(std::optional<BivoSoundClip>& clip, const char* resourcePath,
                                    bool& triedFlag) {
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
    try {
        refChannel->PlayClip(soundClip->resourcePath);
    } catch (const std::exception& e) {
        Log::Error(std::string("Sound except: ") + e.what());
    }
}

}  // namespace bivo
