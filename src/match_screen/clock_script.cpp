/*
 * Copies the match's whole seconds to the label and, on the frames where that number changes,
 * credits play time through the services. A missing or finished match stops both.
 */
#include "match_screen/clock_script.h"

#include "match_screen/match_services.h"
#include "match_screen/match_time.h"
#include "model/current_match.h"
#include "model/util.h"
#include "platform/scene/node.h"

namespace bivo {

void BivoClockScript::Awake() {
    label_ = GetNode().GetText();
    if (label_ != nullptr) {
        label_->text = BivoUtil::FormatMinutesSecondsString(0);
    }
    lastIncrementedPlayedMinutesTime = MatchNow(*this);
}

void BivoClockScript::Update() {
    const BivoCurrentMatch* match = services_.GetCurrentMatch();
    if (match == nullptr || match->hasFinished) {
        return;
    }
    // The cast drops the fraction, so 59.9 shows as 59.
    const auto seconds = static_cast<std::int32_t>(match->totalMatchSeconds);
    if (seconds == timeSecondsInt) {
        return;
    }
    timeSecondsInt = seconds;
    if (label_ != nullptr) {
        label_->text = seconds < 3600 ? BivoUtil::FormatMinutesSecondsString(seconds)
                                      : BivoUtil::FormatHoursMinutesSecondsString(seconds);
    }
    const float now = MatchNow(*this);
    if (now - lastIncrementedPlayedMinutesTime >= static_cast<float>(TIME_PER_INCREMENT)) {
        // The wait restarts from now, so a gap of 50 s still credits a single 20 s step.
        lastIncrementedPlayedMinutesTime = now;
        std::int32_t played = services_.GetPlayedSecondsNotYetCounted() + TIME_PER_INCREMENT;
        // A stored 40 becomes 60: one minute is counted and 0 goes back.
        if (played >= 60) {
            played -= 60;
            services_.IncrementNumberOfPlayedMinutesWithoutInterstitial();
        }
        services_.SetPlayedSecondsNotYetCounted(played);
    }
}

}  // namespace bivo
