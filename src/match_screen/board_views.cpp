/*
 * Creates the nodes of a board, one view per square and two per row or column count, and keeps
 * plain pointers to them for later refreshes. Build must come first, because the other methods
 * work on the tables it fills. Changed squares go into a queue by due time, a frame takes out the
 * ones that are due, and each is then redrawn together with the counts of its row and column.
 * Balloons have a single shared due time instead of a queue. Placing the floating counts decides,
 * for rows and columns separately, whether the fixed or the floating set is active.
 */
#include "match_screen/board_views.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "match_screen/header_square_script.h"
#include "match_screen/inner_square_script.h"
#include "model/current_match.h"
#include "platform/scene/node.h"

namespace bivo {

void BivoBoardViews::Build(const BivoCurrentMatch& match, Node& container,
                           const NodeTemplate& playSquare, const NodeTemplate& treeSquare,
                           const NodeTemplate& header, BivoBoardViewHost& host) {
    const int lines = match.numLines;
    const int cols = match.numCols;
    innerSquaresMatrix_.assign(static_cast<std::size_t>(lines),
                               std::vector<BivoInnerSquareScript*>(static_cast<std::size_t>(cols)));
    // The same views as in the matrix, in the match's own array order. GetArrayIndex must give
    // each square its own slot from 0 to lines * cols - 1, since the loops over this array use the
    // pointers unchecked.
    innerSquaresArray_.assign(static_cast<std::size_t>(lines * cols), nullptr);
    headerLines_.assign(static_cast<std::size_t>(lines), nullptr);
    floatingHeaderLines_.assign(static_cast<std::size_t>(lines), nullptr);
    headerCols_.assign(static_cast<std::size_t>(cols), nullptr);
    floatingHeaderCols_.assign(static_cast<std::size_t>(cols), nullptr);

    for (int l = 0; l < lines; ++l) {
        for (int c = 0; c < cols; ++c) {
            const NodeTemplate& tmpl = match.HasTreeAt(l, c) ? treeSquare : playSquare;
            Node& node = Instantiate(
                tmpl, container, fmt::format("InnerSquare_L{0}_C{1}", l, c),
                {match.ConvertSquareColToWorldX(c), match.ConvertSquareLineToWorldY(l), -0.1f});
            // A template may already carry the behaviour; one is added only when it does not, so a
            // node never gets a second from here.
            auto* view = node.GetBehaviour<BivoInnerSquareScript>();
            if (view == nullptr) {
                view = &node.AddBehaviour<BivoInnerSquareScript>();
            }
            view->InitializeSquare(&host, l, c);
            innerSquaresMatrix_[static_cast<std::size_t>(l)][static_cast<std::size_t>(c)] = view;
            innerSquaresArray_[static_cast<std::size_t>(match.GetArrayIndex(l, c))] = view;
        }
    }
    // A separate pass, so that both tables are complete before the first square draws itself.
    for (BivoInnerSquareScript* view : innerSquaresArray_) {
        view->RefreshAllLayers();
    }

    // Index -1 is the place just outside the board: row counts stand at column -1, column counts
    // at line -1. The fixed and the floating count of a line start at the same spot. The node name
    // does not tell them apart: with index 0, four nodes are called Header_0.
    auto buildHeader = [&](bool isLine, int index, bool isFixed) {
        const float x =
            isLine ? match.ConvertSquareColToWorldX(-1) : match.ConvertSquareColToWorldX(index);
        const float y =
            isLine ? match.ConvertSquareLineToWorldY(index) : match.ConvertSquareLineToWorldY(-1);
        Node& node =
            Instantiate(header, container, fmt::format("Header_{0}", index), {x, y, -0.1f});
        auto* view = node.GetBehaviour<BivoHeaderSquareScript>();
        if (view == nullptr) {
            view = &node.AddBehaviour<BivoHeaderSquareScript>();
        }
        view->InitializeSquare(&host, isLine, index, isFixed);
        return view;
    };
    for (int l = 0; l < lines; ++l) {
        headerLines_[static_cast<std::size_t>(l)] = buildHeader(true, l, true);
        floatingHeaderLines_[static_cast<std::size_t>(l)] = buildHeader(true, l, false);
    }
    for (int c = 0; c < cols; ++c) {
        headerCols_[static_cast<std::size_t>(c)] = buildHeader(false, c, true);
        floatingHeaderCols_[static_cast<std::size_t>(c)] = buildHeader(false, c, false);
    }
    // Until the camera has framed the board, the fixed headers are the ones shown.
    for (auto* h : floatingHeaderLines_) {
        h->GetNode().SetActive(false);
    }
    for (auto* h : floatingHeaderCols_) {
        h->GetNode().SetActive(false);
    }
}

// Gives null for a place off the board, and for any place while the matrix is still empty.
BivoInnerSquareScript* BivoBoardViews::GetInnerSquareScript(int refLine, int refCol) const {
    if (refLine < 0 || refCol < 0 ||
        static_cast<std::size_t>(refLine) >= innerSquaresMatrix_.size()) {
        return nullptr;
    }
    const auto& row = innerSquaresMatrix_[static_cast<std::size_t>(refLine)];
    return static_cast<std::size_t>(refCol) < row.size() ? row[static_cast<std::size_t>(refCol)]
                                                         : nullptr;
}

// ---------------------------------------------------------------------------------------------
// The refresh queue

void BivoBoardViews::AddPendingRefreshSquare(int line, int col, float delayTime, float dueTime,
                                             bool playsOpenSound) {
    // Only the latest delayed square is remembered for the blink, and it is remembered even when
    // the square is already queued below.
    if (delayTime > 0.0f) {
        lastClickedBlinkSquareLine_ = line;
        lastClickedBlinkSquareCol_ = col;
    }
    // A square has at most one entry, and the earlier due time wins. With one queued for 5.0, a
    // request for 4.2 moves it to 4.2 and brings its own sound flag; a request for 6.0 changes
    // nothing.
    for (BivoScreenRefreshSquareDelayed& entry : pending_) {
        if (entry.refLine == line && entry.refCol == col) {
            if (dueTime < entry.dueTime) {
                entry.dueTime = dueTime;  // shown sooner, as it is now
                entry.playsOpenSound = playsOpenSound;
            }
            return;
        }
    }
    pending_.push_back({line, col, delayTime, dueTime, playsOpenSound});
}

// The due time -999 lies before any clock that counts up from zero, so these squares come out at
// the next take. A square still waiting on a delay is pulled forward and loses its opening sound.
// The zero delay leaves the blink alone.
void BivoBoardViews::QueueMoveResult(const BivoMoveResult& result) {
    for (const SquarePos& tree : result.trees) {
        AddPendingRefreshSquare(tree.line, tree.col, 0.0f, -999.0f, false);
    }
    for (const SquarePos& square : result.squares) {
        AddPendingRefreshSquare(square.line, square.col, 0.0f, -999.0f, false);
    }
}

// The blink comes first and does not wait for the due time: it runs once, on the first call after
// the square was queued. Then entries due at or before now are handed over in queue order and
// leave the queue. With now at 10.0, those due at 9.8 and 10.0 go and one at 10.3 stays. The due
// times must be on the same clock as now.
std::vector<BivoScreenRefreshSquareDelayed> BivoBoardViews::TakeDueRefreshes(float now) {
    if (lastClickedBlinkSquareLine_ >= 0) {
        if (BivoInnerSquareScript* view =
                GetInnerSquareScript(lastClickedBlinkSquareLine_, lastClickedBlinkSquareCol_)) {
            view->HintQuickHighlightSquareBeforeChange();
        }
        lastClickedBlinkSquareLine_ = -1;
        lastClickedBlinkSquareCol_ = -1;
    }
    std::vector<BivoScreenRefreshSquareDelayed> due;
    if (pending_.empty()) {
        return due;
    }
    std::vector<BivoScreenRefreshSquareDelayed> waiting;
    for (const BivoScreenRefreshSquareDelayed& entry : pending_) {
        (entry.dueTime <= now ? due : waiting).push_back(entry);
    }
    if (!due.empty()) {
        pending_.swap(waiting);
    }
    return due;
}

void BivoBoardViews::RefreshSquareAndCounts(int line, int col) {
    if (BivoInnerSquareScript* view = GetInnerSquareScript(line, col)) {
        view->RefreshAllLayers();
    }
    // A negative index turns into a huge unsigned number here, so the size checks below reject it
    // too.
    const auto l = static_cast<std::size_t>(line);
    const auto c = static_cast<std::size_t>(col);
    if (l < headerLines_.size()) {
        headerLines_[l]->RefreshHeaderText();
    }
    if (c < headerCols_.size()) {
        headerCols_[c]->RefreshHeaderText();
    }
    // The floating twins are refreshed even while hidden, so their text is current when the bands
    // swap.
    if (l < floatingHeaderLines_.size()) {
        floatingHeaderLines_[l]->RefreshHeaderText();
    }
    if (c < floatingHeaderCols_.size()) {
        floatingHeaderCols_[c]->RefreshHeaderText();
    }
}

void BivoBoardViews::RefreshAll() {
    for (BivoInnerSquareScript* view : innerSquaresArray_) {
        view->RefreshAllLayers();
    }
    for (std::size_t l = 0; l < headerLines_.size(); ++l) {
        headerLines_[l]->RefreshHeaderText();
        floatingHeaderLines_[l]->RefreshHeaderText();
    }
    for (std::size_t c = 0; c < headerCols_.size(); ++c) {
        headerCols_[c]->RefreshHeaderText();
        floatingHeaderCols_[c]->RefreshHeaderText();
    }
}

// ---------------------------------------------------------------------------------------------
// Balloons

void BivoBoardViews::SetPendingRefreshAllBallons(float dueTime) {
    // The later time wins: with 12.0 pending, a request for 11.5 leaves 12.0, so the balloons wait
    // for the last of several changes.
    pendingRefreshAllBalloonsTime_ = std::max(dueTime, pendingRefreshAllBalloonsTime_);
}

void BivoBoardViews::RefreshAllBalloons() {
    // Cleared before the loop, so a request made during the refresh is kept for later.
    pendingRefreshAllBalloonsTime_ = -999.0f;
    for (BivoInnerSquareScript* view : innerSquaresArray_) {
        view->RefreshBalloon();
    }
}

// ---------------------------------------------------------------------------------------------
// Counts

void BivoBoardViews::PlaceFloatingHeaders(const Rect& freeWorld, Node* corner) {
    if (headerLines_.empty() || headerCols_.empty()) {
        return;
    }
    // At the free area's left and top edges, inside the move buttons' gutters.
    const Vec2 world{freeWorld.x, freeWorld.YMax()};
    const float fixedRowX = headerLines_[0]->originalPosX;
    const float fixedColY = headerCols_[0]->originalPosY;
    // Half a unit inside the edge, but never further out than the fixed place. With the fixed
    // counts at x -1, a free area starting at -3 gives max(-2.5, -1) = -1, the fixed place; one
    // starting at 2 gives 2.5. World y grows upwards, so the column counts take the minimum
    // instead.
    currentFloatingLineX_ = std::max(world.x + 0.5f, fixedRowX);
    currentFloatingColY_ = std::min(world.y - 0.5f, fixedColY);

    // The floating set takes over only when it would stand more than half a unit from the fixed
    // one. Exactly one of the two is active for each row, so a count never shows twice.
    const bool showFloatingRows = std::fabs(currentFloatingLineX_ - fixedRowX) > 0.5f;
    for (std::size_t l = 0; l < headerLines_.size(); ++l) {
        floatingHeaderLines_[l]->GetNode().SetActive(showFloatingRows);
        headerLines_[l]->GetNode().SetActive(!showFloatingRows);
    }
    const bool showFloatingCols = std::fabs(currentFloatingColY_ - fixedColY) > 0.5f;
    for (std::size_t c = 0; c < headerCols_.size(); ++c) {
        floatingHeaderCols_[c]->GetNode().SetActive(showFloatingCols);
        headerCols_[c]->GetNode().SetActive(!showFloatingCols);
    }
    isFloatingColHeadersShown_ = showFloatingCols;
    if (corner != nullptr) {
        // In front of the floating headers (depth -0.15) where the two bands cross.
        corner->SetActive(showFloatingRows && showFloatingCols);
        corner->SetLocalPosition({currentFloatingLineX_, currentFloatingColY_, -0.2f});
    }
}

// The fixed counts are enough, as each floating one stands for the same row or column.
bool BivoBoardViews::IsAnyHeaderIncorrect() const {
    for (const auto* headers : {&headerLines_, &headerCols_}) {
        for (const BivoHeaderSquareScript* h : *headers) {
            if (h->IsHeaderIncorrect()) {
                return true;
            }
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Palette

void BivoBoardViews::ApplyPalette(const BivoBoardPalette& palette) {
    // Kept by address, not copied: the palette must live until another one is applied. It is set
    // before the views recolour, and before Build this is all that happens, as the tables are
    // empty.
    palette_ = &palette;
    for (BivoInnerSquareScript* view : innerSquaresArray_) {
        if (view != nullptr) {
            view->RefreshPaletteColors();
        }
    }
    for (auto* headers :
         {&headerLines_, &headerCols_, &floatingHeaderLines_, &floatingHeaderCols_}) {
        for (BivoHeaderSquareScript* view : *headers) {
            if (view != nullptr) {
                view->RefreshPaletteColors();
            }
        }
    }
}

}  // namespace bivo
