/*
 * Builds the game's sound clips from code by mixing short notes and noise. Each clip function
 * fills in note settings, renders them, adds the parts with MixInto at their offsets, and calls
 * FinishClip once as its last step, when the mix is complete. RenderAllClips runs them all and
 * pairs each result with its name.
 */
#include "clips.h"

namespace bivo::soundgen {
namespace {

// Note frequencies (equal temperament, A4 = 440 Hz).
constexpr float EB4 = 311.13f;
constexpr float G4 = 392.00f;
constexpr float C5 = 523.25f;
constexpr float D5 = 587.33f;
constexpr float E5 = 659.25f;
constexpr float G5 = 783.99f;
constexpr float A5 = 880.00f;
constexpr float C6 = 1046.50f;
constexpr float E6 = 1318.51f;

// A mellow struck tone, like a small marimba bar.
NoteSpec Mallet(float frequency, float duration, float decay, float level) {
    NoteSpec n;
    n.frequency = frequency;
    n.durationSeconds = duration;
    n.attackSeconds = 0.003f;
    n.decaySeconds = decay;
    n.level = level;
    n.partials = {{4.0f, 0.12f}, {2.0f, 0.18f}};
    return n;
}

// A soft bell for the tune: a few harmonics that die away faster than the fundamental.
NoteSpec Bell(float frequency, float duration, float decay, float level) {
    NoteSpec n;
    n.frequency = frequency;
    n.durationSeconds = duration;
    n.attackSeconds = 0.005f;
    n.decaySeconds = decay;
    n.level = level;
    n.partials = {{2.0f, 0.3f}, {3.0f, 0.1f}, {4.0f, 0.05f}};
    return n;
}

Samples ButtonPress() {
    NoteSpec pop;
    pop.frequency = 1400.0f;
    pop.durationSeconds = 0.07f;
    pop.attackSeconds = 0.001f;
    pop.decaySeconds = 0.016f;
    pop.glideRatio = 0.6f;
    pop.level = 0.8f;
    pop.partials = {{2.0f, 0.12f}};
    Samples out = RenderNote(pop);
    MixInto(out, RenderNoise(0.012f, 0.003f, 0.35f, 0.25f, 7u), 0.0f);
    FinishClip(out, 0.01f, 0.5f);
    return out;
}

// Takes the struck tone and changes only its glide before rendering, so the other settings stay
// shared with Mallet.
Samples SquareOpenClose() {
    NoteSpec tap = Mallet(660.0f, 0.12f, 0.028f, 0.7f);
    tap.glideRatio = 0.85f;
    Samples out = RenderNote(tap);
    // A brush of grass under the tap.
    MixInto(out, RenderNoise(0.05f, 0.012f, 0.12f, 0.35f, 11u), 0.0f);
    FinishClip(out, 0.02f, 0.45f);
    return out;
}

// Two notes a fifth apart, D5 then A5. The second enters at 0.055 while the first, 0.16 long, is
// still sounding, so they blend into one rising gesture.
Samples SquareTent() {
    Samples out;
    NoteSpec low = Mallet(D5, 0.16f, 0.06f, 0.6f);
    low.glideRatio = 1.06f;
    NoteSpec high = Mallet(A5, 0.2f, 0.07f, 0.6f);
    high.glideRatio = 1.03f;
    MixInto(out, RenderNote(low), 0.0f);
    MixInto(out, RenderNote(high), 0.055f);
    FinishClip(out, 0.03f, 0.55f);
    return out;
}

Samples WrongAnswer() {
    NoteSpec first;
    first.frequency = G4;
    first.durationSeconds = 0.22f;
    first.attackSeconds = 0.008f;
    first.decaySeconds = 0.12f;
    first.level = 0.6f;
    first.partials = {{2.0f, 0.25f}, {3.0f, 0.08f}};
    // Copied after the first note is complete, so attack, level and partials are the same in both;
    // only the fields set below differ. The pitch falls from G4 to E flat 4.
    NoteSpec second = first;
    second.frequency = EB4;
    second.durationSeconds = 0.34f;
    second.decaySeconds = 0.16f;
    second.glideRatio = 0.97f;
    Samples out;
    MixInto(out, RenderNote(first), 0.0f);
    MixInto(out, RenderNote(second), 0.15f);
    FinishClip(out, 0.06f, 0.45f);
    return out;
}

Samples WinGame() {
    Samples out;
    // A rising arpeggio that turns back once, then lands on the high C over a soft chord.
    const struct {
        float frequency;
        float at;
    } melody[] = {{C5, 0.0f}, {E5, 0.13f}, {G5, 0.26f}, {E5, 0.39f}, {G5, 0.52f}};
    // Notes enter 0.13 apart but last 0.4, so each rings on over the ones that follow.
    for (const auto& note : melody) {
        MixInto(out, RenderNote(Bell(note.frequency, 0.4f, 0.16f, 0.5f)), note.at);
    }
    // The final C6 is the loudest note and the longest, ending at 0.68 + 1.2 = 1.88. The notes
    // under it have lower levels so that they don't cover it.
    MixInto(out, RenderNote(Bell(C6, 1.2f, 0.45f, 0.55f)), 0.68f);
    MixInto(out, RenderNote(Bell(E6, 1.0f, 0.35f, 0.18f)), 0.70f);
    MixInto(out, RenderNote(Bell(C5, 1.1f, 0.45f, 0.25f)), 0.68f);
    MixInto(out, RenderNote(Bell(G4, 1.1f, 0.45f, 0.2f)), 0.68f);
    // Applied to the finished mix, so melody and chord share one echo, and before FinishClip, so
    // the echo is part of what gets finished.
    AddEcho(out, 0.11f, 0.22f, 0.25f);
    FinishClip(out, 0.25f, 0.6f);
    return out;
}

}  // namespace

// Renders every clip anew on each call; nothing is cached.
std::vector<Clip> RenderAllClips() {
    return {
        {"button_press", ButtonPress()}, {"square_openclose", SquareOpenClose()},
        {"square_tent", SquareTent()},   {"wrong_answer", WrongAnswer()},
        {"win_game", WinGame()},
    };
}

}  // namespace bivo::soundgen
