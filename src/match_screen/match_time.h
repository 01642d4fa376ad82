#pragma once

namespace bivo {

class Behaviour;

// The real-time clock as the match screen reads it: seconds since the app started, and the
// duration of the current frame.
float MatchNow(const Behaviour& behaviour);
float MatchFrameTime(const Behaviour& behaviour);

}  // namespace bivo
