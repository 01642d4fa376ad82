#pragma once

#include <cstdint>
#include <string>

#include "model/current_match.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/node.h"

namespace bivo {

// The pointing hand of the tutorial on the board: it taps a square or drags from one square to
// another, over and over as the match screen restarts it, and hides itself 0.2 s after the
// animation ends. It lives on a node under the board's square container; its pictures go to the
// node's own sprite (the world display) and, when set, to a UI image (linkImage). Moves apply to
// the node.
class BivoTutorialHandScript : public Behaviour {
public:
    enum class HandAnimType : std::int32_t { CLICK_WORLD = 0, DRAG_WORLD = 1, CLICK_UI = 2 };

    static constexpr float HAND_POS_WORLD_Z = -0.2f;
    static constexpr float CLICK_WORLD_ANIM_TIME = 0.9f;
    static constexpr float DRAG_WORLD_ANIM_TIME = 1.7f;
    static constexpr float CLICK_UI_ANIM_TIME = 0.9f;
    // The hand stays, resting, this long after an animation.
    static constexpr float TIME_VISIBLE_AFTER_ANIM = 0.2f;
    // A click presses between these fractions of its length.
    static constexpr float CLICK_DOWN_FROM = 0.25f;
    static constexpr float CLICK_DOWN_UNTIL = 0.6f;
    // A drag waits on its first square, then glides.
    static constexpr float DRAG_WAIT_AT_START = 0.3f;
    static constexpr float DRAG_GLIDE_TIME = 1.1f;

    // The match whose squares the hand points at; whoever places the hand sets it (the match
    // screen, right after instantiating the template).
    explicit BivoTutorialHandScript(const BivoCurrentMatch* match = nullptr)
        : currentMatch(match) {}

    // Both tap the square: a CLICK_WORLD animation from now.
    void StartHandAnimClickWorld(std::int32_t boardLine, std::int32_t boardCol);
    void StartHandAnimClickOrDragWorld(std::int32_t refLine, std::int32_t refCol);
    void StartHandAnimDragWorld(std::int32_t fromLine, std::int32_t fromCol, std::int32_t toLine,
                                std::int32_t toCol);

    void SetHandImage(bool isUp);
    const std::string& GetHandSprite(bool isUp) const;
    void SetImageVisible(bool isVisible);
    // 0.9 s for a click, 1.7 s for a drag; "AnimType unknown: {value}" for anything else.
    float GetTotalAnimTimeForCurrentAnim() const;
    // Places the hand and chooses its picture for the current time.
    void UpdatePositionAnim();

    bool IsHandVisible() const { return isVisible_; }
    bool IsHandUp() const { return isUp_; }

    const BivoCurrentMatch* currentMatch = nullptr;
    std::string linkSpriteHandUp = "hand_up.svg";
    std::string linkSpriteHandDown = "hand_down.svg";
    // The world display (default: the node's own sprite) and an optional UI image.
    SpriteRenderer* linkSpriteWorld = nullptr;
    Node* linkImage = nullptr;

    double currentAnimStartTime = -999.0;
    HandAnimType currentAnimType = HandAnimType::CLICK_WORLD;
    std::int32_t currentAnimPosStartLine = -1;
    std::int32_t currentAnimPosStartCol = -1;
    std::int32_t currentAnimPosEndLine = -1;
    std::int32_t currentAnimPosEndCol = -1;
    // An interface element to tap; none with the operations above.
    Node* currentAnimPosLinkUIElem = nullptr;

protected:
    void Awake() override;
    void Update() override;

private:
    double Now() const;
    void StartAnim(HandAnimType type, std::int32_t fromLine, std::int32_t fromCol,
                   std::int32_t toLine, std::int32_t toCol);
    void ApplyToDisplays();
    Vec3 GetSquareWorldPos(std::int32_t line, std::int32_t col) const;

    bool isVisible_ = false;
    bool isUp_ = true;
};

}  // namespace bivo
