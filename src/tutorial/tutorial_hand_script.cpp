/*
 * Plays a tap or a drag as a function of the time since it started, rather than by adding up
 * steps. A start call stores the squares and the start time and places the hand at once; Update
 * then recomputes position and picture until the animation and its rest are over. The pressed
 * state and the visibility are two flags, and a change to either writes both to the displays.
 */
#include "tutorial/tutorial_hand_script.h"

#include <algorithm>

#include "platform/core/format.h"
#include "platform/core/game_error.h"
#include "platform/device/engine.h"

namespace bivo {

void BivoTutorialHandScript::Awake() {
    if (linkSpriteWorld == nullptr) {
        linkSpriteWorld = GetNode().GetSprite();
    }
    // Far enough in the past that Update finds the animation already over and keeps the hand
    // hidden until a start call.
    currentAnimStartTime = -999.0;
    SetHandImage(true);
    SetImageVisible(false);
}

double BivoTutorialHandScript::Now() const {
    return GetEngine().GetRealTimeSinceStartup();
}

void BivoTutorialHandScript::Update() {
    const double now = Now();
    // A click started at 10.0 s stays visible until 11.1 s, a drag until 11.9 s.
    if (now < currentAnimStartTime + GetTotalAnimTimeForCurrentAnim() + TIME_VISIBLE_AFTER_ANIM) {
        SetImageVisible(true);
        UpdatePositionAnim();
    } else {
        SetImageVisible(false);
    }
}

void BivoTutorialHandScript::StartHandAnimClickWorld(std::int32_t boardLine,
                                                     std::int32_t boardCol) {
    // A tap has no end square; the -1 values fill the slots and are not read for CLICK_WORLD.
    StartAnim(HandAnimType::CLICK_WORLD, boardLine, boardCol, -1, -1);
}

void BivoTutorialHandScript::StartHandAnimClickOrDragWorld(std::int32_t refLine,
                                                           std::int32_t refCol) {
    StartAnim(HandAnimType::CLICK_WORLD, refLine, refCol, -1, -1);
}

void BivoTutorialHandScript::StartHandAnimDragWorld(std::int32_t fromLine, std::int32_t fromCol,
                                                    std::int32_t toLine, std::int32_t toCol) {
    StartAnim(HandAnimType::DRAG_WORLD, fromLine, fromCol, toLine, toCol);
}

void BivoTutorialHandScript::StartAnim(HandAnimType type, std::int32_t fromLine,
                                       std::int32_t fromCol, std::int32_t toLine,
                                       std::int32_t toCol) {
    // The start time, type and squares must all be set before UpdatePositionAnim below, which
    // reads them to place the hand.
    currentAnimStartTime = Now();
    currentAnimType = type;
    currentAnimPosStartLine = fromLine;
    currentAnimPosStartCol = fromCol;
    currentAnimPosEndLine = toLine;
    currentAnimPosEndCol = toCol;
    currentAnimPosLinkUIElem = nullptr;
    SetHandImage(true);
    // A new animation takes over at once, also when the hand's own update already ran this
    // frame: the hand jumps to its new square now.
    SetImageVisible(true);
    UpdatePositionAnim();
}

const std::string& BivoTutorialHandScript::GetHandSprite(bool isUp) const {
    return isUp ? linkSpriteHandUp : linkSpriteHandDown;
}

void BivoTutorialHandScript::SetHandImage(bool isUp) {
    isUp_ = isUp;
    ApplyToDisplays();
}

void BivoTutorialHandScript::SetImageVisible(bool isVisible) {
    isVisible_ = isVisible;
    ApplyToDisplays();
}

void BivoTutorialHandScript::ApplyToDisplays() {
    // The displays are switched on and off rather than the node, so that the hand's update keeps
    // running while it is hidden.
    const std::string& picture = GetHandSprite(isUp_);
    if (linkSpriteWorld != nullptr) {
        linkSpriteWorld->sprite = picture;
        linkSpriteWorld->enabled = isVisible_;
    }
    if (linkImage != nullptr) {
        if (SpriteRenderer* image = linkImage->GetSprite()) {
            image->sprite = picture;
            image->enabled = isVisible_;
        }
    }
}

float BivoTutorialHandScript::GetTotalAnimTimeForCurrentAnim() const {
    switch (currentAnimType) {
        case HandAnimType::CLICK_WORLD:
            return CLICK_WORLD_ANIM_TIME;
        case HandAnimType::DRAG_WORLD:
            return DRAG_WORLD_ANIM_TIME;
        case HandAnimType::CLICK_UI:
            return CLICK_UI_ANIM_TIME;
    }
    // Reached only by a value outside the enum, since every named type returns above.
    throw GameError(
        FormatComposite("AnimType unknown: {0}", static_cast<std::int32_t>(currentAnimType)));
}

Vec3 BivoTutorialHandScript::GetSquareWorldPos(std::int32_t line, std::int32_t col) const {
    // Columns run along x and lines along y, hence the swapped order of the arguments.
    return {currentMatch->ConvertSquareColToWorldX(col),
            currentMatch->ConvertSquareLineToWorldY(line), HAND_POS_WORLD_Z};
}

void BivoTutorialHandScript::UpdatePositionAnim() {
    const double elapsed = Now() - currentAnimStartTime;
    switch (currentAnimType) {
        case HandAnimType::CLICK_WORLD: {
            // Without a match there are no square positions: the hand stays where it is, but its
            // picture still changes.
            if (currentMatch != nullptr) {
                GetNode().SetLocalPosition(
                    GetSquareWorldPos(currentAnimPosStartLine, currentAnimPosStartCol));
            }
            // The hand presses from 0.225 s to 0.54 s of the 0.9 s. The clamp holds p at 1 during
            // the rest, where the hand is up.
            const double p = std::clamp(elapsed / CLICK_WORLD_ANIM_TIME, 0.0, 1.0);
            SetHandImage(!(p >= CLICK_DOWN_FROM && p <= CLICK_DOWN_UNTIL));
            break;
        }
        case HandAnimType::DRAG_WORLD: {
            // Left unclamped, because the picture below needs to tell waiting (below 0) and
            // finished (above 1) from gliding. At 0.85 s, q is (0.85 - 0.3) / 1.1 = 0.5, half way.
            const double q = (elapsed - DRAG_WAIT_AT_START) / DRAG_GLIDE_TIME;
            if (currentMatch != nullptr) {
                const Vec3 from =
                    GetSquareWorldPos(currentAnimPosStartLine, currentAnimPosStartCol);
                const Vec3 to = GetSquareWorldPos(currentAnimPosEndLine, currentAnimPosEndCol);
                // The position does need the clamp: it holds the hand on the first square during
                // the wait and on the last one after the glide.
                const float w = static_cast<float>(std::clamp(q, 0.0, 1.0));
                GetNode().SetLocalPosition(
                    {from.x + (to.x - from.x) * w, from.y + (to.y - from.y) * w, HAND_POS_WORLD_Z});
            }
            // Pressed only during the glide, from 0.3 s to 1.4 s; the hand is up before it and
            // while resting on the last square.
            SetHandImage(!(q >= 0.0 && q <= 1.0));
            break;
        }
        case HandAnimType::CLICK_UI:
            break;
    }
}

}  // namespace bivo
