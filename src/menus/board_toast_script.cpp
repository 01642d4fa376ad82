#include "menus/board_toast_script.h"

#include <string>

#include "menus/board_page.h"
#include "menus/menu_sound.h"
#include "menus/select_boards_script.h"
#include "model/board_raw.h"
#include "model/util.h"
#include "persistence/save_records.h"
#include "platform/device/engine.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "services/game_manager.h"

namespace bivo {

void BivoBoardToastScript::Awake() {
    Node& tile = GetNode();
    linkTextBoardNum = tile.FindChild("TextBoardNum")->GetText();
    linkTextUnsolved = tile.FindChild("SelBoardsInProgress");
    linkImageStar = tile.FindChild("ImageStar");
    linkImageWood = tile.FindChild("ImageWood");
    linkTextBestTime = tile.FindChild("TextBestTime");
    if (Button* button = tile.GetBehaviour<Button>()) {
        Listen(button->onClick, [this] { HandleClick(); });
    }

    gameManager_ = &BivoGameManager::GetInstanceOrInitialize(GetEngine());
    if (!HasMenuSoundManager()) {
        // Opened without the main menu: go there first.
        GetEngine().LoadScene("SceneMainMenu");
        return;
    }
    const std::optional<std::string> text =
        gameManager_->translationManager->GetTranslatedElement(linkTextUnsolved->GetName());
    if (text.has_value()) {
        linkTextUnsolved->GetText()->text = *text;
    }
}

int BivoBoardToastScript::GetBoardNum() const {
    return boardRaw ? boardRaw->boardNum : -1;
}

void BivoBoardToastScript::RefreshBoardData(
    BivoSelectBoardsScript* linkSelBoardsScript, std::shared_ptr<BivoStaticBoardRaw> refBoardRaw,
    const BivoDynamicBoardOngoingSaveRaw* saveOngoingRaw,
    const BivoDynamicBoardFinishedDataRaw* saveFinishedRaw) {
    boardRaw = std::move(refBoardRaw);
    screen_ = linkSelBoardsScript;
    SetAvailableLook(true);
    linkTextBoardNum->text = std::to_string(boardRaw->boardNum);

    std::optional<std::int32_t> ongoingSeconds;
    if (saveOngoingRaw != nullptr) {
        ongoingSeconds = saveOngoingRaw->currentMatchTime;
    }
    std::optional<std::int32_t> bestSeconds;
    if (saveFinishedRaw != nullptr) {
        bestSeconds = saveFinishedRaw->bestTimeSecs;
    }
    const BivoBoardTileMarks marks =
        ComputeBoardTileMarks(BivoUtil::IsTutorialMatch(boardRaw->diffType, boardRaw->boardNum),
                              ongoingSeconds, bestSeconds);

    linkTextUnsolved->SetActive(marks.showUnsolved);
    linkImageStar->SetActive(marks.showStar);
    linkImageWood->SetActive(marks.showPlate);
    linkTextBestTime->SetActive(marks.showBestTime);
    std::string bestText = marks.bestTimeText;
    if (bestText == "TUTORIAL" && gameManager_ != nullptr) {
        try {
            bestText = gameManager_->translationManager->GetTranslatedElement("SelBoardsTutorial")
                           .value_or(bestText);
        } catch (const std::exception&) {
            // An older language file without the key keeps the plain word.
        }
    }
    linkTextBestTime->GetText()->text = bestText;
    // The plate is sized for a time; a word gets a smaller type so that it stays on the plate.
    linkTextBestTime->GetText()->size = marks.bestTimeText == "TUTORIAL" ? 32.0f : 42.0f;
}

void BivoBoardToastScript::SetAvailableLook(bool available) {
    if (Button* button = GetNode().GetBehaviour<Button>()) {
        button->SetInteractable(available);
    }
    GetNode().SetOpacity(available ? 1.0f : UNAVAILABLE_OPACITY);
}

void BivoBoardToastScript::RefreshUnavailableBoard(BivoSelectBoardsScript* linkSelBoardsScript,
                                                   int refBoardNum) {
    boardRaw.reset();
    screen_ = linkSelBoardsScript;
    SetAvailableLook(false);
    linkTextBoardNum->text = std::to_string(refBoardNum);
    linkTextUnsolved->SetActive(false);
    linkImageStar->SetActive(false);
    linkImageWood->SetActive(true);
    linkTextBestTime->SetActive(true);
    std::string text = "-";
    if (gameManager_ != nullptr) {
        try {
            text = gameManager_->translationManager->GetTranslatedElement("SelBoardsUnavailable")
                       .value_or(text);
        } catch (const std::exception&) {
            // A language file without the key keeps the dash.
        }
    }
    linkTextBestTime->GetText()->text = text;
    linkTextBestTime->GetText()->size = 26.0f;
}

void BivoBoardToastScript::HandleClick() {
    if (screen_ == nullptr || boardRaw == nullptr || screen_->IsBigStarShown()) {
        return;
    }
    PlayMenuButtonSound();
    gameManager_->selectedBoardNum = boardRaw->boardNum;
    gameManager_->saveManager->StartOrContinueSelectedMatch();
    GetEngine().LoadScene("SceneMatch");
}

}  // namespace bivo
