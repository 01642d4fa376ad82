#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/sequence_slot.h"

namespace bivo {

class BivoMatchServices;
class Node;

// The toast banner: it slides in from the left to show the game's current toast text and slides
// out when the toast ends. While active it listens to the toast notification; a toast already
// showing when the widget becomes active is shown too (a damaged save raises its toast while the
// board is being opened, before the match screen exists).
class BivoToastScript : public Behaviour {
public:
    static constexpr float TOAST_GAP_ABOVE_BAR = 24.0f;

    explicit BivoToastScript(BivoMatchServices& services) : services_(services) {}

    void CallbackToastStateChanged();
    // Places the toast wholly above the assistant's bar when it is open, else near the bottom,
    // and above the advert banner.
    void AdjustToastPosY();

    Node* linkToastText = nullptr;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Sequence AnimateShowToast();
    Sequence AnimateHideToast();
    Sequence SlideTo(float targetX, float speedFactor);
    // The toast's slide: showing and hiding never run at once.
    SequenceSlot slideSlot_{*this};
    float CanvasWidth() const;

    BivoMatchServices& services_;
    Subscription subscription_;
};

}  // namespace bivo
