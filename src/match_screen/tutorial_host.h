#pragma once

#include <vector>

#include "match_screen/match_command.h"
#include "match_screen/match_services.h"

namespace bivo {

class BivoCurrentMatch;
class BivoHeaderSquareScript;
class BivoInnerSquareScript;
class BivoMatchAssistantOverlayScript;
class Node;

// What the tutorial's side of the match screen asks of it: the match and its commands, the
// panels it opens among, the assistant's bar that carries its words, and the views it points at
// (the squares' container for the hand, the squares and counts it flashes).
class BivoTutorialHost {
public:
    virtual BivoCurrentMatch* GetCurrentMatch() const = 0;
    virtual BivoMatchServices& GetServices() const = 0;
    virtual void PostCommand(BivoMatchCommand command) = 0;
    virtual bool IsAnyPanelVisible() const = 0;
    virtual void HideAllPanels() = 0;
    virtual void RefreshAssistantPanel() = 0;
    virtual Node* GetPanelsContainer() const = 0;
    virtual Node* GetWorldSquaresContainer() const = 0;
    virtual BivoMatchAssistantOverlayScript* GetAssistantScript() const = 0;
    virtual BivoInnerSquareScript* GetInnerSquareScript(int refLine, int refCol) const = 0;
    virtual const std::vector<BivoHeaderSquareScript*>& GetHeaderLinesSquares() const = 0;
    virtual const std::vector<BivoHeaderSquareScript*>& GetHeaderColsSquares() const = 0;
    virtual const std::vector<BivoHeaderSquareScript*>& GetFloatingHeaderLinesSquares() const = 0;
    virtual const std::vector<BivoHeaderSquareScript*>& GetFloatingHeaderColsSquares() const = 0;

protected:
    ~BivoTutorialHost() = default;
};

}  // namespace bivo
