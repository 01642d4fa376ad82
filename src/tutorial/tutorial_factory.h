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

// A factory for the tutorial board's manager (BivoServicesEnvironment::buildTutorialManager, which
// the game manager hands to every match it builds): it builds the tutorial of the first EASY
// board with the script read from the resources and the clock given. Both must outlive every
// match built with it; the app gives the engine's.
BivoTutorialManagerBuilder MakeTutorialManagerBuilder(const RealTimeClock& clock,
                                                      const TextResourceSource& resources);

}  // namespace bivo
