#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/device/audio_channel.h"

namespace bivo {

// The game's audio channel in a web page. Each clip is read once (SDL_LoadWAV, converted to
// 32-bit floats) and handed to the page's Web Audio (src/platform/web/web_pre.js), which plays
// it on the browser's own audio thread: a buffer source per play, through one gain node for the
// volume. Nothing is mixed on the page's thread, so a slow frame never breaks a sound, and no
// ScriptProcessorNode (deprecated, and fed by the page's thread) is made.
class WebAudioChannel : public AudioChannel {
public:
    explicit WebAudioChannel(std::filesystem::path resourcesFolder);

    void PlayClip(const std::string& resourcePath) override;
    void Stop() override;
    void SetVolume(float volume) override;

private:
    // The page's number for the clip, or -1 when it cannot be played (said once in the log).
    int ClipId(const std::string& resourcePath);

    std::filesystem::path folder_;
    std::map<std::string, int> clips_;
};

}  // namespace bivo
