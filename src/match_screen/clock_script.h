#pragma once

#include <cstdint>

#include "platform/scene/behaviour.h"

namespace bivo {

class BivoMatchServices;
struct TextRenderer;

// The match clock label. It also turns seconds of play into played minutes, which pace the
// adverts between boards: every 20 s of real time in which the shown second changes adds 20 s to
// a counter the game keeps across boards (through the services), and each full minute of it is
// counted in the preferences.
class BivoClockScript : public Behaviour {
public:
    static constexpr std::int32_t TIME_PER_INCREMENT = 20;

    explicit BivoClockScript(BivoMatchServices& services) : services_(services) {}

    std::int32_t timeSecondsInt = -1;
    float lastIncrementedPlayedMinutesTime = -999.0f;

protected:
    void Awake() override;
    void Update() override;

private:
    BivoMatchServices& services_;
    TextRenderer* label_ = nullptr;
};

}  // namespace bivo
