#pragma once

#include <cstdint>
#include <vector>

#include "menus/endless_boards.h"
#include "platform/render/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/node_template.h"
#include "platform/scene/sequence.h"

namespace bivo {

class BivoBoardToastScript;
class BivoGameManager;
class BivoSoundManager;
class Node;
struct TextRenderer;

// The board selection ("SceneSelBoards"): one page of numbered tiles of the chosen difficulty,
// paged by the board number stored as the page's middle; a tap opens or continues a board. After
// a won board the big star flies onto its tile, and then the rate panel or an interstitial may
// follow.
class BivoSelectBoardsScript : public Behaviour {
public:
    static constexpr int MIN_TILES = 5;
    static constexpr int MAX_TILES = 30;
    static constexpr float STAR_FLIGHT_SECONDS = 1.6f;
    static constexpr float STAR_FLIGHT_END_SECONDS = 1.7f;

    // Both managers are the app's and outlive the screen.
    BivoSelectBoardsScript(NodeTemplate boardTileTemplate, BivoGameManager& gameManager,
                           BivoSoundManager& soundManager)
        : boardTileTemplate(std::move(boardTileTemplate)),
          gameManager_(&gameManager),
          soundManager_(&soundManager) {}

    std::int32_t countOfInstantiatedBoards = -1;
    Node* linkNextPageButton = nullptr;
    Node* linkPrevPageButton = nullptr;
    Node* linkBoardsContainer = nullptr;
    TextRenderer* linkDifficultyName = nullptr;
    NodeTemplate boardTileTemplate;
    Node* linkBigStarMatchEndAnim = nullptr;
    Node* linkContainerPanels = nullptr;
    Node* linkPanelRateTheGame = nullptr;
    TextRenderer* linkTotalCoinsText = nullptr;
    // The boards of the page between the arrows ("21–40").
    TextRenderer* linkPageRangeText = nullptr;

    void PopulateWithEmptyBoards();
    void RefreshBoardsInfo();
    void RefreshNextPrevPageButtons();
    void RefreshCoinsCount();

    void HandleClickedNextPage();
    void HandleClickedPrevPage();
    // The tile after the last board once all listed boards are solved: makes the next endless
    // board in the background.
    void HandleClickMoreBoards();
    const BivoEndlessBoards& GetEndlessBoards() const { return endless_; }
    void HandleClickedReturnToMainMenu();
    void HandleClickRateYes();
    void HandleClickRateLater();

    BivoBoardToastScript* GetVisibleBoardElemByBoardNum(int refBoardNum) const;
    Node* GetSquareByIndex(int childIndex) const;
    void ShowInterstitalOrRateTheGameIfApplicable();
    void CloseRateGamePanelReject();
    void ExitSelectBoardsScreen();
    Sequence AnimateMatchEndStarToBoardNum();

    // While the big star flies, tiles, page buttons, the back key and the return button rest.
    bool IsBigStarShown() const;
    bool IsRatePanelShown() const;
    // The board number of the first tile of the page.
    std::int32_t GetFirstBoardNumOfPage() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    BivoEndlessBoards endless_;
    BivoGameManager* gameManager_;
    BivoSoundManager* soundManager_;
    // Opened before the main menu: it went there at its start and does nothing more.
    bool leftForMainMenu_ = false;
    void RemakeTilesIfTheWindowChanged();

    std::vector<Node*> tiles_;
    Vec2 tiledSize_;  // the container's size when the tiles were made
};

}  // namespace bivo
