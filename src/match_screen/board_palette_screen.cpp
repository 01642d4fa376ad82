// The board's palette on the match screen: read from the settings when the screen starts, and
// applied to every view at once when the player picks another one.

#include "match_screen/match_screen_script.h"
#include "match_screen/panel_services.h"
#include "match_screen/panels_script.h"
#include "platform/device/engine.h"
#include "platform/render/camera.h"
#include "platform/scene/node.h"

namespace bivo {

void BivoMatchScreenScript::ReadStoredBoardPalette() {
    const BivoPaletteType type = panelsScript != nullptr
                                     ? panelsScript->GetPanelServices().GetPaletteType()
                                     : BivoPaletteType::STANDARD;
    ApplyBoardPalette(type);
}

void BivoMatchScreenScript::ApplyBoardPalette(BivoPaletteType type) {
    const BivoBoardPalette& palette = bivo::GetBoardPalette(type);
    // The camera's clear colour shows wherever the background does not reach.
    GetEngine().GetCamera().SetBackgroundColor(palette.boardBkg);
    if (linkMatchBkg != nullptr && linkMatchBkg->GetSprite() != nullptr) {
        linkMatchBkg->GetSprite()->color = palette.boardBkgTint;
    }
    if (linkFloatingHeadersCorner != nullptr && linkFloatingHeadersCorner->GetSprite() != nullptr) {
        linkFloatingHeadersCorner->GetSprite()->color = palette.headersCorner;
    }
    if (linkWorldDiffNameAndNumber != nullptr && linkWorldDiffNameAndNumber->GetText() != nullptr) {
        linkWorldDiffNameAndNumber->GetText()->color = palette.worldTitle;
    }
    views_.ApplyPalette(palette);
}

}  // namespace bivo
