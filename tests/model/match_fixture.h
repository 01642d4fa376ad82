#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "model/current_match.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"

namespace bivo::test {

// A random source that answers from a script and remembers the ranges it was asked for.
class ScriptedRandom : public RandomSource {
public:
    int Range(int minInclusive, int maxExclusive) override {
        ranges.emplace_back(minInclusive, maxExclusive);
        const int value = next < script.size() ? script[next++] : minInclusive;
        return value;
    }
    float Value() override { return 0.0f; }

    std::vector<int> script;
    std::size_t next = 0;
    std::vector<std::pair<int, int>> ranges;
};

// The outside world of a match in tests: a manual clock, a scripted random source and records
// of every toast, error code and analytics event.
struct TestEnvironment {
    ManualClock clock{100.0};
    ScriptedRandom random;
    std::vector<std::string> toasts, errorCodes, events;

    BivoMatchEnvironment Build() {
        BivoMatchEnvironment env;
        env.clock = &clock;
        env.random = &random;
        env.showToast = [this](const std::string& t) { toasts.push_back(t); };
        env.sendErrorCode = [this](const std::string& c) { errorCodes.push_back(c); };
        env.sendAnalyticsEvent = [this](const std::string& e) { events.push_back(e); };
        return env;
    }
};

// A match on the drawn answer board; then every non-tree square is marked as drawn in
// stateRows ('G' grass, '#' tent, anything else left unknown) by ordinary taps. The refresh
// queue is emptied afterwards.
std::unique_ptr<BivoCurrentMatch> MatchWithState(
    TestEnvironment& env, const std::vector<std::string>& answerRows,
    const std::vector<std::string>& stateRows, BivoDifficultyType diff = BivoDifficultyType::MEDIUM,
    int boardNum = 3);

// A board of trees only ('T'), with the given counts and no answer.
std::shared_ptr<BivoStaticBoardRaw> BoardWithCounts(
    const std::vector<std::string>& rows, const std::vector<int>& lineCounts,
    const std::vector<int>& colCounts, BivoDifficultyType diff = BivoDifficultyType::MEDIUM,
    int boardNum = 3);

// Marks the match as drawn ('G', '#', anything else unknown), square by square, by taps.
void MarkSquares(BivoCurrentMatch& match, const std::vector<std::string>& stateRows);

// The match's marking drawn as rows ('T', '#', 'G', '.').
std::vector<std::string> DrawMatch(const BivoCurrentMatch& match);

}  // namespace bivo::test
