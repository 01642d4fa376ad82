// The match screen's side of the tutorial: one tutorial action per frame (full-screen panels, the
// assistant's tutorial face, the pointing hand, square and header flashes), the pictures of the
// full-screen panel, and the gates that hold back every tap and drag that does not follow the
// hand.
#include <algorithm>
#include <cmath>
#include <string>

#include "match_screen/assistant_overlay_script.h"
#include "match_screen/header_square_script.h"
#include "match_screen/inner_square_script.h"
#include "match_screen/match_time.h"
#include "match_screen/tutorial_actions_layout.h"
#include "match_screen/tutorial_actions_script.h"
#include "match_screen/tutorial_host.h"
#include "model/current_match.h"
#include "platform/core/log.h"
#include "tutorial/tutorial_hand_layout.h"
#include "tutorial/tutorial_hand_script.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_screen_action.h"

namespace bivo {

namespace {

using ActionType = BivoTutorialScreenActionType;
using SeqCode = BivoTutorialStepSeqCodeType;

// The links come from the layout and are null when it built nothing, so the callers can switch
// nodes without testing each one.
void SetActiveIfSet(Node* node, bool active) {
    if (node != nullptr) {
        node->SetActive(active);
    }
}

// Does nothing for a missing node or for one without a text renderer.
void SetTextIfSet(Node* node, const std::string& text) {
    if (node != nullptr && node->GetText() != nullptr) {
        node->GetText()->text = text;
    }
}

// The lists are parallel: entry i of both makes one square. Lines {1, 2} with columns {3, 4} hold
// (1, 3) and (2, 4) but not (1, 4). If either list is absent there is no match, and surplus
// entries of the longer one are ignored.
bool Contains(const std::optional<std::vector<std::int32_t>>& lines,
              const std::optional<std::vector<std::int32_t>>& cols, int line, int col) {
    if (!lines.has_value() || !cols.has_value()) {
        return false;
    }
    const std::size_t n = std::min(lines->size(), cols->size());
    for (std::size_t i = 0; i < n; ++i) {
        if ((*lines)[i] == line && (*cols)[i] == col) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Asked of the screen on each call rather than kept, and it may be null, so callers test it first.
BivoCurrentMatch* BivoMatchTutorialScript::Match() const {
    return screen_.GetCurrentMatch();
}

// The hand's start time and the gates both read this clock; they must stay on the same one for the
// blocking time to be right.
float BivoMatchTutorialScript::Now() const {
    return MatchNow(*this);
}

// ---------------------------------------------------------------------------------------------
// Per-frame tick

void BivoMatchTutorialScript::UpdateTutorialTick() {
    // The correct and the wrong example of the tents rule take turns, two seconds each.
    const bool showCorrect = static_cast<long long>(std::floor(Now())) % 4 < 2;
    // The whole seconds modulo 4 pick the example: at 5.7 s, 5 % 4 = 1 shows the right one, at 7.2
    // s, 7 % 4 = 3 shows the wrong one. This runs before the match is tested, so it needs no
    // tutorial manager.
    SetActiveIfSet(linkTutorialBlock4Correct, showCorrect);
    SetActiveIfSet(linkTutorialBlock4Wrong, !showCorrect);

    if (Match() == nullptr || Match()->tutorialManager == nullptr) {
        return;
    }
    BivoTutorialManager& tutorial = *Match()->tutorialManager;
    // The manager's state is advanced first, so that the moves and the action taken below are
    // those of this frame.
    tutorial.UpdateTickTutorialState();
    for (BivoMove& move : tutorial.TakeForcedMoves()) {
        // Forced moves go through the screen's command path, marked as coming from the tutorial,
        // instead of being written to the board here.
        screen_.PostCommand(BivoMatchCommand::Move(std::move(move), BivoCommandOrigin::TUTORIAL));
    }
    const std::optional<BivoTutorialScreenAction> action = tutorial.GetAndConsumeNextAction();
    if (action.has_value()) {
        CarryOutTutorialAction(*action);
    }
}

// Hand actions also set what the gates let through, so an action changes both what is seen and
// what the player may do. A multiple highlight must follow its hand action, since starting a hand
// clears the list of squares.
void BivoMatchTutorialScript::CarryOutTutorialAction(const BivoTutorialScreenAction& action) {
    switch (action.actionType) {
        case ActionType::SHOW_PANEL_FULLSCREEN:
            ShowTutorialPanelFullscreen(action.seqCode);
            break;
        case ActionType::SHOW_PANEL_OVERLAY:
            ShowTutorialPanelOverlay(action.seqCode);
            break;
        case ActionType::HAND_CLICK:
            // The tap also flashes its square. The flash leaves the remembered hand move alone, so
            // the order of these two calls does not matter to the gates.
            StartTutorialAnimHandClick(action.refLineA, action.refColA, action.targetState);
            StartTutorialAnimHighlightSquareSingle(action.refLineA, action.refColA);
            break;
        case ActionType::HAND_CLICK_OR_DRAG:
            StartTutorialAnimHandClickOrDrag(action.refLineA, action.refColA, action.targetState);
            break;
        case ActionType::HAND_DRAG:
            // No target state is passed for a drag; StartTutorialAnimHandDrag records GRASS
            // itself.
            StartTutorialAnimHandDrag(action.refLineA, action.refColA, action.refLineB,
                                      action.refColB);
            break;
        case ActionType::SQUARE_HIGHLIGHT_SINGLE:
            StartTutorialAnimHighlightSquareSingle(action.refLineA, action.refColA);
            break;
        case ActionType::SQUARE_HIGHLIGHT_MULTIPLE:
            // Both lists are needed to name squares; with one missing the action is dropped.
            if (action.multipleSquaresLines.has_value() && action.multipleSquaresCols.has_value()) {
                StartTutorialAnimHighlightSquareMultiple(*action.multipleSquaresLines,
                                                         *action.multipleSquaresCols);
            }
            break;
        case ActionType::HEADER_HIGHLIGHT:
            StartTutorialAnimHighlightHeader(action.refLineA, action.refColA);
            break;
        default:
            // Taken from the manager and left alone.
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Panels

void BivoMatchTutorialScript::ShowTutorialPanelFullscreen(BivoTutorialStepSeqCodeType stepSeqCode) {
    // The assistant's tutorial face gives way to the full-screen panel.
    if (screen_.GetAssistantScript() != nullptr) {
        // Cleared before the refresh below, so that the refresh already finds the tutorial face
        // switched off.
        screen_.GetAssistantScript()->isTutorialVisible = false;
    }
    screen_.RefreshAssistantPanel();

    // The panel lies inside the container, so both have to be active for it to be seen.
    SetActiveIfSet(screen_.GetPanelsContainer(), true);
    SetActiveIfSet(linkPanelTutorialFullscreen, true);

    // The step's code is the tail of both translation keys. A missing translation gives an empty
    // text, which also wipes the words of the step shown before.
    const std::string code = BivoTutorialStepSeqCodeMethods::GetStringOfType(stepSeqCode);
    SetTextIfSet(linkTutorialFullscreenTitleText,
                 screen_.GetServices().GetTranslatedText("TUT_FULL_TITLE_" + code).value_or(""));
    SetTextIfSet(linkTutorialFullscreenBodyText,
                 screen_.GetServices().GetTranslatedText("TUT_FULL_BODY_" + code).value_or(""));

    // At most one of the four is true, since each compares the same step with a different code.
    // All four nodes are set every time, which hides the picture of the previous step.
    const bool showGrid1 = stepSeqCode == SeqCode::EASY_03_RULE2_HEADER_NUMBER_OF_TENTS;
    const bool showAdj = stepSeqCode == SeqCode::EASY_02_RULE1_ONE_TENT_PER_TREE;
    const bool showNear = stepSeqCode == SeqCode::EASY_05_RULE4_TENTS_NOT_ADJ;
    const bool showWelcome = stepSeqCode == SeqCode::EASY_01_WELCOME;
    SetActiveIfSet(linkFullscreenPanelTutorialWelcome, showWelcome);
    SetActiveIfSet(linkFullscreenPanelTutorialGrid1, showGrid1);
    SetActiveIfSet(linkFullscreenPanelTutorialTentAdjToTree, showAdj);
    SetActiveIfSet(linkFullscreenPanelTutorialTentNearTent, showNear);
    // The loop has no end, so it is started once and goes on across later showings; a second one
    // would fight it over the same nodes.
    if (showGrid1 && !hasStartedTutorialGrid1Loop) {
        StartSequence(AnimateTutorialGrid1Loop());
    }
    const bool hasPicture = showWelcome || showGrid1 || showAdj || showNear;
    if (linkTutorialFullscreenBodyText != nullptr) {
        // With a picture the words start at the top of the small lower area, close under it;
        // without one they are centred in the tall area.
        PlaceTutorialPanelBody(*linkTutorialFullscreenBodyText, hasPicture);
        if (TextRenderer* text = linkTutorialFullscreenBodyText->GetText()) {
            text->alignV = hasPicture ? TextAlignV::Top : TextAlignV::Middle;
        }
    }
}

void BivoMatchTutorialScript::ShowTutorialPanelOverlay(BivoTutorialStepSeqCodeType stepSeqCode) {
    // A board solved ahead of the script (the next step's "Do it") keeps the bar's words of the
    // win while the steps left run out.
    if (Match() != nullptr && Match()->hasFinished) {
        return;
    }
    if (screen_.GetAssistantScript() != nullptr) {
        screen_.GetAssistantScript()->ShowAssistantTutorial(stepSeqCode);
    }
}

// Hides the panel alone: the container stays as it is, and the manager is not told that the player
// closed anything.
void BivoMatchTutorialScript::HidePanelFullscreen() {
    SetActiveIfSet(linkPanelTutorialFullscreen, false);
}

// The panel's own flag says nothing about the container around it, so the screen must also report
// a visible panel.
bool BivoMatchTutorialScript::IsTutorialPanelFullscreenOpen() const {
    return linkPanelTutorialFullscreen != nullptr && linkPanelTutorialFullscreen->IsActiveSelf() &&
           screen_.IsAnyPanelVisible();
}

void BivoMatchTutorialScript::HandleClickTutorialClosePanel() {
    screen_.GetServices().PlayButtonSound();
    SetActiveIfSet(linkPanelTutorialFullscreen, false);
    screen_.HideAllPanels();
    // The manager is told only if the current match is a tutorial that has one; the panel is
    // closed in any case.
    if (Match() != nullptr && Match()->IsTutorialMatch() && Match()->tutorialManager != nullptr) {
        Match()->tutorialManager->hasClosedTutorialFullscreenPanel = true;
    }
}

Sequence BivoMatchTutorialScript::AnimateTutorialGrid1Loop() {
    // Set here rather than by the caller; ShowTutorialPanelFullscreen reads it to avoid a second
    // loop.
    hasStartedTutorialGrid1Loop = true;
    const auto showRow = [this](bool on) {
        SetActiveIfSet(linkFullscreenPanelTutorialGrid1RowWithZeroTents, on);
        SetActiveIfSet(linkFullscreenPanelTutorialGrid1RowWithZeroTentsHighlightImage, on);
        SetActiveIfSet(linkFullscreenPanelTutorialGrid1RowWithZeroTentsArrow, on);
    };
    const auto showCol = [this](bool on) {
        SetActiveIfSet(linkFullscreenPanelTutorialGrid1ColWithTwoTents, on);
        SetActiveIfSet(linkFullscreenPanelTutorialGrid1ColWithTwoTentsHighlightImage, on);
        SetActiveIfSet(linkFullscreenPanelTutorialGrid1ColWithTwoTentsArrow, on);
    };
    // One round takes 5.6 seconds: nothing for 1.0, the row for 2.3, then the column for 2.3. The
    // row is switched off before the column comes on, so the two are not lit together.
    while (true) {
        showRow(false);
        showCol(false);
        co_await WaitSeconds(1.0);
        showRow(true);
        showCol(false);
        co_await WaitSeconds(2.3);
        showRow(false);
        showCol(true);
        co_await WaitSeconds(2.3);
    }
}

// ---------------------------------------------------------------------------------------------
// The hand

BivoTutorialHandScript& BivoMatchTutorialScript::GetOrInstantiateHandWorld() {
    // The hand is built on first use and then reused. The squares container is dereferenced
    // without a test, so callers must check it first, as the three starters below do.
    if (linkTutorialHandWorld == nullptr) {
        Node& node = Instantiate(BuildTutorialHandWorld, *screen_.GetWorldSquaresContainer(),
                                 "TutorialHandWorld", {0.0f, 0.0f, -0.2f});
        // The template carries the hand's script.
        linkTutorialHandWorld = node.GetBehaviour<BivoTutorialHandScript>();
        linkTutorialHandWorld->currentMatch = Match();
    }
    return *linkTutorialHandWorld;
}

// Stores what the gates compare taps and drags with, and restarts the blocking time.
void BivoMatchTutorialScript::RememberTutorialHandMove(ActionType actionType, int fromLine,
                                                       int fromCol, int toLine, int toCol,
                                                       BivoSquareState targetState) {
    lastTutorialHandTime = Now();
    lastTutorialHandParamsActionType = actionType;
    lastTutorialHandParamsFromLine = fromLine;
    lastTutorialHandParamsFromCol = fromCol;
    lastTutorialHandParamsToLine = toLine;
    lastTutorialHandParamsToCol = toCol;
    lastTutorialHandParamsTargetState = targetState;
    // The squares of an earlier highlight would otherwise stay allowed under the new hand. A
    // following multiple highlight fills the lists again.
    lastTutorialHandParamsMultipleLines.reset();
    lastTutorialHandParamsMultipleCols.reset();
}

void BivoMatchTutorialScript::StartTutorialAnimHandClick(int refLine, int refCol,
                                                         BivoSquareState targetState) {
    // Remembered before the container is tested, so the gates close even when no hand can be
    // drawn. A tap begins and ends on the same square.
    RememberTutorialHandMove(ActionType::HAND_CLICK, refLine, refCol, refLine, refCol, targetState);
    if (screen_.GetWorldSquaresContainer() != nullptr) {
        GetOrInstantiateHandWorld().StartHandAnimClickWorld(refLine, refCol);
    }
}

void BivoMatchTutorialScript::StartTutorialAnimHandClickOrDrag(int refLine, int refCol,
                                                               BivoSquareState targetState) {
    // The animation and the remembered type differ from a plain tap; the type is what lets
    // IsTutorialActionAllowedDrag consider drags as well.
    RememberTutorialHandMove(ActionType::HAND_CLICK_OR_DRAG, refLine, refCol, refLine, refCol,
                             targetState);
    if (screen_.GetWorldSquaresContainer() != nullptr) {
        GetOrInstantiateHandWorld().StartHandAnimClickOrDragWorld(refLine, refCol);
    }
}

void BivoMatchTutorialScript::StartTutorialAnimHandDrag(int fromLine, int fromCol, int toLine,
                                                        int toCol) {
    // GRASS is fixed as the target because the drag gate refuses any other target.
    RememberTutorialHandMove(ActionType::HAND_DRAG, fromLine, fromCol, toLine, toCol,
                             BivoSquareState::GRASS);
    if (screen_.GetWorldSquaresContainer() != nullptr) {
        GetOrInstantiateHandWorld().StartHandAnimDragWorld(fromLine, fromCol, toLine, toCol);
    }
}

// ---------------------------------------------------------------------------------------------
// Highlights

void BivoMatchTutorialScript::StartTutorialAnimHighlightSquareSingle(int refLine, int refCol) {
    // A square without a view is skipped.
    if (BivoInnerSquareScript* view = screen_.GetInnerSquareScript(refLine, refCol)) {
        view->StartAnimHighlightSquareTutorial();
    }
}

void BivoMatchTutorialScript::StartTutorialAnimHighlightSquareMultiple(
    const std::vector<std::int32_t>& refLines, const std::vector<std::int32_t>& refCols) {
    // Squares are paired by index up to the shorter list, the same way Contains reads them back.
    const std::size_t n = std::min(refLines.size(), refCols.size());
    for (std::size_t i = 0; i < n; ++i) {
        StartTutorialAnimHighlightSquareSingle(refLines[i], refCols[i]);
    }
    // Kept for the gates, which then allow these squares besides the hand's own. The time and the
    // action type are left alone, so the blocking time still counts from the hand.
    lastTutorialHandParamsMultipleLines = refLines;
    lastTutorialHandParamsMultipleCols = refCols;
}

void BivoMatchTutorialScript::StartTutorialAnimHighlightHeader(int refLine, int refCol) {
    // Indexes beyond the list and empty entries are passed over, so the fixed and the floating
    // headers may differ in what they hold.
    const auto flash = [](const std::vector<BivoHeaderSquareScript*>& views, int index) {
        if (index >= 0 && static_cast<std::size_t>(index) < views.size() &&
            views[static_cast<std::size_t>(index)] != nullptr) {
            views[static_cast<std::size_t>(index)]->StartAnimHighlightHeaderTutorial();
        }
    };
    if (refLine >= 0) {
        flash(screen_.GetHeaderLinesSquares(), refLine);
        flash(screen_.GetFloatingHeaderLinesSquares(), refLine);
    }
    if (refCol >= 0) {
        flash(screen_.GetHeaderColsSquares(), refCol);
        flash(screen_.GetFloatingHeaderColsSquares(), refCol);
    }
}

// ---------------------------------------------------------------------------------------------
// Gates: for four seconds after the hand started, only what the hand shows goes through.

bool BivoMatchTutorialScript::IsTutorialActionAllowedClick(int refLine, int refCol) const {
    // Outside a tutorial, or once the time is over, everything passes. The comparison is strict,
    // so a tap at the very last moment of the blocking time is still checked.
    if (Match() == nullptr || !Match()->IsTutorialMatch() ||
        Now() > lastTutorialHandTime + TIME_TUTORIAL_CLICK_BLOCKED_SECS) {
        return true;
    }
    // While the hand shows a drag, single taps are refused altogether.
    const ActionType type = lastTutorialHandParamsActionType;
    if (type != ActionType::HAND_CLICK && type != ActionType::HAND_CLICK_OR_DRAG) {
        return false;
    }
    // The bounds test comes first so that the state is not read outside the board. A square
    // already in the shown state is refused, because one more tap would carry it past that state.
    if (Match()->IsOutsideBoard(refLine, refCol) ||
        Match()->GetSquareState(refLine, refCol) == lastTutorialHandParamsTargetState) {
        return false;
    }
    return Contains(lastTutorialHandParamsMultipleLines, lastTutorialHandParamsMultipleCols,
                    refLine, refCol) ||
           (refLine == lastTutorialHandParamsFromLine && refCol == lastTutorialHandParamsFromCol);
}

bool BivoMatchTutorialScript::IsTutorialActionAllowedSet(int refLine, int refCol,
                                                         BivoSquareState state) const {
    // The square itself must be allowed before its new state is looked at.
    if (!IsTutorialActionAllowedClick(refLine, refCol)) {
        return false;
    }
    // Tested again because the tap gate returns true for two reasons: no block is on, or the
    // square fits. Only in the second case does the state still need checking.
    if (Match() == nullptr || !Match()->IsTutorialMatch() ||
        Now() > lastTutorialHandTime + TIME_TUTORIAL_CLICK_BLOCKED_SECS) {
        return true;
    }
    // Walk the tap's cycle from the square's state: the state asked for must come up no later
    // than the one the hand shows.
    BivoSquareState s = Match()->GetSquareState(refLine, refCol);
    // Three steps go once round UNKNOWN, GRASS, TENT. With an unknown square and a hand showing
    // TENT, both GRASS and TENT pass; with a hand showing GRASS, a request for TENT fails because
    // GRASS comes up first.
    for (int step = 0; step < 3; ++step) {
        s = s == BivoSquareState::UNKNOWN ? BivoSquareState::GRASS
            : s == BivoSquareState::GRASS ? BivoSquareState::TENT
                                          : BivoSquareState::UNKNOWN;
        // The requested state is compared before the hand's, so asking for exactly what the hand
        // shows is accepted.
        if (s == state) {
            return true;
        }
        if (s == lastTutorialHandParamsTargetState) {
            return false;
        }
    }
    // Reached only when neither the requested state nor the hand's is one of the three in the
    // cycle.
    return false;
}

// Judges one square of a drag. Unlike the tap gate it reads neither the board's bounds nor the
// square's present state, so squares that are already grass pass if the hand covers them.
bool BivoMatchTutorialScript::IsTutorialActionAllowedDrag(int refLine, int refCol) const {
    if (Match() == nullptr || !Match()->IsTutorialMatch() ||
        Now() > lastTutorialHandTime + TIME_TUTORIAL_CLICK_BLOCKED_SECS) {
        return true;
    }
    const ActionType type = lastTutorialHandParamsActionType;
    // A drag is let through only while the hand teaches grass; a tap-or-drag hand whose target is
    // TENT refuses it.
    if ((type != ActionType::HAND_CLICK_OR_DRAG && type != ActionType::HAND_DRAG) ||
        lastTutorialHandParamsTargetState != BivoSquareState::GRASS) {
        return false;
    }
    if (Contains(lastTutorialHandParamsMultipleLines, lastTutorialHandParamsMultipleCols, refLine,
                 refCol)) {
        return true;
    }
    // The rectangle the hand passed over, whichever way it went.
    const int minLine = std::min(lastTutorialHandParamsFromLine, lastTutorialHandParamsToLine);
    const int maxLine = std::max(lastTutorialHandParamsFromLine, lastTutorialHandParamsToLine);
    const int minCol = std::min(lastTutorialHandParamsFromCol, lastTutorialHandParamsToCol);
    const int maxCol = std::max(lastTutorialHandParamsFromCol, lastTutorialHandParamsToCol);
    return refLine >= minLine && refLine <= maxLine && refCol >= minCol && refCol <= maxCol;
}

namespace {

// A header fill passes while the hand is on when the squares it shows all lie in the row (isLine)
// or column with that index.
bool IsHeaderFillFollowingHand(ActionType type, BivoSquareState target,
                               const std::optional<std::vector<std::int32_t>>& lines,
                               const std::optional<std::vector<std::int32_t>>& cols, bool isLine,
                               int index) {
    // Filling from a header opens squares as grass, so a hand with another target, or a remembered
    // action that is not a hand's, refuses it.
    if ((type != ActionType::HAND_CLICK && type != ActionType::HAND_CLICK_OR_DRAG &&
         type != ActionType::HAND_DRAG) ||
        target != BivoSquareState::GRASS) {
        return false;
    }
    const auto& list = isLine ? lines : cols;
    // An empty list must be refused here, since all_of is true for one and would let any header
    // through. It follows that a hand without a multiple highlight after it blocks header fills.
    if (!list.has_value() || list->empty() || !lines.has_value() || !cols.has_value()) {
        return false;
    }
    // Highlighted lines {2, 2, 2} with columns {0, 1, 3} allow the fill of row 2 but of no column,
    // because the columns differ.
    return std::all_of(list->begin(), list->end(), [index](std::int32_t v) { return v == index; });
}

}  // namespace

bool BivoMatchTutorialScript::IsTutorialActionAllowedOpenAllSquaresOfCol(int refCol) const {
    if (Match() == nullptr || !Match()->IsTutorialMatch() ||
        Now() > lastTutorialHandTime + TIME_TUTORIAL_CLICK_BLOCKED_SECS) {
        return true;
    }
    // Passing false compares the column numbers of the highlighted squares with refCol.
    return IsHeaderFillFollowingHand(
        lastTutorialHandParamsActionType, lastTutorialHandParamsTargetState,
        lastTutorialHandParamsMultipleLines, lastTutorialHandParamsMultipleCols, false, refCol);
}

bool BivoMatchTutorialScript::IsTutorialActionAllowedOpenAllSquaresOfLine(int refLine) const {
    if (Match() == nullptr || !Match()->IsTutorialMatch() ||
        Now() > lastTutorialHandTime + TIME_TUTORIAL_CLICK_BLOCKED_SECS) {
        return true;
    }
    // Passing true compares their line numbers with refLine; otherwise the rule is the same as for
    // columns.
    return IsHeaderFillFollowingHand(
        lastTutorialHandParamsActionType, lastTutorialHandParamsTargetState,
        lastTutorialHandParamsMultipleLines, lastTutorialHandParamsMultipleCols, true, refLine);
}

}  // namespace bivo
