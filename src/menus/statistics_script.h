#pragma once

#include "menus/statistics.h"
#include "platform/scene/behaviour.h"

namespace bivo {

class BivoGameManager;
class BivoSoundManager;

// The statistics page: fills the table from BivoPlayerStatistics when it opens; the home button
// and the back key lead to the main menu.
class BivoStatisticsScript : public Behaviour {
public:
    BivoStatisticsScript(BivoGameManager& gameManager, BivoSoundManager& soundManager)
        : gameManager_(&gameManager), soundManager_(&soundManager) {}

    const BivoPlayerStatistics& GetShown() const { return shown_; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Refresh();

    BivoPlayerStatistics shown_;
    bool leftForMainMenu_ = false;
    BivoGameManager* gameManager_;
    BivoSoundManager* soundManager_;
};

}  // namespace bivo
