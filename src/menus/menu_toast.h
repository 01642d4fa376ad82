#pragma once

#include "platform/scene/behaviour.h"

namespace bivo {

class BivoGameManager;
class Node;

// The game's toast on the menu screens ("the store page could not be opened"): a dark plate with
// one line of white text near the bottom of the screen, in front of everything, letting taps
// through to what lies beneath. It shows while the game manager has a toast, so a toast raised
// on one menu screen and still running when the next one opens stays there for the rest of its
// time.
class BivoMenuToastScript : public Behaviour {
public:
    // The game manager is the app's and outlives the screen.
    explicit BivoMenuToastScript(BivoGameManager& gameManager) : gameManager_(&gameManager) {}

    Node* linkToast = nullptr;  // "Toast", with its label "Text"

    // Shows the game manager's toast while there is one.
    void RefreshToast();

protected:
    void Start() override;

private:
    BivoGameManager* gameManager_;
};

// Builds the toast "Toast" on the canvas, hidden, its lower edge bottomOffset canvas units above
// the canvas' bottom, and the script on the canvas that shows it. A screen short of room below
// its buttons asks for a lower plate.
inline constexpr float MENU_TOAST_HEIGHT = 150.0f;
BivoMenuToastScript& BuildMenuToast(Node& canvas, float bottomOffset, BivoGameManager& gameManager,
                                    float height = MENU_TOAST_HEIGHT);

}  // namespace bivo
