#include "match_screen/hint_sequence.h"

#include "match_screen/assistant_overlay_script.h"
#include "match_screen/board_views.h"
#include "match_screen/inner_square_script.h"
#include "match_screen/match_camera_script.h"
#include "match_screen/match_time.h"
#include "model/current_match.h"
#include "model/util.h"

namespace bivo {

void BivoHintSequence::Start(BivoCurrentMatch& match, BivoHintData hint) {
    slot_.Start(Animate(match, hint));
}

void BivoHintSequence::Stop() {
    if (!slot_.IsRunning()) {
        return;
    }
    slot_.Stop();
    views_.seqNumShownForIssue = false;
}

Sequence BivoHintSequence::Animate(BivoCurrentMatch& match, BivoHintData hint) {
    const auto now = [this] { return MatchNow(owner_); };
    views_.seqNumShownForIssue = true;
    host_.MarkHintAnimationActiveNow();
    BivoMatchAssistantOverlayScript* assistant = host_.GetAssistantScript();
    BivoAssistantServices* services = assistant != nullptr ? assistant->GetServices() : nullptr;
    if (services != nullptr && services->IsShowingToast()) {
        services->ResetCurrentToast();
    }

    BivoMatchCameraScript* camera = host_.GetCameraScript();
    if (match.IsZoomAndDragAllowed() && camera != nullptr) {
        const float start = now();
        while (now() - start <= 1.6f && camera->UpdateAdjustCameraForHint(hint)) {
            host_.MarkHintAnimationActiveNow();
            co_await WaitFrames(1);
        }
    }

    const bool isRow = hint.hintType == BivoHintType::HINT_OPEN_HORIZ_BLOCK;
    const int n = isRow ? match.numCols : match.numLines;
    const double perSquare = 2.0 / static_cast<double>(n);
    auto lineOf = [&](int i) { return isRow ? hint.openLineOrCol : i; };
    auto colOf = [&](int i) { return isRow ? i : hint.openLineOrCol; };
    for (int i = 0; i < n; ++i) {
        if (BivoInnerSquareScript* view = views_.GetInnerSquareScript(lineOf(i), colOf(i))) {
            view->HintQuickHighlightSquareBeforeChange();
        }
    }
    co_await WaitSeconds(0.3);

    const std::uint32_t epoch = host_.GetCommandEpoch();
    const auto post = [&](BivoMove move) {
        host_.PostCommandForEpoch(BivoMatchCommand::Move(std::move(move), BivoCommandOrigin::HINT),
                                  epoch);
    };
    for (int i = 0; i < n; ++i) {
        host_.MarkHintAnimationActiveNow();
        if (match.hasFinished) {
            break;
        }
        const int line = lineOf(i);
        const int col = colOf(i);
        BivoInnerSquareScript* view = views_.GetInnerSquareScript(line, col);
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
        host_.MarkHintAnimationActiveNow();
        if (view != nullptr) {
            view->HintLongHighlightSquareChanged();
        }
        co_await WaitSeconds(perSquare);
    }
    co_await WaitSeconds(1.0);
    views_.seqNumShownForIssue = false;
}

}  // namespace bivo
