/*
 * Opens the audio device once and plays cached WAV clips on numbered mixer channels. When opening
 * fails, open_ stays false and the other methods do nothing, so callers need no check of their
 * own. The chunks belong to clips_; pointers from LoadClip are borrowed and end with this object.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL2/SDL.h>

#include "platform/core/log.h"

namespace bivo {

SdlAudio::SdlAudio(std::filesystem::path resourcesFolder) : folder_(std::move(resourcesFolder)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Sound is off: no audio device (") + SDL_GetError() + ")");
        return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("Sound is off: the audio device could not be opened (") +
                     Mix_GetError() + ")");
        // The destructor does nothing while open_ is false, so the subsystem started above has to
        // be shut down here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // Drops the mixer's default channels, so that its count matches channels_ and numbering starts
    // at 0.
    Mix_AllocateChannels(0);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (!open_) {
        return;
    }
    // Playback stops before the chunks it reads are freed, and they are freed before the mixer
    // closes.
    Mix_HaltChannel(-1);
    for (auto& [path, clip] : clips_) {
        if (clip != nullptr) {
            Mix_FreeChunk(clip);
        }
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::LoadClip(const std::string& resourcePath) {
    if (!open_) {
        return nullptr;
    }
    auto found = clips_.find(resourcePath);
    if (found != clips_.end()) {
        return found->second;
    }
    const std::filesystem::path file = folder_ / (resourcePath + ".wav");
    Mix_Chunk* clip = nullptr;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::Warning("Sound not found: " + file.string());
    } else {
        clip = Mix_LoadWAV(file.string().c_str());
        if (clip == nullptr) {
            Log::Warning("Sound could not be read: " + file.string() + " (" + Mix_GetError() + ")");
        }
    }
    // A failure is stored as null too, so the next request finds it above and neither reads the
    // disk nor logs again.
    clips_[resourcePath] = clip;
    return clip;
}

int SdlAudio::AllocateChannel() {
    if (!open_) {
        return -1;
    }
    ++channels_;
    Mix_AllocateChannels(channels_);
    // Channels are numbered from 0: the third call raises the count to 3 and returns 2.
    return channels_ - 1;
}

void SdlAudio::Play(int channel, Mix_Chunk* clip) {
    if (!open_ || channel < 0 || channel >= channels_ || clip == nullptr) {
        return;
    }
    if (Mix_PlayChannel(channel, clip, 0) < 0) {
        Log::Warning(std::string("Sound could not be played: ") + Mix_GetError());
    }
}

void SdlAudio::Stop(int channel) {
    if (open_ && channel >= 0 && channel < channels_) {
        Mix_HaltChannel(channel);
    }
}

bool SdlAudio::IsPlaying(int channel) const {
    return open_ && channel >= 0 && channel < channels_ && Mix_Playing(channel) != 0;
}

}  // namespace bivo
