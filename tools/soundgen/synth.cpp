/*
 * Builds sound as float buffers: tones and filtered noise are rendered into new buffers, while
 * mixing, echo and finishing change a buffer in place. Times in seconds become sample counts by
 * truncation. Sums are not limited along the way, so values may pass 1 until FinishClip scales the
 * whole buffer. It therefore belongs last, since sound mixed in or echoed afterwards could undo
 * both the fade and the peak.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bivo::soundgen {
namespace {

// 1 until the last `releaseCount` samples, then a half cosine down to 0 at the last sample.
double Release(std::size_t i, std::size_t count, std::size_t releaseCount) {
    // Needs i < count, or the unsigned subtraction wraps. The last sample has left = 0, which
    // gives exactly 0.
    const std::size_t left = count - 1 - i;
    if (left >= releaseCount || releaseCount == 0) {
        return 1.0;
    }
    return 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(left) /
                                static_cast<double>(releaseCount));
}

// Capped at the buffer length, so a sound shorter than its release fades from its first sample.
std::size_t ReleaseCount(float releaseSeconds, std::size_t count) {
    return std::min(count, static_cast<std::size_t>(releaseSeconds * SAMPLE_RATE));
}

constexpr float NOISE_RELEASE_SECONDS = 0.002f;

}  // namespace

Samples RenderNote(const NoteSpec& spec) {
    const auto count = static_cast<std::size_t>(spec.durationSeconds * SAMPLE_RATE);
    Samples out(count, 0.0f);
    // The fundamental is partial 0 at ratio 1 and full level; the partials of the spec are added
    // to it.
    std::vector<Partial> partials = {{1.0f, 1.0f}};
    partials.insert(partials.end(), spec.partials.begin(), spec.partials.end());
    std::vector<double> phases(partials.size(), 0.0);
    const std::size_t releaseCount = ReleaseCount(spec.releaseSeconds, count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const double progress = static_cast<double>(i) / static_cast<double>(count);
        // The glide is even in pitch, not in hertz: from 440 with a ratio of 2, halfway gives
        // about 622 Hz, not 660.
        const double frequency = spec.frequency * std::pow(spec.glideRatio, progress);
        // The lower bound avoids 0 / 0 at the first sample when the attack is zero.
        const double attack = std::min(1.0, t / std::max(1e-4, double(spec.attackSeconds)));
        const double decay = std::exp(-t / spec.decaySeconds);
        double value = 0.0;
        for (std::size_t p = 0; p < partials.size(); ++p) {
            // Phase is summed step by step because the frequency moves; the sine of frequency
            // times t would bend the pitch wrongly during a glide.
            phases[p] += 2.0 * std::numbers::pi * frequency * partials[p].ratio / SAMPLE_RATE;
            // Higher partials fade faster, as on a struck wooden bar.
            const double partialDecay = std::exp(-t * (partials[p].ratio - 1.0) * 6.0);
            value += partials[p].level * partialDecay * std::sin(phases[p]);
        }
        out[i] = static_cast<float>(value * attack * decay * Release(i, count, releaseCount) *
                                    spec.level);
    }
    return out;
}

Samples RenderNoise(float durationSeconds, float decaySeconds, float lowPass, float level,
                    std::uint32_t seed) {
    const auto count = static_cast<std::size_t>(durationSeconds * SAMPLE_RATE);
    Samples out(count, 0.0f);
    std::uint32_t state = seed;
    float filtered = 0.0f;
    const std::size_t releaseCount = ReleaseCount(NOISE_RELEASE_SECONDS, count);
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;  // a fixed generator: the clips never change
        // The top 24 bits fit a float exactly and map to [-1, 1).
        const float white =
            static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        // Moves a share of the way to each new value: with lowPass 0.25, a steady input of 1 gives
        // 0.25, then 0.4375. At 1 the noise passes unfiltered.
        filtered += lowPass * (white - filtered);
        const float t = static_cast<float>(i) / SAMPLE_RATE;
        const float attack = std::min(1.0f, t / 0.002f);
        out[i] = filtered * attack * std::exp(-t / decaySeconds) * level *
                 static_cast<float>(Release(i, count, releaseCount));
    }
    return out;
}

void MixInto(Samples& target, const Samples& source, float atSeconds) {
    const auto offset = static_cast<std::size_t>(atSeconds * SAMPLE_RATE);
    if (target.size() < offset + source.size()) {
        target.resize(offset + source.size(), 0.0f);
    }
    for (std::size_t i = 0; i < source.size(); ++i) {
        target[offset + i] += source[i];
    }
}

void AddEcho(Samples& samples, float delaySeconds, float feedback, float tailSeconds) {
    const auto delay = static_cast<std::size_t>(delaySeconds * SAMPLE_RATE);
    samples.resize(samples.size() + static_cast<std::size_t>(tailSeconds * SAMPLE_RATE), 0.0f);
    // Runs forward in place, so it reads samples that already hold echoes. With feedback 0.5, a
    // lone 1 returns as 0.5, then 0.25, one delay apart.
    for (std::size_t i = delay; i < samples.size(); ++i) {
        samples[i] += samples[i - delay] * feedback;
    }
}

void FinishClip(Samples& samples, float fadeOutSeconds, float peak) {
    const auto fade =
        std::min(samples.size(), static_cast<std::size_t>(fadeOutSeconds * SAMPLE_RATE));
    for (std::size_t i = 0; i < fade; ++i) {
        // A fade of 4 samples multiplies by 0.75, 0.5, 0.25 and 0.
        samples[samples.size() - fade + i] *=
            1.0f - static_cast<float>(i + 1) / static_cast<float>(fade);
    }
    // Measured after the fade, so a loud tail that was faded away does not hold down the rest. A
    // silent buffer is left alone to avoid dividing by zero.
    float loudest = 0.0f;
    for (float s : samples) {
        loudest = std::max(loudest, std::fabs(s));
    }
    if (loudest > 0.0f) {
        for (float& s : samples) {
            s *= peak / loudest;
        }
    }
}

}  // namespace bivo::soundgen
