#pragma once

#include <SDL2/SDL_mixer.h>

#include <filesystem>
#include <map>
#include <string>

namespace bivo {

// Sound through SDL2_mixer. A clip is named by its resource path without extension
// ("Sounds/button_press" is resources/Sounds/button_press.wav). Each channel plays one clip at a
// time: starting a clip cuts off the one still playing there. A missing or unreadable clip logs
// one line, once, and plays nothing; without an audio device every clip is silent.
class SdlAudio {
public:
    explicit SdlAudio(std::filesystem::path resourcesFolder);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool IsOpen() const { return open_; }

    // The clip, or null when it cannot be played. Loaded once and kept while the audio lives.
    Mix_Chunk* LoadClip(const std::string& resourcePath);

    // A new channel of its own; -1 without an audio device.
    int AllocateChannel();
    void Play(int channel, Mix_Chunk* clip);
    void Stop(int channel);
    bool IsPlaying(int channel) const;

private:
    std::filesystem::path folder_;
    bool open_ = false;
    int channels_ = 0;
    std::map<std::string, Mix_Chunk*> clips_;
};

}  // namespace bivo
