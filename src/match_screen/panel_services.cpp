#include "match_screen/panel_services.h"

#include "match_screen/game_match_services.h"
#include "persistence/prefs_manager.h"
#include "services/debug_options.h"
#include "services/game_manager.h"

namespace bivo {

bool BivoPrefsPanelServices::IsSoundEnabled() {
    return prefs_ != nullptr ? prefs_->IsSoundEnabled() : soundEnabled_;
}

void BivoPrefsPanelServices::SetSoundEnabled(bool enabled) {
    if (prefs_ != nullptr) {
        prefs_->SetSoundEnabled(enabled);
    } else {
        soundEnabled_ = enabled;
    }
}

bool BivoPrefsPanelServices::HasUsedTwoFingerToDrag() {
    return prefs_ != nullptr && prefs_->HasUsedTwoFingerToDrag();
}

bool BivoPrefsPanelServices::HasUsedTwoFingerToZoom() {
    return prefs_ != nullptr && prefs_->HasUsedTwoFingerToZoom();
}

BivoPaletteType BivoPrefsPanelServices::GetPaletteType() {
    return prefs_ != nullptr ? prefs_->GetPaletteType() : paletteType_;
}

void BivoPrefsPanelServices::SetPaletteType(BivoPaletteType type) {
    if (prefs_ != nullptr) {
        prefs_->SetPaletteType(type);
    } else {
        paletteType_ = type;
    }
}

bool BivoPrefsPanelServices::IsDebugCheatModeActive() {
    return useDebugSwitches_ && BivoDebugOptions::IsDebugCheatModeActive();
}

bool BivoPrefsPanelServices::IsDebugForceIncrementMatchTime() {
    return useDebugSwitches_ && BivoDebugOptions::IsDebugForceIncrementMatchTime();
}

std::unique_ptr<BivoPanelServices> BuildPanelServicesFor(BivoMatchServices& matchServices) {
    if (dynamic_cast<BivoGameMatchServices*>(&matchServices) != nullptr &&
        BivoGameManager::HasInstance() && BivoGameManager::INSTANCE->prefsManager != nullptr) {
        return std::make_unique<BivoPrefsPanelServices>(
            BivoGameManager::INSTANCE->prefsManager.get(), true);
    }
    return std::make_unique<BivoPrefsPanelServices>(nullptr, false);
}

}  // namespace bivo
