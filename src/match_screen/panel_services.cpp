/*
 * Answers the panels' questions about settings from the player's preferences when there are some,
 * and otherwise from the object's own fields. Getter and setter of a setting test the same
 * pointer, so a value set without preferences is read back from the field it went to. The debug
 * switches depend on a separate flag.
 */
#include "match_screen/panel_services.h"

#include "match_screen/match_services.h"

#include "persistence/prefs_manager.h"
#include "services/debug_options.h"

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
    // The flag is tested first, so the global switch is not consulted when it is off.
    return useDebugSwitches_ && BivoDebugOptions::IsDebugCheatModeActive();
}

bool BivoPrefsPanelServices::IsDebugForceIncrementMatchTime() {
    return useDebugSwitches_ && BivoDebugOptions::IsDebugForceIncrementMatchTime();
}

std::unique_ptr<BivoPanelServices> BuildPanelServicesFor(BivoMatchServices& matchServices) {
    // The game's services hand over the player's preferences (and the debug switches with
    // them); a screen without preferences gets the defaults.
    BivoPrefsManager* prefs = matchServices.GetPrefsManager();
    // The preferences are held by plain pointer and not owned, so they must outlive the returned
    // object.
    return std::make_unique<BivoPrefsPanelServices>(prefs, prefs != nullptr);
}

}  // namespace bivo
