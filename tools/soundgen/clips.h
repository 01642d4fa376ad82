#pragma once

#include <string>
#include <vector>

#include "synth.h"

namespace bivo::soundgen {

struct Clip {
    std::string name;  // file name without ".wav"
    Samples samples;
};

// The five clips of the game: a button press, a square turning to grass or back, a tent popping
// up, the soft "not quite" of a rule broken, and the little victory tune.
std::vector<Clip> RenderAllClips();

}  // namespace bivo::soundgen
