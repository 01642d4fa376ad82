/*
 * Wraps the building of the tutorial in a callable that needs only the match.
 */
#include "tutorial/tutorial_factory.h"

#include "tutorial/tutorial_manager.h"

namespace bivo {

BivoTutorialManagerBuilder MakeTutorialManagerBuilder(const RealTimeClock& clock,
                                                      const TextResourceSource& resources) {
    // The captures are pointers, so copies of the callable share one clock and one resource
    // source.
    return [clock = &clock, resources = &resources](BivoCurrentMatch& match) {
        return BivoTutorialManager::BuildTutorialEasy(match, *clock, *resources);
    };
}

}  // namespace bivo
