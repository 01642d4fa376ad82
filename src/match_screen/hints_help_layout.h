#pragma once

#include <functional>
#include <string>

namespace bivo {

class BivoMatchPanelsScript;
class Node;

// The how-to-play panel's page "How the hints think": every rule the next step uses, simplest
// first, each with a small board of its own (what proves it framed, what it decides in the
// colour of its pulse) and its sentence; its back button returns to the how-to-play panel.
// `text` gives a label's words by key.
Node& BuildHintsHelpPage(Node& container, BivoMatchPanelsScript& panels,
                         const std::function<std::string(const char*)>& text);

}  // namespace bivo
