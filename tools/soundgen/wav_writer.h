#pragma once

#include <filesystem>

#include "synth.h"

namespace bivo::soundgen {

// Writes 16-bit PCM mono at SAMPLE_RATE; samples are clamped to [-1, 1]. Throws on failure.
void WriteWav(const std::filesystem::path& path, const Samples& samples);

}  // namespace bivo::soundgen
