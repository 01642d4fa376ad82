#pragma once

namespace bivo {

class BivoMatchScreenScript;
class Node;

// The tutorial's nodes of the match screen: the full-screen explanation panel (title, body, the
// pictures of the rules, the close button) inside the panel container. Sets the screen's links;
// everything starts hidden. (The tutorial's words over the board are the assistant bar's.)
void BuildTutorialActionsLayout(Node& canvas, BivoMatchScreenScript& screen);

// Places the full-screen panel's body: under the picture, or filling the card when there is none.
void PlaceTutorialPanelBody(Node& body, bool isUnderPicture);

// Node names, for the game and its tests.
inline constexpr const char* TUTORIAL_PANEL_FULLSCREEN = "PanelTutorialFullscreen";
inline constexpr const char* TUTORIAL_PANEL_CLOSE_BUTTON = "ButtonTutorialClose";

}  // namespace bivo
