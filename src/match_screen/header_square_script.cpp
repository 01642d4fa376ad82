/*
 * Draws the tent count and the sequence label of one row or column and keeps them in step with the
 * match. InitializeSquare must run first: it stores which line is served, finds the text nodes and
 * ends in a palette refresh, which in turn rewrites the count. After that, Update moves a floating
 * header with the view, or shows and fades a fixed header's label. The count's colour doubles as
 * state, because IsHeaderIncorrect reads it back, so code that recolours the text also changes
 * that answer.
 */
#include "match_screen/header_square_script.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>
#include "match_screen/board_view_host.h"
#include "match_screen/match_time.h"
#include "model/current_match.h"

#include "platform/core/format.h"
#include "platform/device/engine.h"
#include "platform/render/camera.h"
#include "platform/scene/node.h"
#include "platform/ui/canvas.h"
#include "services/board_palette.h"

namespace bivo {

void BivoHeaderSquareScript::InitializeSquare(BivoBoardViewHost* refScreenScript, bool isLineParam,
                                              int refLineOrCol, bool isFixedSquareParam) {
    linkScreenMatch = refScreenScript;
    isLine = isLineParam;
    lineOrColIndex = refLineOrCol;
    isFixedSquare = isFixedSquareParam;
    const Vec3 pos = GetNode().GetLocalPosition();
    originalPosX = pos.x;
    originalPosY = pos.y;
    // Only x and y are kept from the node's placement. The two depths differ by 0.05, so a
    // floating and a fixed header do not share a depth where they overlap.
    originalPosZ = isFixedSquare ? -0.1f : -0.15f;
    GetNode().SetLocalPosition({pos.x, pos.y, originalPosZ});

    // With a null host the match stays null too; RefreshHeaderText and Update then return without
    // doing anything.
    currentMatch = refScreenScript != nullptr ? refScreenScript->GetCurrentMatch() : nullptr;
    // A link that is already set is kept; the search by name only fills a missing one.
    if (linkTentsCountText == nullptr) {
        linkTentsCountText = GetNode().FindDescendant("TentsCountText");
    }
    if (linkHeaderSeqNumText == nullptr) {
        linkHeaderSeqNumText = GetNode().FindDescendant("HeaderSeqNumText");
    }
    if (linkHeaderSeqNumText != nullptr) {
        if (TextRenderer* text = linkHeaderSeqNumText->GetText()) {
            text->text = fmt::format("#{0}", lineOrColIndex + 1);
            // A row's label grows to the right from its place, so it stays clear of the
            // screen's edge and ends just before the count.
            text->alignH = isLine ? TextAlignH::Left : TextAlignH::Center;
        }
        // A floating header's label stays hidden from here on, because Update returns before its
        // label code for such a header.
        linkHeaderSeqNumText->SetActive(isFixedSquare);
        // Read before the refresh below, which shifts the label. Later refreshes add their offsets
        // to this base, so they do not pile up; a second initialisation of the same node would
        // take the shifted place as its base.
        const Vec3 base = linkHeaderSeqNumText->GetLocalPosition();
        baseSeqNumPosX = base.x;
        baseSeqNumPosY = base.y;
    }
    // Comes last because it uses the host, the match, the fixed flag and the text nodes set above.
    RefreshPaletteColors();
}

const BivoBoardPalette& BivoHeaderSquareScript::Palette() const {
    return linkScreenMatch != nullptr ? linkScreenMatch->GetPalette()
                                      : GetBoardPalette(BivoPaletteType::STANDARD);
}

void BivoHeaderSquareScript::RefreshPaletteColors() {
    const BivoBoardPalette& palette = Palette();
    // A floating header stands over the squares: its backdrop keeps the count readable. A fixed
    // one stands on the meadow: a patch of the meadow's plain green keeps its tufts and flowers
    // from running into the digits.
    if (Node* backdrop = GetNode().FindChild("HeaderBkg")) {
        if (SpriteRenderer* sprite = backdrop->GetSprite()) {
            sprite->color = isFixedSquare ? palette.boardBkg.WithAlpha(FIXED_BACKDROP_ALPHA)
                                          : palette.headerBackdrop;
        }
    }
    if (linkHeaderSeqNumText != nullptr && linkHeaderSeqNumText->GetText() != nullptr) {
        Color& color = linkHeaderSeqNumText->GetText()->color;
        // The alpha is carried over, so a change of palette does not disturb a fade under way.
        color = palette.headerSeqNum.WithAlpha(color.a);
    }
    RefreshHeaderText();
}

void BivoHeaderSquareScript::RefreshHeaderText() {
    if (currentMatch == nullptr || linkTentsCountText == nullptr) {
        return;
    }
    TextRenderer* label = linkTentsCountText->GetText();
    if (label == nullptr) {
        return;
    }
    const int placed = currentMatch->GetPlacedTentsOfLineOrCol(isLine, lineOrColIndex);
    const int total = currentMatch->GetTotalTentsOfLineOrCol(isLine, lineOrColIndex);
    const BivoRowCompletionStatus status =
        currentMatch->GetRowOrColCorrectIncorrectStatus(isLine, lineOrColIndex);
    const std::string fraction = fmt::format("{0}/{1}", placed, total);
    const BivoBoardPalette& palette = Palette();
    // With a total of 3, a neutral line shows "3" while nothing is placed and "2/3" with two
    // tents. A correct line shows just "3". An incorrect line with four tents shows "4/3" followed
    // by the palette's mark, so the error does not rest on colour alone.
    switch (status) {
        case BivoRowCompletionStatus::CORRECT:
            label->color = palette.countCorrect;
            label->bold = false;
            label->text = std::to_string(total);
            break;
        case BivoRowCompletionStatus::INCORRECT:
            label->color = palette.countIncorrect;
            label->bold = true;
            label->text = fraction + std::string(palette.countIncorrectMark);
            // Each refresh that finds the count incorrect asks for the sound again, including one
            // caused by a palette change.
            if (linkScreenMatch != nullptr) {
                linkScreenMatch->SetPendingPlayErrorSound(
                    BivoBoardViewHost::TIME_ERROR_SOUND_AFTER_WRONG_COUNT);
            }
            break;
        case BivoRowCompletionStatus::NEUTRAL:
            label->color = palette.countNeutral;
            label->bold = palette.countNeutralBold;
            label->text = placed > 0 ? fraction : std::to_string(total);
            break;
    }
    label->size = COUNT_CHARACTER_SIZE;

    if (linkHeaderSeqNumText != nullptr) {
        const float n = static_cast<float>(label->text.size());
        const Vec3 pos = linkHeaderSeqNumText->GetLocalPosition();
        // A row's label moves 0.1 further left for each extra character of the count: "3" shifts
        // it by 0.4 and "2/3" by 0.6. A column's offset does not depend on the length.
        if (isLine) {
            linkHeaderSeqNumText->SetLocalPosition(
                {baseSeqNumPosX - 0.4f - 0.1f * (n - 1.0f), baseSeqNumPosY + 0.34f, pos.z});
        } else {
            linkHeaderSeqNumText->SetLocalPosition(
                {baseSeqNumPosX + 0.3f, baseSeqNumPosY + 0.56f, pos.z});
        }
    }
}

void BivoHeaderSquareScript::Update() {
    if (linkScreenMatch == nullptr) {
        return;
    }
    // One axis follows the host's floating position and the other stays where the header was
    // built, so the count remains in line with its row or column.
    if (!isFixedSquare) {
        if (isLine) {
            GetNode().SetLocalPosition(
                {linkScreenMatch->GetFloatingLineX(), originalPosY, originalPosZ});
        } else {
            GetNode().SetLocalPosition(
                {originalPosX, linkScreenMatch->GetFloatingColY(), originalPosZ});
        }
        return;
    }
    if (linkHeaderSeqNumText == nullptr) {
        return;
    }
    if (TextRenderer* text = linkHeaderSeqNumText->GetText()) {
        const Camera& camera = GetEngine().GetCamera();
        const float zoom = camera.GetOrthographicSize();
        // Pixels per canvas unit, as the canvas scales the 1080 x 1920 reference to the screen.
        const float canvasScale = std::min(camera.GetScreenWidth() / CANVAS_REFERENCE_WIDTH,
                                           camera.GetScreenHeight() / CANVAS_REFERENCE_HEIGHT);
        // World size times pixels per world unit, divided by the canvas scale. On a 1080 x 1920
        // screen the scale is 1: a size of 0.3 at zoom 9 gives 0.3 * 1920 / 18 = 32 units, just
        // enough to show, while zoom 10 gives 28.8 and hides the label. A zoom or scale that is
        // not positive falls back to the minimum, which passes the test.
        const float units =
            zoom > 0.0f && canvasScale > 0.0f
                ? text->size * camera.GetScreenHeight() / (2.0f * zoom) / canvasScale
                : MIN_SEQ_NUM_CANVAS_UNITS;
        // Returning here leaves the fade's alpha and the previous-frame flag untouched, so the
        // fade pauses while the label is too small and goes on when the view is closer.
        if (units < MIN_SEQ_NUM_CANVAS_UNITS) {
            linkHeaderSeqNumText->SetActive(false);
            return;
        }
    }
    const bool shouldShow = linkScreenMatch->ShouldShowHeaderSeqNum();
    const bool previous = prevFrameShouldShowSeqNum;
    prevFrameShouldShowSeqNum = shouldShow;
    linkHeaderSeqNumText->SetActive(true);
    // The alpha is held at 1 while the label is wanted and in the first frame after, so a fade
    // starts from full strength. It then drops by the frame time, and the label is switched off in
    // the frame after it has reached 0.
    if (shouldShow || previous) {
        seqNumAlphaAnim = 1.0f;
    } else if (seqNumAlphaAnim <= 0.0f) {
        seqNumAlphaAnim = 0.0f;
        linkHeaderSeqNumText->SetActive(false);
        return;
    }
    if (!shouldShow) {
        seqNumAlphaAnim -= MatchFrameTime(*this);
    }
    if (TextRenderer* text = linkHeaderSeqNumText->GetText()) {
        text->color.a = seqNumAlphaAnim;
    }
}

void BivoHeaderSquareScript::StartAnimHighlightHeaderTutorial() {
    if (GetNode().IsActiveInHierarchy()) {
        countColorSlot_.Start(AnimateHighlightHeader());
    }
}

// Runs the same sequence in the same slot as the tutorial's highlight, so whichever starts later
// takes over. An inactive header starts nothing.
void BivoHeaderSquareScript::StartAnimHighlightHeaderValidationWrongNumber() {
    if (GetNode().IsActiveInHierarchy()) {
        countColorSlot_.Start(AnimateHighlightHeader());
    }
}

// The count turns neutral at once and stays so for 2 seconds, during which IsHeaderIncorrect
// normally answers false even for a wrong count. The host must be set, since it is used after the
// wait.
Sequence BivoHeaderSquareScript::AnimateHighlightHeader() {
    ++totalStartCount;
    if (linkTentsCountText != nullptr && linkTentsCountText->GetText() != nullptr) {
        linkTentsCountText->GetText()->color = Palette().countNeutral;
    }
    co_await WaitSeconds(2.0);
    // Asked after the wait, because the issue may have changed meanwhile. The axis that does not
    // apply is passed as -1.
    const bool isMyIssue =
        isLine ? linkScreenMatch->IsCurrentIssue(
                     BivoValidationIssueType::TENTS_WRONG_NUMBER_ON_LINE, lineOrColIndex, -1)
               : linkScreenMatch->IsCurrentIssue(BivoValidationIssueType::TENTS_WRONG_NUMBER_ON_COL,
                                                 -1, lineOrColIndex);
    if (isMyIssue) {
        RefreshHeaderText();
    }
}

// Judges by the colour drawn and not by the match. After a palette change the count must be
// refreshed before this is asked, since the old palette's colour may not equal the new one's.
bool BivoHeaderSquareScript::IsHeaderIncorrect() const {
    return linkTentsCountText != nullptr && linkTentsCountText->GetText() != nullptr &&
           linkTentsCountText->GetText()->color == Palette().countIncorrect;
}

}  // namespace bivo
