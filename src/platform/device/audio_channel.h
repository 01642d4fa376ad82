#pragma once

#include <string>

namespace bivo {

// The one audio channel of the game. A clip is named by its resource path without extension:
// "Sounds/button_press" plays resources/Sounds/button_press.wav. A clip that is missing or
// cannot be read logs one line (once per clip) and plays nothing. A new clip replaces the one
// playing.
class AudioChannel {
public:
    virtual ~AudioChannel() = default;
    virtual void PlayClip(const std::string& resourcePath) = 0;
    virtual void Stop() = 0;
    // 0-1.
    virtual void SetVolume(float volume) = 0;
};

}  // namespace bivo
