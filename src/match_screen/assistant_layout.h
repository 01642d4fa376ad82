#pragma once

namespace bivo {

class BivoMatchScreenScript;
class Node;

// Builds the assistant bar at the bottom of the match screen's canvas and its button with the
// issue badge in the top bar, adds the assistant component to the screen object and links both.
void BuildAssistantLayout(Node& canvas, BivoMatchScreenScript& screen);

}  // namespace bivo
