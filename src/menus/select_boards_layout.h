#pragma once

#include "platform/scene/node_template.h"

namespace bivo {

class BivoGameManager;
class BivoSoundManager;
class Scene;

// The board tile of the selection page: a button "BoardElem" with the number, the star, the
// wooden plate, the best time and the in-progress label, and its BivoBoardToastScript over the
// two managers (which must outlive every tile).
NodeTemplate BuildBoardTileTemplate(BivoGameManager& gameManager, BivoSoundManager& soundManager);

// Builds the board selection ("SceneSelBoards"): the root "ScreenSelBoards" with
// BivoSelectBoardsScript and the "Canvas" with the top bar (return button, difficulty name,
// coins), the grid of tiles, the page buttons, the big star and the rate-the-game panel.
void BuildSceneSelBoards(Scene& scene, BivoGameManager& gameManager,
                         BivoSoundManager& soundManager);

}  // namespace bivo
