/*
 * Runs the board selection page: makes the tiles that fit the window, fills them with boards and
 * answers buttons, keys and window changes. The page's position is kept as a middle board number
 * in the prefs manager for each difficulty. Paging changes that number, and RefreshBoardsInfo
 * works out the first board, the tiles and the arrows from it. The tiles must be made before a
 * refresh, since their count is the page size. After a match a star flies to its board's tile, and
 * until it lands most input is ignored.
 */
#include "menus/select_boards_script.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>

#include "menus/board_page.h"
#include "menus/board_toast_script.h"
#include "menus/menu_style.h"
#include "model/util.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/device/engine.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_container.h"
#include "services/game_manager.h"
#include "services/scene_names.h"
#include "services/sound_manager.h"

namespace bivo {

namespace {

// Turns a missing node into an exception that names its path, so a mismatch with the layout shows
// up at once in Awake and not later as a null pointer.
Node& Require(World& world, const char* path) {
    Node* node = world.FindNode(path);
    if (node == nullptr) {
        throw std::logic_error(std::string("Board selection layout lacks ") + path);
    }
    return *node;
}

// The centre of a UI node's rect in canvas units.
Vec2 CanvasCenter(const Node& node) {
    // This is the rect from the last layout, so after nodes were added, moved or switched on
    // LayoutUi has to run first.
    return node.GetRectTransform()->canvasRect.Center();
}

}  // namespace

void BivoSelectBoardsScript::Awake() {
    World& world = GetWorld();
    linkNextPageButton = &Require(world, "Canvas/BottomBar/ButtonNextPage");
    linkPrevPageButton = &Require(world, "Canvas/BottomBar/ButtonPrevPage");
    linkBoardsContainer = &Require(world, "Canvas/BoardsContainer");
    linkDifficultyName = Require(world, "Canvas/TopBar/TextDifficultyName").GetText();
    linkBigStarMatchEndAnim = &Require(world, "Canvas/BigStarMatchEndAnim");
    linkContainerPanels = &Require(world, "Canvas/ContainerPanels");
    linkPanelRateTheGame = &Require(world, "Canvas/ContainerPanels/PanelRateTheGame");
    linkTotalCoinsText = Require(world, "Canvas/TopBar/CoinsBox/TextTotalCoins").GetText();
    linkPageRangeText = Require(world, "Canvas/BottomBar/TextPageRange").GetText();

    const std::pair<Node*, void (BivoSelectBoardsScript::*)()> buttons[] = {
        {linkNextPageButton, &BivoSelectBoardsScript::HandleClickedNextPage},
        {linkPrevPageButton, &BivoSelectBoardsScript::HandleClickedPrevPage},
        {&Require(world, "Canvas/TopBar/ButtonReturn"),
         &BivoSelectBoardsScript::HandleClickedReturnToMainMenu},
        {linkPanelRateTheGame->FindChild("ButtonRateYes"),
         &BivoSelectBoardsScript::HandleClickRateYes},
        {linkPanelRateTheGame->FindChild("ButtonRateLater"),
         &BivoSelectBoardsScript::HandleClickRateLater},
    };
    for (const auto& [node, handler] : buttons) {
        // The handler is copied into the lambda because the table it comes from ends with Awake,
        // while the listener lives on. The copy is named explicitly since C++17 does not let a
        // lambda capture a structured binding directly.
        Listen(node->GetBehaviour<Button>()->onClick,
               [this, handler = handler] { (this->*handler)(); });
    }

    // The layout builds these nodes active, so they are hidden here, before Start has run.
    linkContainerPanels->SetActive(false);
    linkPanelRateTheGame->SetActive(false);
    linkBigStarMatchEndAnim->SetActive(false);
    linkNextPageButton->SetActive(false);
    linkPrevPageButton->SetActive(false);
}

void BivoSelectBoardsScript::Start() {
    BivoGameManager& gm = *gameManager_;
    gm.InitializeOnScreenStart();
    if (!gm.translationManager->IsTranslationInitialized()) {
        // Opened without the main menu (no language loaded yet): go there first, as the tiles
        // would.
        GetEngine().LoadScene(SCENE_MAIN_MENU);
        // Stops Update from working on a page whose tiles were never made while the main menu is
        // on its way.
        leftForMainMenu_ = true;
        return;
    }
    // The previous board and match are let go, but the number of the pending star stays:
    // PopulateWithEmptyBoards needs it at the end of Start.
    gm.selectedBoardNum = -1;
    gm.SetCurrentMatch(nullptr);

    linkContainerPanels->SetActive(false);
    linkPanelRateTheGame->SetActive(false);
    linkBigStarMatchEndAnim->SetActive(false);

    gm.analyticsManager->SendSelectBoardScreenEvent(gm.selectedDiff);
    linkDifficultyName->text = gm.translationManager->GetDifficultyName(gm.selectedDiff);

    linkNextPageButton->SetActive(false);
    linkPrevPageButton->SetActive(false);
    gm.adsManager->SetBannerVisibleByScreenFlow(false);

    RefreshCoinsCount();
    // The tiles are made now, before the page's first frame is drawn: a page that stays blank
    // for a moment reads as a slow game.
    PopulateWithEmptyBoards();
}

void BivoSelectBoardsScript::Update() {
    if (leftForMainMenu_) {
        return;
    }
    gameManager_->Update();
    // Comes before the key checks, so it also runs while the rate panel or the big star is up.
    endless_.DeliverFinished();
    const Input& input = GetEngine().GetInput();
    // The back key does nothing while the star flies. With the rate panel open it closes the panel
    // as a refusal, otherwise it leaves the page.
    if (input.GetBackKeyDown() && !IsBigStarShown()) {
        if (IsRatePanelShown()) {
            CloseRateGamePanelReject();
        } else {
            ExitSelectBoardsScreen();
        }
        // Ends the tick, so the same frame neither remakes tiles nor turns a page.
        return;
    }
    RemakeTilesIfTheWindowChanged();
    // Page Down and Page Up turn the pages as the arrows beside the boards do.
    if (!IsRatePanelShown()) {
        if (input.GetKeyDown(Key::PageDown)) {
            HandleClickedNextPage();
        } else if (input.GetKeyDown(Key::PageUp)) {
            HandleClickedPrevPage();
        }
    }
}

bool BivoSelectBoardsScript::IsBigStarShown() const {
    return linkBigStarMatchEndAnim->IsActiveInHierarchy();
}

bool BivoSelectBoardsScript::IsRatePanelShown() const {
    // True only when the container is active as well, since the panel lies inside it.
    return linkPanelRateTheGame->IsActiveInHierarchy();
}

void BivoSelectBoardsScript::RefreshCoinsCount() {
    linkTotalCoinsText->text = std::to_string(gameManager_->prefsManager->GetNumberOfCoins());
}

// Makes the tiles for the container's present size: it sets the columns, adds tiles until one no
// longer fits, then drops an incomplete last row. After that it fills them and starts the flight
// of a pending star. It appends to tiles_, so the list has to be empty on entry.
void BivoSelectBoardsScript::PopulateWithEmptyBoards() {
    Engine& engine = GetEngine();
    // The container's size is needed now, before a frame has laid out the page.
    engine.LayoutUi();
    const Rect box = linkBoardsContainer->GetRectTransform()->canvasRect;
    // RemakeTilesIfTheWindowChanged compares later sizes with this one.
    tiledSize_ = {box.width, box.height};
    const float containerBottom = box.y;
    if (auto* grid = linkBoardsContainer->GetBehaviour<GridContainer>()) {
        // A wide window holds more columns than a page has tiles for: only as many as let whole
        // rows fill the page's height.
        grid->columnCount = BivoBoardPage::GetColumnCount(grid->ColumnsThatFit(box.width),
                                                          grid->RowsThatFit(box.height), MAX_TILES);
    }
    for (int k = 1; k <= MAX_TILES; ++k) {
        Node& tile = Instantiate(boardTileTemplate, *linkBoardsContainer,
                                 FormatComposite("BoardElem_{0}", k));
        tile.SetAsLastSibling();
        // Laid out again after each tile, because whether it fits is read from the place the grid
        // gave it.
        engine.LayoutUi();
        const float tileBottom = tile.GetRectTransform()->canvasRect.y;
        // The rect's y is its lower edge. The first MIN_TILES tiles stay even if they reach below
        // the container, so a very small window still gets a page.
        if (k > MIN_TILES && tileBottom <= containerBottom) {
            tile.Destroy();
            // The tile that did not fit never enters tiles_, so it is neither counted nor filled.
            break;
        }
        tiles_.push_back(&tile);
    }
    // Whole rows only: the grid chooses its columns from the width, and a last row cut short
    // would leave a ragged edge on tall or wide screens.
    std::size_t columns = 0;
    for (Node* tile : tiles_) {
        // A tile belongs to the first row when its lower edge is within 1 unit of the first
        // tile's; the tiles in that row give the number of columns.
        columns += std::fabs(tile->GetRectTransform()->canvasRect.y -
                             tiles_.front()->GetRectTransform()->canvasRect.y) < 1.0f
                       ? 1
                       : 0;
    }
    // With 4 columns and 18 tiles the last two go and 16 stay. When all tiles stand in one row the
    // two counts are equal and nothing is removed. The check for 0 also keeps the remainder below
    // from dividing by zero.
    if (columns > 0 && tiles_.size() > columns) {
        while (tiles_.size() % columns != 0) {
            tiles_.back()->Destroy();
            tiles_.pop_back();
        }
    }
    // The tiles take the colour of their difficulty, as its button on the main menu does. What a
    // tile found wrong when it was made is the same for every tile: reported once.
    std::set<std::string> reported;
    for (Node* tile : tiles_) {
        if (SpriteRenderer* sprite = tile->GetSprite()) {
            sprite->color = menu_style::DifficultyColor(gameManager_->selectedDiff);
        }
        if (const auto* script = tile->GetBehaviour<BivoBoardToastScript>()) {
            for (const std::string& problem : script->problems) {
                if (reported.insert(problem).second) {
                    Log::Error("Board tile: " + problem);
                }
            }
        }
    }
    // Set before the refresh, which takes the page size from it. RemakeTilesIfTheWindowChanged
    // reads a negative count as no tiles made yet.
    countOfInstantiatedBoards = static_cast<std::int32_t>(tiles_.size());
    RefreshBoardsInfo();
    // The animation sets this number to -1, so tiles remade later do not send the star off again.
    if (gameManager_->isPendingAnimateStarToBoardNum > 0) {
        StartSequence(AnimateMatchEndStarToBoardNum());
    }
}

void BivoSelectBoardsScript::RemakeTilesIfTheWindowChanged() {
    // A window made wider, narrower or shorter gets the page it would have opened with, around
    // the same middle board (not while the star flies to its tile).
    if (countOfInstantiatedBoards < 0 || IsBigStarShown()) {
        return;
    }
    const Rect box = linkBoardsContainer->GetRectTransform()->canvasRect;
    // Changes below 1 unit are ignored, so tiny differences in the layout do not remake the tiles.
    if (std::fabs(box.width - tiledSize_.x) < 1.0f && std::fabs(box.height - tiledSize_.y) < 1.0f) {
        return;
    }
    for (Node* tile : tiles_) {
        tile->SetActive(false);  // out of the grid at once; gone at the end of the frame
        tile->Destroy();
    }
    // Emptied before the call below, which appends the new tiles and would otherwise count the
    // destroyed ones too.
    tiles_.clear();
    PopulateWithEmptyBoards();
}

// Worked out anew on each call, since the stored middle board, the board count and the number of
// tiles can all change while the page is open.
std::int32_t BivoSelectBoardsScript::GetFirstBoardNumOfPage() const {
    const std::int32_t count = BivoEndlessBoards::GetPageBoardCount(*gameManager_->saveManager,
                                                                    gameManager_->selectedDiff);
    const std::int32_t middle =
        gameManager_->prefsManager->GetMiddleElementBoardNumber(gameManager_->selectedDiff, count);
    return BivoBoardPage::GetFirstBoardNum(middle, countOfInstantiatedBoards);
}

// Gives the tile at index i the board first + i: with 17 as the first board, index 3 shows board
// 20. A number without board data is the next endless board once the listed ones are all solved,
// an unavailable board, or neither, in which case its tile is hidden.
void BivoSelectBoardsScript::RefreshBoardsInfo() {
    RefreshNextPrevPageButtons();
    BivoGameManager& gm = *gameManager_;
    const std::int32_t first = GetFirstBoardNumOfPage();
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        const std::int32_t boardNum = first + static_cast<std::int32_t>(i);
        auto board = gm.saveManager->GetStaticBoardData(gm.selectedDiff, boardNum);
        Node& tile = *tiles_[i];
        if (board == nullptr &&
            boardNum == BivoEndlessBoards::GetNextBoardNum(*gm.saveManager, gm.selectedDiff) &&
            BivoEndlessBoards::AreListedBoardsAllSolved(*gm.saveManager, gm.selectedDiff)) {
            tile.SetActive(true);
            tile.GetBehaviour<BivoBoardToastScript>()->RefreshNextEndlessBoard(
                this, boardNum, endless_.IsMaking(gm.selectedDiff, boardNum));
            continue;
        }
        if (board == nullptr) {
            const bool unavailable =
                gm.saveManager->IsStaticBoardUnavailable(gm.selectedDiff, boardNum);
            tile.SetActive(unavailable);
            if (unavailable) {
                tile.GetBehaviour<BivoBoardToastScript>()->RefreshUnavailableBoard(this, boardNum);
            }
            continue;
        }
        // An earlier page may have hidden this tile, so it is switched on again before it is
        // filled.
        tile.SetActive(true);
        tile.GetBehaviour<BivoBoardToastScript>()->RefreshBoardData(
            this, board, gm.saveManager->GetSaveOngoingData(gm.selectedDiff, boardNum),
            gm.saveManager->GetSaveFinishedData(gm.selectedDiff, boardNum));
    }
}

// Shows an arrow only when there is a page on its side, and writes the range of boards between the
// arrows.
void BivoSelectBoardsScript::RefreshNextPrevPageButtons() {
    const std::int32_t first = GetFirstBoardNumOfPage();
    const std::int32_t count = BivoEndlessBoards::GetPageBoardCount(*gameManager_->saveManager,
                                                                    gameManager_->selectedDiff);
    linkPrevPageButton->SetActive(BivoBoardPage::IsPrevPageShown(first));
    linkNextPageButton->SetActive(
        BivoBoardPage::IsNextPageShown(first, countOfInstantiatedBoards, count));
    if (linkPageRangeText != nullptr) {
        linkPageRangeText->text =
            BivoBoardPage::GetRangeText(first, countOfInstantiatedBoards, count);
    }
}

void BivoSelectBoardsScript::HandleClickedNextPage() {
    BivoGameManager& gm = *gameManager_;
    const std::int32_t count =
        BivoEndlessBoards::GetPageBoardCount(*gm.saveManager, gm.selectedDiff);
    const std::int32_t middle =
        gm.prefsManager->GetMiddleElementBoardNumber(gm.selectedDiff, count);
    const auto next = BivoBoardPage::GetNextPageMiddle(middle, countOfInstantiatedBoards, count);
    // Page Down comes here even when the arrow is hidden, so a missing next page has to be caught:
    // no sound and no change.
    if (!next.has_value() || IsBigStarShown()) {
        return;
    }
    soundManager_->PlayButtonSound();
    // The new middle board is stored first, because the refresh reads it back to find the page.
    gm.prefsManager->SetMiddleElementBoardNumber(*next, gm.selectedDiff);
    RefreshBoardsInfo();
}

void BivoSelectBoardsScript::HandleClickedPrevPage() {
    BivoGameManager& gm = *gameManager_;
    const std::int32_t middle = gm.prefsManager->GetMiddleElementBoardNumber(
        gm.selectedDiff, BivoEndlessBoards::GetPageBoardCount(*gm.saveManager, gm.selectedDiff));
    const auto prev = BivoBoardPage::GetPrevPageMiddle(middle, countOfInstantiatedBoards);
    // Page Up on the first page ends here in the same way.
    if (!prev.has_value() || IsBigStarShown()) {
        return;
    }
    soundManager_->PlayButtonSound();
    gm.prefsManager->SetMiddleElementBoardNumber(*prev, gm.selectedDiff);
    RefreshBoardsInfo();
}

void BivoSelectBoardsScript::HandleClickMoreBoards() {
    BivoGameManager& gm = *gameManager_;
    // Further taps while this board is being made are dropped, so it is asked for only once.
    if (IsBigStarShown() ||
        endless_.IsMaking(gm.selectedDiff,
                          BivoEndlessBoards::GetNextBoardNum(*gm.saveManager, gm.selectedDiff))) {
        return;
    }
    soundManager_->PlayButtonSound();
    endless_.RequestNext(*gm.saveManager, gm.selectedDiff, [this] { RefreshBoardsInfo(); });
    // Refreshes at once as well, so the tile is told that its board is being made without waiting
    // for the callback.
    RefreshBoardsInfo();
}

void BivoSelectBoardsScript::HandleClickedReturnToMainMenu() {
    if (IsBigStarShown()) {
        return;
    }
    soundManager_->PlayButtonSound();
    ExitSelectBoardsScreen();
}

void BivoSelectBoardsScript::ExitSelectBoardsScreen() {
    GetEngine().LoadScene(SCENE_MAIN_MENU);
}

// Returns the tile that shows this board on the current page, or null. Hidden tiles are skipped
// because they may still hold a board from an earlier page.
BivoBoardToastScript* BivoSelectBoardsScript::GetVisibleBoardElemByBoardNum(int refBoardNum) const {
    for (Node* tile : tiles_) {
        auto* script = tile->GetBehaviour<BivoBoardToastScript>();
        if (!tile->IsActiveSelf() || script == nullptr || script->boardRaw == nullptr) {
            continue;
        }
        if (script->boardRaw->boardNum == refBoardNum) {
            return script;
        }
    }
    return nullptr;
}

// Counts the container's children from 0, not the entries of tiles_; an index out of range gives
// null.
Node* BivoSelectBoardsScript::GetSquareByIndex(int childIndex) const {
    if (childIndex < 0 ||
        static_cast<std::size_t>(childIndex) >= linkBoardsContainer->GetChildCount()) {
        return nullptr;
    }
    return &linkBoardsContainer->GetChild(static_cast<std::size_t>(childIndex));
}

// Flies the big star from the middle of the screen to the tile of the board just finished, turning
// to that board's page first if needed. It runs as a sequence over many frames, and after the
// landing it goes on to the rate panel or the ad point.
Sequence BivoSelectBoardsScript::AnimateMatchEndStarToBoardNum() {
    BivoGameManager& gm = *gameManager_;
    const std::int32_t boardNum = gm.isPendingAnimateStarToBoardNum;
    BivoBoardToastScript* tile = GetVisibleBoardElemByBoardNum(boardNum);
    if (tile == nullptr) {
        // Storing the board as the middle one and refreshing brings up its page; then the tile is
        // looked for again.
        gm.prefsManager->SetMiddleElementBoardNumber(boardNum, gm.selectedDiff);
        RefreshBoardsInfo();
        tile = GetVisibleBoardElemByBoardNum(boardNum);
    }
    // Cleared before the early exit, so a star that cannot fly does not stay pending for the next
    // visit.
    gm.isPendingAnimateStarToBoardNum = -1;
    const bool isTutorialBoard = BivoUtil::IsTutorialMatch(gm.selectedDiff, boardNum);
    if (tile == nullptr || tile->linkImageStar == nullptr || isTutorialBoard) {
        // No such board on any page (or a tile without its star): nothing flies and the screen
        // stays usable. The tutorial's tile never shows a star, so none flies to it only to
        // vanish there.
        linkBigStarMatchEndAnim->SetActive(false);
        co_return;
    }

    Node& bigStar = *linkBigStarMatchEndAnim;
    Node& tileStar = *tile->linkImageStar;
    // From here until it is hidden again the star also locks the page: the back key, the paging,
    // the return button and the remaking of tiles all check IsBigStarShown.
    bigStar.SetActive(true);
    bigStar.SetLocalScale(1.0f);
    if (SpriteRenderer* sprite = tileStar.GetSprite()) {
        // Made transparent and not inactive, so the tile's star keeps its place in the layout and
        // can serve as the target.
        sprite->color = Color::White().WithAlpha(0.0f);
    }

    co_await WaitSeconds(0.05);
    co_await WaitSeconds(0.05);

    Engine& engine = GetEngine();
    // The page may have been turned and the big star has just been switched on, so the rects are
    // brought up to date before they are measured.
    engine.LayoutUi();
    const float start = gm.Now();
    const Vec3 startPos = bigStar.GetLocalPosition();
    // The big star sits at the centre of the canvas: its anchored position is the offset of the
    // target from the canvas centre.
    const Vec2 canvasCentre = CanvasCenter(*bigStar.GetParent());
    // With the canvas centre at (540, 960) and the tile's star at (900, 1500) the target is (360,
    // 540).
    const Vec2 target = CanvasCenter(tileStar) - canvasCentre;
    const Vec3 targetPos{target.x, target.y, startPos.z};
    const float startScale = 1.0f;
    const float bigHeight = bigStar.GetRectTransform()->canvasRect.height;
    // A tile star 92 units high against a big star of 420 gives a scale of about 0.22. A height of
    // 0 leaves the scale at 1 and avoids the division.
    const float targetScale =
        bigHeight > 0.0f ? tileStar.GetRectTransform()->canvasRect.height / bigHeight : 1.0f;

    while (gm.Now() - start <= STAR_FLIGHT_END_SECONDS) {
        // Runs from 0 to 1 over STAR_FLIGHT_SECONDS and is held at 1 after that, so the star waits
        // on its tile if the loop lasts longer. At 0.5 it is halfway there, and with a target
        // scale of 0.22 its scale is 0.61.
        const float t = std::clamp((gm.Now() - start) / STAR_FLIGHT_SECONDS, 0.0f, 1.0f);
        bigStar.SetLocalPosition({startPos.x + (targetPos.x - startPos.x) * t,
                                  startPos.y + (targetPos.y - startPos.y) * t, startPos.z});
        const float scale = startScale + (targetScale - startScale) * t;
        bigStar.SetLocalScale({scale, scale});
        // Hands control back once per frame; without it the loop would hold up the game and no
        // step of the flight would be drawn.
        co_await WaitEndOfFrame();
    }

    if (SpriteRenderer* sprite = tileStar.GetSprite()) {
        // The tile's own star appears just as the big one is hidden, so the two look like one star
        // that has landed.
        sprite->color = Color::White();
    }
    bigStar.SetActive(false);
    bigStar.SetLocalScale(1.0f);

    co_await WaitSeconds(0.2);
    ShowInterstitalOrRateTheGameIfApplicable();
}

// Leads to the rate panel or to the ad point, not both: a pending rating comes first. After a
// tutorial match there is neither.
void BivoSelectBoardsScript::ShowInterstitalOrRateTheGameIfApplicable() {
    BivoGameManager& gm = *gameManager_;
    if (IsRatePanelShown()) {
        return;
    }
    if (BivoUtil::IsTutorialMatch(gm.lastFinishedMatchBoardDiff, gm.lastFinishedMatchBoardNum)) {
        return;
    }
    if (!gm.IsPendingRateTheGame()) {
        gm.adsManager->OnPointThatCanShowInterstitialBetweenMatches();
        return;
    }
    // Noted when the panel opens and not when it is answered, so the question counts as asked
    // whatever the player does next.
    gm.prefsManager->SetAskedRateTheGameNow();
    linkContainerPanels->SetActive(true);
    linkPanelRateTheGame->SetActive(true);
    gm.analyticsManager->SendEvent(BivoAnalyticsEvent::SELBOARD_SHOW_RATE);
}

void BivoSelectBoardsScript::HandleClickRateYes() {
    soundManager_->PlayButtonSound();
    linkContainerPanels->SetActive(false);
    linkPanelRateTheGame->SetActive(false);
    gameManager_->ExecuteRateTheGame();
    gameManager_->analyticsManager->SendEvent(BivoAnalyticsEvent::SELBOARD_ACCEPT_RATE);
}

void BivoSelectBoardsScript::HandleClickRateLater() {
    soundManager_->PlayButtonSound();
    CloseRateGamePanelReject();
}

// Shared by the later button and the back key. The button's sound is played by its own handler, so
// the back key closes the panel silently, and both send the same event.
void BivoSelectBoardsScript::CloseRateGamePanelReject() {
    linkContainerPanels->SetActive(false);
    linkPanelRateTheGame->SetActive(false);
    gameManager_->analyticsManager->SendEvent(BivoAnalyticsEvent::SELBOARD_REJECT_RATE);
}

}  // namespace bivo
