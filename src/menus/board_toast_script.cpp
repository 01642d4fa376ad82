/*
 * Drives one tile of the board-selection page: it fills the tile's labels and marks and starts a
 * match when the tile is tapped. Awake looks up the child nodes once, and the refresh methods then
 * put the tile into one of three modes: a real board, an unavailable number, or the place of the
 * next endless board. The mode lives in boardRaw and isNextEndlessBoard_, which HandleClick reads
 * to decide what a tap does. A tile can move from one mode to another, so each refresh sets both
 * fields again along with the marks, the opacity and the texts.
 */
#include "menus/board_toast_script.h"

#include <algorithm>
#include <optional>
#include <string>

#include "menus/board_page.h"
#include "menus/select_boards_script.h"
#include "model/board_raw.h"
#include "model/util.h"
#include "persistence/save_records.h"
#include "platform/device/engine.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "services/game_manager.h"
#include "services/scene_names.h"
#include "services/sound_manager.h"

namespace bivo {

namespace {

void SetShown(Node* node, bool shown) {
    if (node != nullptr) {
        node->SetActive(shown);
    }
}

// Without a size the label keeps the one it has, as the in-progress word does in Awake.
void SetLabel(Node* node, const std::string& text, std::optional<float> size = std::nullopt) {
    if (node != nullptr && node->GetText() != nullptr) {
        node->GetText()->text = text;
        if (size.has_value()) {
            node->GetText()->size = *size;
        }
    }
}

}  // namespace

// Keeps each distinct text once, in the order first noted.
void BivoBoardToastScript::NoteProblem(const std::string& problem) {
    if (std::find(problems.begin(), problems.end(), problem) == problems.end()) {
        problems.push_back(problem);
    }
}

void BivoBoardToastScript::Awake() {
    // A piece missing from the layout leaves the tile without it: it still shows what it has and
    // opens its board.
    Node& tile = GetNode();
    // Returns null for a missing child after noting it, so a link filled from here may be null and
    // its users have to check.
    const auto find = [this, &tile](const char* name) {
        Node* node = tile.FindChild(name);
        if (node == nullptr) {
            NoteProblem(std::string("the layout lacks ") + name);
        }
        return node;
    };
    if (Node* number = find("TextBoardNum")) {
        linkTextBoardNum = number->GetText();
        if (linkTextBoardNum == nullptr) {
            NoteProblem("TextBoardNum is not a label");
        }
    }
    linkTextUnsolved = find("SelBoardsInProgress");
    linkImageStar = find("ImageStar");
    linkImageWood = find("ImageWood");
    linkTextBestTime = find("TextBestTime");
    if (Button* button = tile.GetBehaviour<Button>()) {
        Listen(button->onClick, [this] { HandleClick(); });
    } else {
        NoteProblem("the tile is not a button");
    }

    // This check comes after the links and the click listener are set, so leaving early skips only
    // the translation of the in-progress word.
    if (!gameManager_->translationManager->IsTranslationInitialized()) {
        // Opened without the main menu: go there first.
        GetEngine().LoadScene(SCENE_MAIN_MENU);
        return;
    }
    if (linkTextUnsolved != nullptr) {
        try {
            // The node's own name, SelBoardsInProgress, doubles as the translation key, so
            // renaming the node in the layout changes the key too.
            const std::optional<std::string> text =
                gameManager_->translationManager->GetTranslatedElement(linkTextUnsolved->GetName());
            if (text.has_value()) {
                SetLabel(linkTextUnsolved, *text);
            }
        } catch (const std::exception& e) {
            // The in-progress plate stays without its word; the page still plays.
            NoteProblem(e.what());
        }
    }
}

// Gives -1 in both modes without a board, since those refreshes reset boardRaw.
int BivoBoardToastScript::GetBoardNum() const {
    return boardRaw ? boardRaw->boardNum : -1;
}

// Needs a non-null board, which is read without a check. Either save record may be null, meaning
// there is none, and both are read only during this call.
void BivoBoardToastScript::RefreshBoardData(
    BivoSelectBoardsScript* linkSelBoardsScript, std::shared_ptr<BivoStaticBoardRaw> refBoardRaw,
    const BivoDynamicBoardOngoingSaveRaw* saveOngoingRaw,
    const BivoDynamicBoardFinishedDataRaw* saveFinishedRaw) {
    boardRaw = std::move(refBoardRaw);
    screen_ = linkSelBoardsScript;
    isNextEndlessBoard_ = false;
    SetAvailableLook(true);
    if (linkTextBoardNum != nullptr) {
        linkTextBoardNum->text = std::to_string(boardRaw->boardNum);
    }

    // Empty means no record, which ComputeBoardTileMarks can tell apart from a record of 0
    // seconds.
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

    SetShown(linkTextUnsolved, marks.showUnsolved);
    SetShown(linkImageStar, marks.showStar);
    SetShown(linkImageWood, marks.showPlate);
    SetShown(linkTextBestTime, marks.showBestTime);
    std::string bestText = marks.bestTimeText;
    // The untranslated word acts as a marker here. The size below is chosen from
    // marks.bestTimeText, not bestText, because bestText may hold the translation by then.
    if (bestText == "TUTORIAL") {
        try {
            bestText = gameManager_->translationManager->GetTranslatedElement("SelBoardsTutorial")
                           .value_or(bestText);
        } catch (const std::exception&) {
            // An older language file without the key keeps the plain word.
        }
    }
    // The plate is sized for a time; a word gets a smaller type so that it stays on the plate.
    SetLabel(linkTextBestTime, bestText, marks.bestTimeText == "TUTORIAL" ? 32.0f : 42.0f);
}

// Sets the button and the opacity together, and restores full opacity when a dimmed tile becomes
// available again.
void BivoBoardToastScript::SetAvailableLook(bool available) {
    if (Button* button = GetNode().GetBehaviour<Button>()) {
        button->SetInteractable(available);
    }
    GetNode().SetOpacity(available ? 1.0f : UNAVAILABLE_OPACITY);
}

// With boardRaw empty and the endless flag off, HandleClick returns without doing anything for
// this tile.
void BivoBoardToastScript::RefreshUnavailableBoard(BivoSelectBoardsScript* linkSelBoardsScript,
                                                   int refBoardNum) {
    boardRaw.reset();
    screen_ = linkSelBoardsScript;
    isNextEndlessBoard_ = false;
    SetAvailableLook(false);
    if (linkTextBoardNum != nullptr) {
        linkTextBoardNum->text = std::to_string(refBoardNum);
    }
    SetShown(linkTextUnsolved, false);
    SetShown(linkImageStar, false);
    SetShown(linkImageWood, true);
    SetShown(linkTextBestTime, true);
    std::string text = "-";
    try {
        text = gameManager_->translationManager->GetTranslatedElement("SelBoardsUnavailable")
                   .value_or(text);
    } catch (const std::exception&) {
        // A language file without the key keeps the dash.
    }
    // The size is passed every time because this same label shows times at 42 and would otherwise
    // keep the size of its last use.
    SetLabel(linkTextBestTime, text, 26.0f);
}

// The flag isBeingMade changes only the look and the word: true gives a dimmed, disabled tile with
// the SelBoardsGenerating text, false an active one with SelBoardsMoreBoards.
void BivoBoardToastScript::RefreshNextEndlessBoard(BivoSelectBoardsScript* linkSelBoardsScript,
                                                   int refBoardNum, bool isBeingMade) {
    boardRaw.reset();
    screen_ = linkSelBoardsScript;
    isNextEndlessBoard_ = true;
    SetAvailableLook(!isBeingMade);
    if (linkTextBoardNum != nullptr) {
        linkTextBoardNum->text = std::to_string(refBoardNum);
    }
    SetShown(linkTextUnsolved, false);
    SetShown(linkImageStar, false);
    SetShown(linkImageWood, true);
    SetShown(linkTextBestTime, true);
    const std::string key = isBeingMade ? "SelBoardsGenerating" : "SelBoardsMoreBoards";
    std::string text = "+";
    try {
        text = gameManager_->translationManager->GetTranslatedElement(key).value_or(text);
    } catch (const std::exception&) {
        // A language file without the key keeps the plus sign.
    }
    SetLabel(linkTextBestTime, text, 26.0f);
}

// The endless case has to come first: that tile has no board, so the next check would drop its
// tap.
void BivoBoardToastScript::HandleClick() {
    if (isNextEndlessBoard_ && boardRaw == nullptr && screen_ != nullptr) {
        screen_->HandleClickMoreBoards();
        return;
    }
    if (screen_ == nullptr || boardRaw == nullptr || screen_->IsBigStarShown()) {
        return;
    }
    soundManager_->PlayButtonSound();
    // The number must be stored before the save manager is called, as that call takes no board and
    // works on the selected match; the match scene is loaded last.
    gameManager_->selectedBoardNum = boardRaw->boardNum;
    gameManager_->saveManager->StartOrContinueSelectedMatch();
    GetEngine().LoadScene(SCENE_MATCH);
}

}  // namespace bivo
