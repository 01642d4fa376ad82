#pragma once

#include <cstdint>
#include <vector>

namespace bivo::soundgen {

constexpr int SAMPLE_RATE = 44100;

// A mono buffer of samples in [-1, 1].
using Samples = std::vector<float>;

// One struck, decaying note: a sine at `frequency` plus a few softer partials (ratio, level),
// with a short attack, an exponential decay of `decaySeconds` (time to fall to 1/e) and a short
// release: the last `releaseSeconds` fade smoothly to silence, so a note never stops on a jump.
struct Partial {
    float ratio;
    float level;
};
struct NoteSpec {
    float frequency = 440.0f;
    float durationSeconds = 0.3f;
    float attackSeconds = 0.004f;
    float decaySeconds = 0.1f;
    float releaseSeconds = 0.015f;
    float level = 0.5f;
    // Pitch glide: the frequency moves from frequency to frequency * glideRatio over the note.
    float glideRatio = 1.0f;
    std::vector<Partial> partials;
};

Samples RenderNote(const NoteSpec& spec);

// A short burst of soft noise (a one-pole low-pass over white noise), with attack, decay and the
// same short release as a note.
Samples RenderNoise(float durationSeconds, float decaySeconds, float lowPass, float level,
                    std::uint32_t seed);

// Adds `source` into `target` starting at `atSeconds`, growing the target when needed.
void MixInto(Samples& target, const Samples& source, float atSeconds);

// A simple room: feedback echoes `delaySeconds` apart, each `feedback` times the last.
void AddEcho(Samples& samples, float delaySeconds, float feedback, float tailSeconds);

// Fades the last `seconds` to silence, then scales so the loudest sample is `peak`.
void FinishClip(Samples& samples, float fadeOutSeconds, float peak);

}  // namespace bivo::soundgen
