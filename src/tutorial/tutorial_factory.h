#pragma once

#include <functional>
#include <memory>

#include "model/current_match.h"
#include "platform/core/clock.h"
#include "platform/storage/resource_locator.h"

namespace bivo {

class BivoTutorialManager;

using BivoTutorialManagerBuilder =
    std::function<std::shared_ptr<BivoTutorialManager>(BivoCurrentMatch&)>;

// A factory for BivoMatchEnvironment::buildTutorialManager: it builds the tutorial of the first
// EASY board with the script read from the resources and the clock given. Both must outlive
// every match built with it.
BivoTutorialManagerBuilder MakeTutorialManagerBuilder(const RealTimeClock& clock,
                                                      const TextResourceSource& resources);

// The factory the game uses: when a tutorial match is built it reads the game manager's clock
// and the script from its engine's resources (without an engine, from the resources folder
// found as the game finds it). Nothing is held between matches, so it never points at an
// engine or clock that is gone. Without a game manager it builds no tutorial.
BivoTutorialManagerBuilder MakeGameTutorialManagerBuilder();

// Puts the game's factory into BivoGameManager::tutorialManagerBuilder, so that every match the
// save manager builds on the tutorial board gets its tutorial. Called once at start-up.
void RegisterTutorialFactory();
// The same with a fixed clock and resources (both must outlive every match built with it).
void RegisterTutorialFactory(const RealTimeClock& clock, const TextResourceSource& resources);
// Removes the factory again (the tutorial board then plays as a normal board).
void UnregisterTutorialFactory();

}  // namespace bivo
