#pragma once

#include "platform/render/math.h"
#include "platform/scene/node.h"

namespace bivo {

// Size of the board hand's picture in world units (one square is one unit). The fingertip is
// at the picture's centre, so the hand touches the point it stands on.
inline constexpr Vec2 TUTORIAL_HAND_WORLD_SIZE{1.4f, 1.4f};

// Template of the board hand: a world node "TutorialHandWorld" with the hand picture and the
// BivoTutorialHandScript, hidden until its first animation. The match screen instantiates it
// under the square container at (0, 0, BivoTutorialHandScript::HAND_POS_WORLD_Z).
Node& BuildTutorialHandWorld(Node& parent);

}  // namespace bivo
