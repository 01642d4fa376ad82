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

BivoTutorialManagerBuilder MakeGameTutorialManagerBuilder() {
    return [](BivoCurrentMatch& match) -> std::shared_ptr<BivoTutorialManager> {
        if (!BivoGameManager::HasInstance()) {
            return nullptr;
        }
        const BivoGameManager& gameManager = *BivoGameManager::INSTANCE;
        if (const Engine* engine = gameManager.GetEngine()) {
            return BivoTutorialManager::BuildTutorialEasy(match, gameManager.GetClock(),
                                                          engine->GetResources());
        }
        const ResourceLocator resources;
        return BivoTutorialManager::BuildTutorialEasy(match, gameManager.GetClock(), resources);
    };
}

void RegisterTutorialFactory() {
    BivoGameManager::tutorialManagerBuilder = MakeGameTutorialManagerBuilder();
}

void RegisterTutorialFactory(const RealTimeClock& clock, const TextResourceSource& resources) {
    BivoGameManager::tutorialManagerBuilder = MakeTutorialManagerBuilder(clock, resources);
}

void UnregisterTutorialFactory() {
    BivoGameManager::tutorialManagerBuilder = nullptr;
}

}  // namespace bivo
