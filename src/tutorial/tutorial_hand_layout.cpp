/*
 * Builds the board hand as one node that carries both its picture and the script that moves it.
 */
#include "tutorial/tutorial_hand_layout.h"

#include "tutorial/tutorial_hand_script.h"

namespace bivo {

Node& BuildTutorialHandWorld(Node& parent) {
    Node& hand = parent.AddChild("TutorialHandWorld");
    hand.SetLocalPosition({0.0f, 0.0f, BivoTutorialHandScript::HAND_POS_WORLD_Z});
    // Added before the script, whose Awake takes the node's own sprite as its default display.
    SpriteRenderer& picture = hand.AddSprite("hand_up.svg");
    picture.size = TUTORIAL_HAND_WORLD_SIZE;
    hand.AddBehaviour<BivoTutorialHandScript>();
    return hand;
}

}  // namespace bivo
