#pragma once

#include "match_screen/match_command.h"
#include "match_screen/match_services.h"
#include "services/board_palette.h"

namespace bivo {

class BivoCurrentMatch;
class BivoMatchAssistantOverlayScript;
class BivoMatchCameraScript;
class Node;

// What the panels, the top bar's extras and the drag controls ask of the match screen: the
// match, its services and commands, leaving and restarting, the palette, the drag controls'
// fade, the nodes they stand among, and the camera and assistant they steer.
class BivoMatchPanelsHost {
public:
    virtual BivoCurrentMatch* GetCurrentMatch() const = 0;
    virtual BivoMatchServices& GetServices() const = 0;
    virtual void PostCommand(BivoMatchCommand command) = 0;
    virtual void ExitMatchScreen() = 0;
    virtual void ExecuteRestartMatch() = 0;
    // Every panel and the tutorial's full-screen panel.
    virtual void HideAllPanels() = 0;
    virtual void ApplyBoardPalette(BivoPaletteType type) = 0;
    // The drag controls' overlay fades towards shown (1) or hidden (0).
    virtual bool AreDragControlsShown() const = 0;
    virtual void SetDragControlsShown(bool shown) = 0;
    virtual float GetDragControlsOverlayTarget() const = 0;
    virtual Node* GetPanelsContainer() const = 0;
    virtual Node* GetSettingsPanel() const = 0;
    virtual Node* GetTopBarRect() const = 0;
    virtual Node* GetBottomBannerRect() const = 0;
    virtual BivoMatchCameraScript* GetCameraScript() const = 0;
    virtual BivoMatchAssistantOverlayScript* GetAssistantScript() const = 0;

protected:
    ~BivoMatchPanelsHost() = default;
};

}  // namespace bivo
