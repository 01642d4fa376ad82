#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/match_move.h"
#include "platform/render/math.h"
#include "platform/scene/node_template.h"
#include "services/board_palette.h"

namespace bivo {

class BivoBoardViewHost;
class BivoCurrentMatch;
class BivoHeaderSquareScript;
class BivoInnerSquareScript;
class Node;

// A square whose view waits to be refreshed: in the first tick at or after its due time (a
// header fill's squares appear one after another), with the delay the screen then waits before
// re-evaluating the error balloons.
struct BivoScreenRefreshSquareDelayed {
    std::int32_t refLine = 0;
    std::int32_t refCol = 0;
    float delayTime = 0.0f;
    float dueTime = -999.0f;
    // The square appears as one of a fill's: with the grass sound.
    bool playsOpenSound = false;
};

// The match screen's views of the board and their bookkeeping: one view per square, a fixed and
// a floating count per row and column, the queue of views waiting for their refresh, the
// balloons' shared refresh, where the floating counts stand, which reasons show the counts'
// sequence numbers, and the palette every view reads. The controller decides when; this class
// knows which views.
class BivoBoardViews {
public:
    // One view per square and four counts per line (fixed and floating, rows and columns), under
    // the container; the floating counts stay hidden until the camera has framed the board.
    void Build(const BivoCurrentMatch& match, Node& container, const NodeTemplate& playSquare,
               const NodeTemplate& treeSquare, const NodeTemplate& header, BivoBoardViewHost& host);

    BivoInnerSquareScript* GetInnerSquareScript(int refLine, int refCol) const;
    const std::vector<BivoInnerSquareScript*>& InnerSquares() const { return innerSquaresArray_; }
    const std::vector<BivoHeaderSquareScript*>& HeaderLines() const { return headerLines_; }
    const std::vector<BivoHeaderSquareScript*>& HeaderCols() const { return headerCols_; }
    const std::vector<BivoHeaderSquareScript*>& FloatingHeaderLines() const {
        return floatingHeaderLines_;
    }
    const std::vector<BivoHeaderSquareScript*>& FloatingHeaderCols() const {
        return floatingHeaderCols_;
    }

    // ---- The refresh queue.
    // Queues a square's view (dueTime < 0: in this frame's tick). A delay above 0 also makes it
    // the square that blinks before it changes. One entry per square: the earliest due time stays.
    void AddPendingRefreshSquare(int line, int col, float delayTime, float dueTime,
                                 bool playsOpenSound);
    // Queues every square and tree a move (or an undo) changed, at once, with no balloon delay.
    void QueueMoveResult(const BivoMoveResult& result);
    std::size_t CountPendingRefreshes() const { return pending_.size(); }
    // Blinks the square queued last with a delay, then takes the entries due at `now` off the
    // queue (a refresh may queue more, which wait for the next tick).
    std::vector<BivoScreenRefreshSquareDelayed> TakeDueRefreshes(float now);
    // A square's view and the four counts of its row and column.
    void RefreshSquareAndCounts(int line, int col);
    // Every view: squares and counts (a restart).
    void RefreshAll();

    // ---- Balloons: one pass over every square, at the latest due time asked for.
    void SetPendingRefreshAllBallons(float dueTime);
    bool IsAllBalloonsRefreshPending() const { return pendingRefreshAllBalloonsTime_ >= 0.0f; }
    bool IsAllBalloonsRefreshDue(float now) const {
        return IsAllBalloonsRefreshPending() && pendingRefreshAllBalloonsTime_ <= now;
    }
    void RefreshAllBalloons();

    // ---- Counts.
    // Places the floating counts at the free area's left and top edges (world rect); a band of
    // counts floats only when it stands away from the fixed one, and the corner where the two
    // bands cross shows when both do.
    void PlaceFloatingHeaders(const Rect& freeWorld, Node* corner);
    float GetFloatingLineX() const { return currentFloatingLineX_; }
    float GetFloatingColY() const { return currentFloatingColY_; }
    bool IsFloatingColHeadersShown() const { return isFloatingColHeadersShown_; }
    bool IsAnyHeaderIncorrect() const;
    // The counts' sequence numbers show while a finger drags, while two fingers pinch (kept
    // apart, so that the one-finger recogniser ending its drag in the same frame does not clear
    // it), and while an issue or a hint is shown.
    bool seqNumShownForDrag = true;
    bool seqNumShownForPinch = false;
    bool seqNumShownForIssue = true;
    bool IsSeqNumShown() const {
        return seqNumShownForDrag || seqNumShownForPinch || seqNumShownForIssue;
    }

    // ---- Palette.
    const BivoBoardPalette& GetPalette() const { return *palette_; }
    // Every view takes the palette's colours at once.
    void ApplyPalette(const BivoBoardPalette& palette);

private:
    std::vector<std::vector<BivoInnerSquareScript*>> innerSquaresMatrix_;
    std::vector<BivoInnerSquareScript*> innerSquaresArray_;
    std::vector<BivoHeaderSquareScript*> headerLines_;
    std::vector<BivoHeaderSquareScript*> headerCols_;
    std::vector<BivoHeaderSquareScript*> floatingHeaderLines_;
    std::vector<BivoHeaderSquareScript*> floatingHeaderCols_;
    std::vector<BivoScreenRefreshSquareDelayed> pending_;
    std::int32_t lastClickedBlinkSquareLine_ = -1;
    std::int32_t lastClickedBlinkSquareCol_ = -1;
    float pendingRefreshAllBalloonsTime_ = -999.0f;
    float currentFloatingLineX_ = -999.0f;
    float currentFloatingColY_ = -999.0f;
    bool isFloatingColHeadersShown_ = false;
    const BivoBoardPalette* palette_ = &GetBoardPalette(BivoPaletteType::STANDARD);
};

}  // namespace bivo
