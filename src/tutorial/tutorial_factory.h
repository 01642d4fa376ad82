#pragma once

#include <functional>
#include <memory>

#include "model/current_match.h"
#include "platform/core/clock.h"
#include "platform/storage/resource_locator.h"

namespace bivo {

class BivoTutorialManager;
class Engine;

using BivoTutorialManagerBuilder =
    std::function<std::shared_ptr<BivoTutorialManager>(BivoCurrentMatch&)>;

// A factory for BivoMatchEnvironment::buildTutorialManager: it builds the tutorial of the first
// EASY board with the script read from the resources and the clock given. Both must outlive
// every match built with it.
BivoTutorialManagerBuilder MakeTutorialManagerBuilder(const RealTimeClock& clock,
                                                      const TextResourceSource& resources);

// Puts that factory into BivoGameManager::tutorialManagerBuilder, so that every match the game
// manager's environment builds on the tutorial board gets its tutorial.
void RegisterTutorialFactory(const RealTimeClock& clock, const TextResourceSource& resources);
// The same with the engine's clock and resources (the game: once, before the first screen).
void RegisterTutorialFactory(Engine& engine);
// Removes the factory again (the tutorial board then plays as a normal board).
void UnregisterTutorialFactory();

}  // namespace bivo
