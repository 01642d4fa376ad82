// The hint sequence of the match screen: the camera moves to the hinted row or column, its
// squares flash, then each one is set to the board's answer in turn (tents linked to their trees
// where the match uses links) while the player's taps are held off. Each change is a command
// posted to the screen's inbox with the epoch the hint started in.
#include <cstdint>

#include "match_screen/assistant_overlay_script.h"
#include "match_screen/inner_square_script.h"
#include "match_screen/match_camera_script.h"
#include "match_screen/match_screen_script.h"
#include "model/current_match.h"
#include "model/util.h"

namespace bivo {

void BivoMatchScreenScript::ShowHintAnimationAndOpenSquares(BivoHintData refHint) {
    if (GetCurrentMatch() == nullptr) {
        return;
    }
    hintSlot_.Start(AnimateHintAndOpenSquares(refHint));
}

Sequence BivoMatchScreenScript::AnimateHintAndOpenSquares(BivoHintData hint) {
    BivoCurrentMatch& match = *GetCurrentMatch();
    views_.seqNumShownForIssue = true;
    MarkHintAnimationActiveNow();
    BivoAssistantServices* services =
        assistantScript != nullptr ? assistantScript->GetServices() : nullptr;
    if (services != nullptr && services->IsShowingToast()) {
        services->ResetCurrentToast();
    }

    if (match.IsZoomAndDragAllowed() && cameraScript != nullptr) {
        const float start = Now();
        while (Now() - start <= 1.6f && cameraScript->UpdateAdjustCameraForHint(hint)) {
            MarkHintAnimationActiveNow();
            co_await WaitFrames(1);
        }
    }

    const bool isRow = hint.hintType == BivoHintType::HINT_OPEN_HORIZ_BLOCK;
    const int n = isRow ? match.numCols : match.numLines;
    const double perSquare = 2.0 / static_cast<double>(n);
    auto lineOf = [&](int i) { return isRow ? hint.openLineOrCol : i; };
    auto colOf = [&](int i) { return isRow ? i : hint.openLineOrCol; };
    for (int i = 0; i < n; ++i) {
        if (BivoInnerSquareScript* view = GetInnerSquareScript(lineOf(i), colOf(i))) {
            view->HintQuickHighlightSquareBeforeChange();
        }
    }
    co_await WaitSeconds(0.3);

    const std::uint32_t epoch = GetCommandEpoch();
    const auto post = [&](BivoMove move) {
        PostCommandForEpoch(BivoMatchCommand::Move(std::move(move), BivoCommandOrigin::HINT),
                            epoch);
    };
    for (int i = 0; i < n; ++i) {
        MarkHintAnimationActiveNow();
        if (match.hasFinished) {
            break;
        }
        const int line = lineOf(i);
        const int col = colOf(i);
        BivoInnerSquareScript* view = GetInnerSquareScript(line, col);
        if (!match.HasTreeAt(line, col)) {
            const BivoSquareState target = match.IsCellTentOnAnswer(line, col)
                                               ? BivoSquareState::TENT
                                               : BivoSquareState::GRASS;
            // Each toggle is a move of its own: undo group, victory check, and its refresh as
            // a tap's. The tap's cycle reaches any state within three.
            for (int toggles = 0;
                 toggles < 3 && match.GetSquareState(line, col) != target && !match.hasFinished;
                 ++toggles) {
                post(BivoMove::ToggleSquare(line, col));
                co_await WaitFrames(2);
            }
            // The tent that completed the board still gets its link.
            if (target == BivoSquareState::TENT && match.isLinkEnabled &&
                match.GetSquareState(line, col) == BivoSquareState::TENT) {
                const SquarePos tree = match.boardRaw->GetAnswerTreeLinkedToTent(line, col);
                const BivoLinkDirectionType link =
                    BivoUtil::GetLinkDirection(tree.line, tree.col, line, col);
                if (match.GetTreeLink(tree.line, tree.col) != link) {
                    post(BivoMove::ToggleLink(tree.line, tree.col, link));
                    co_await WaitFrames(3);
                }
            }
        }
        // The toggles and the link took frames of their own: the sequence is still active
        // now, so that taps stay held off through the wait below (at 24 frames per second a
        // tent with its link takes longer than the 0.6 s tap gate).
        MarkHintAnimationActiveNow();
        if (view != nullptr) {
            view->HintLongHighlightSquareChanged();
        }
        co_await WaitSeconds(perSquare);
    }
    co_await WaitSeconds(1.0);
    views_.seqNumShownForIssue = false;
}

}  // namespace bivo
