#pragma once

#include <memory>

#include "persistence/palette_type.h"

namespace bivo {

class BivoMatchServices;
class BivoPrefsManager;

// What the panels and the drag controls ask of the player's settings: the sound switch, whether
// the player has already moved and zoomed the board with two fingers, and the development
// switches of the clock.
class BivoPanelServices {
public:
    virtual ~BivoPanelServices() = default;

    virtual bool IsSoundEnabled() = 0;
    virtual void SetSoundEnabled(bool enabled) = 0;
    virtual bool HasUsedTwoFingerToDrag() = 0;
    virtual bool HasUsedTwoFingerToZoom() = 0;
    // The palette the board is drawn in.
    virtual BivoPaletteType GetPaletteType() = 0;
    virtual void SetPaletteType(BivoPaletteType type) = 0;

    // Development builds only: a tap on the clock ends the board (cheat mode) or adds time.
    virtual bool IsDebugCheatModeActive() = 0;
    virtual bool IsDebugForceIncrementMatchTime() = 0;
};

// The settings kept in the preferences. Without preferences (a screen built outside the game)
// they are kept in memory for the screen's life, sound on, the standard palette, no two-finger use
// yet, and the development switches are off.
class BivoPrefsPanelServices : public BivoPanelServices {
public:
    explicit BivoPrefsPanelServices(BivoPrefsManager* prefs, bool useDebugSwitches = false)
        : prefs_(prefs), useDebugSwitches_(useDebugSwitches) {}

    bool IsSoundEnabled() override;
    void SetSoundEnabled(bool enabled) override;
    bool HasUsedTwoFingerToDrag() override;
    bool HasUsedTwoFingerToZoom() override;
    BivoPaletteType GetPaletteType() override;
    void SetPaletteType(BivoPaletteType type) override;
    bool IsDebugCheatModeActive() override;
    bool IsDebugForceIncrementMatchTime() override;

private:
    BivoPrefsManager* prefs_;
    bool useDebugSwitches_;
    bool soundEnabled_ = true;
    BivoPaletteType paletteType_ = BivoPaletteType::STANDARD;
};

// The panel services of a screen: the game manager's preferences when the screen is served by the
// game, else settings kept in memory.
std::unique_ptr<BivoPanelServices> BuildPanelServicesFor(BivoMatchServices& matchServices);

}  // namespace bivo
