#pragma once

#include "model/validation_issue.h"
#include "platform/core/random.h"
#include "services/board_palette.h"

namespace bivo {

class BivoCurrentMatch;

// What a square's view and a count's view ask of the screen they stand on: the match, the colours,
// the random numbers of the trees' looks, the opening wave's clock, the balloons' shared refresh,
// the error sound, where the floating counts stand and which issue is shown.
class BivoBoardViewHost {
public:
    // A count that turned wrong sounds the error this long after the tap.
    static constexpr float TIME_ERROR_SOUND_AFTER_WRONG_COUNT = 1.2f;

    virtual BivoCurrentMatch* GetCurrentMatch() const = 0;
    virtual const BivoBoardPalette& GetPalette() const = 0;
    virtual RandomSource& GetRandom() = 0;
    // Seconds since the board was loaded or restarted (the squares' opening wave reads it).
    virtual float GetTimeSinceLoadOrRestart() const = 0;
    // The squares' opening wave started now.
    virtual void MarkSquaresOpeningNow() = 0;
    // Whether every square's balloon is waiting to be refreshed (a square leaves its own alone).
    virtual bool IsAllBalloonsRefreshPending() const = 0;
    virtual void SetPendingRefreshAllBallons(float balloonDelayTime) = 0;
    // The error sound's due time: the later of a pending one and now + delay.
    virtual void SetPendingPlayErrorSound(float delayTime) = 0;
    // Where the floating row counts stand (world x) and the floating column counts (world y).
    virtual float GetFloatingLineX() const = 0;
    virtual float GetFloatingColY() const = 0;
    virtual bool ShouldShowHeaderSeqNum() const = 0;
    virtual bool IsCurrentIssue(BivoValidationIssueType issueType, int lineIndex,
                                int colIndex) const = 0;

protected:
    ~BivoBoardViewHost() = default;
};

}  // namespace bivo
