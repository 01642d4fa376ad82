#pragma once

namespace bivo {

class BivoMatchScreenScript;
class Node;

// Builds the match screen's panels (settings, restart confirmation, help), the two-finger help,
// the top bar's drag-controls button, the tappable clock block, and the drag-controls overlay
// (zoom slider, four arrows, hide button) under the screen's canvas, and adds the panels script
// to the screen object. Runs after the screen layout has built the top bar, the banner backdrop
// and the panel container.
void BuildMatchPanelsLayout(Node& canvas, BivoMatchScreenScript& screen);

}  // namespace bivo
