#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/behaviour.h"

namespace bivo {

class BivoDynamicBoardFinishedDataRaw;
class BivoDynamicBoardOngoingSaveRaw;
class BivoGameManager;
class BivoSoundManager;
class BivoSelectBoardsScript;
class BivoStaticBoardRaw;
class Node;
struct SpriteRenderer;
struct TextRenderer;

// One board tile of the selection page: its number and, when the board was played, the star of a
// solved board, its best time or the in-progress label on a wooden plate. A tap opens the board.
class BivoBoardToastScript : public Behaviour {
public:
    // Both managers are the app's and outlive the screen.
    BivoBoardToastScript(BivoGameManager& gameManager, BivoSoundManager& soundManager)
        : gameManager_(&gameManager), soundManager_(&soundManager) {}

    TextRenderer* linkTextBoardNum = nullptr;
    Node* linkTextUnsolved = nullptr;
    Node* linkImageStar = nullptr;
    Node* linkImageWood = nullptr;
    Node* linkTextBestTime = nullptr;
    std::shared_ptr<BivoStaticBoardRaw> boardRaw;
    // What the tile found wrong when it was made (a piece missing from its layout, a text its
    // language file lacks); the page reports each once and the tile plays without it.
    std::vector<std::string> problems;

    void RefreshBoardData(BivoSelectBoardsScript* linkSelBoardsScript,
                          std::shared_ptr<BivoStaticBoardRaw> refBoardRaw,
                          const BivoDynamicBoardOngoingSaveRaw* saveOngoingRaw,
                          const BivoDynamicBoardFinishedDataRaw* saveFinishedRaw);
    // A board whose line was refused when its list was read: the number on a dimmed tile that
    // does not open, with "unavailable" on the plate.
    void RefreshUnavailableBoard(BivoSelectBoardsScript* linkSelBoardsScript, int refBoardNum);
    // The tile after the last board once every listed board is solved: "More boards" on the
    // plate, a tap makes that board; "Making…" (not tappable) while it is being made.
    void RefreshNextEndlessBoard(BivoSelectBoardsScript* linkSelBoardsScript, int refBoardNum,
                                 bool isBeingMade);
    void HandleClick();

    // The board number shown, or -1 before the first refresh.
    int GetBoardNum() const;

protected:
    void Awake() override;

private:
    static constexpr float UNAVAILABLE_OPACITY = 0.45f;
    void SetAvailableLook(bool available);
    void NoteProblem(const std::string& problem);

    BivoGameManager* gameManager_;
    BivoSoundManager* soundManager_;
    BivoSelectBoardsScript* screen_ = nullptr;
    bool isNextEndlessBoard_ = false;
};

}  // namespace bivo
