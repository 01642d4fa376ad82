/*
 * Plays the game's clips through the page's Web Audio by way of small JavaScript bridges. PlayClip
 * asks ClipId for a clip's number; the first request loads the WAV file, converts it to floats and
 * hands it to the page, and later ones only look the number up. Stop and SetVolume go straight to
 * the page. Each bridge checks Module.bivoAudio first, so without it the game runs on in silence.
 */
#include "platform/web/web_audio_channel.h"

#include <SDL2/SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/log.h"

// The page's side (Module.bivoAudio in web_pre.js). A clip's samples are interleaved floats; the
// page copies them during the call. -1 when the browser has no Web Audio.
EM_JS(int, bivo_web_audio_add_clip, (const float* samples, int frames, int channels, int rate), {
    if (!Module.bivoAudio)
        return -1;
    var start = samples >> 2;
    return Module.bivoAudio.addClip(HEAPF32.subarray(start, start + frames * channels), channels,
                                    rate);
});
EM_JS(void, bivo_web_audio_play, (int clip), {
    if (Module.bivoAudio)
        Module.bivoAudio.play(clip);
});
EM_JS(void, bivo_web_audio_stop, (), {
    if (Module.bivoAudio)
        Module.bivoAudio.stop();
});
EM_JS(void, bivo_web_audio_set_volume, (float volume), {
    if (Module.bivoAudio)
        Module.bivoAudio.setVolume(volume);
});

namespace bivo {
namespace {

// The clip's samples as interleaved 32-bit floats, or an empty list (the reason in `error`).
std::vector<float> ReadWavAsFloats(const std::filesystem::path& file, SDL_AudioSpec& format,
                                   std::string& error) {
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(file.string().c_str(), &format, &data, &length) == nullptr) {
        error = SDL_GetError();
        return {};
    }
    std::vector<float> samples;
    SDL_AudioCVT cvt;
    // Channels and rate are the same on both sides, so only the sample format changes; the page is
    // given the file's own rate.
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS,
                          format.channels, format.freq) < 0) {
        error = SDL_GetError();
    } else {
        // SDL converts in place, so the buffer must hold the data at its largest: 1000 bytes of
        // 16-bit samples have a len_mult of 2 and need 2000.
        std::vector<Uint8> bytes(static_cast<std::size_t>(length) *
                                 static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
        std::copy(data, data + length, bytes.begin());
        cvt.buf = bytes.data();
        cvt.len = static_cast<int>(length);
        if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) {
            error = SDL_GetError();
        } else {
            // SDL_ConvertAudio is what sets len_cvt. A file already in floats skips it and keeps
            // its loaded length.
            const int converted = cvt.needed != 0 ? cvt.len_cvt : static_cast<int>(length);
            samples.resize(static_cast<std::size_t>(converted) / sizeof(float));
            std::copy_n(bytes.data(), samples.size() * sizeof(float),
                        reinterpret_cast<Uint8*>(samples.data()));
        }
    }
    // Reached on conversion errors too; only a failed load returns earlier, with nothing to free.
    SDL_FreeWAV(data);
    return samples;
}

}  // namespace

WebAudioChannel::WebAudioChannel(std::filesystem::path resourcesFolder)
    : folder_(std::move(resourcesFolder)) {}

int WebAudioChannel::ClipId(const std::string& resourcePath) {
    auto found = clips_.find(resourcePath);
    if (found != clips_.end()) {
        return found->second;
    }
    const std::filesystem::path file = folder_ / (resourcePath + ".wav");
    int id = -1;
    std::error_code ec;
    // With the error code, a file system error counts as a missing file instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::Warning("Sound not found: " + file.string());
    } else {
        SDL_AudioSpec format{};
        std::string error;
        const std::vector<float> samples = ReadWavAsFloats(file, format, error);
        if (samples.empty() || format.channels == 0) {
            Log::Warning("Sound could not be read: " + file.string() + " (" + error + ")");
        } else {
            // A frame is one sample per channel: 500 floats in stereo make 250 frames.
            const int frames = static_cast<int>(samples.size() / format.channels);
            id = bivo_web_audio_add_clip(samples.data(), frames, format.channels, format.freq);
        }
    }
    // Failures are stored as well, so a bad clip is neither read nor logged again.
    clips_[resourcePath] = id;
    return id;
}

void WebAudioChannel::PlayClip(const std::string& resourcePath) {
    const int id = ClipId(resourcePath);
    if (id >= 0) {
        bivo_web_audio_play(id);
    }
}

void WebAudioChannel::Stop() {
    bivo_web_audio_stop();
}

void WebAudioChannel::SetVolume(float volume) {
    bivo_web_audio_set_volume(std::clamp(volume, 0.0f, 1.0f));
}

}  // namespace bivo
