#include "tutorial/tutorial_factory.h"

#include "platform/device/engine.h"
#include "services/game_manager.h"
#include "tutorial/tutorial_manager.h"

namespace bivo {

BivoTutorialManagerBuilder MakeTutorialManagerBuilder(const RealTimeClock& clock,
                                                      const TextResourceSource& resources) {
    return [clock = &clock, resources = &resources](BivoCurrentMatch& match) {
        return BivoTutorialManager::BuildTutorialEasy(match, *clock, *resources);
    };
}

void RegisterTutorialFactory(const RealTimeClock& clock, const TextResourceSource& resources) {
    BivoGameManager::tutorialManagerBuilder = MakeTutorialManagerBuilder(clock, resources);
}

void RegisterTutorialFactory(Engine& engine) {
    RegisterTutorialFactory(engine.GetClock(), engine.GetResources());
}

void UnregisterTutorialFactory() {
    BivoGameManager::tutorialManagerBuilder = nullptr;
}

}  // namespace bivo
