#pragma once

#include "menus/menu_page_script.h"
#include "menus/statistics.h"

namespace bivo {

class BivoGameManager;
class BivoSoundManager;

// The statistics page: fills the table from BivoPlayerStatistics when it opens; the home button
// and the back key lead to the main menu.
class BivoStatisticsScript : public BivoMenuPageScript {
public:
    BivoStatisticsScript(BivoGameManager& gameManager, BivoSoundManager& soundManager)
        : BivoMenuPageScript(gameManager, soundManager) {}

    const BivoPlayerStatistics& GetShown() const { return shown_; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Refresh();

    BivoPlayerStatistics shown_;
};

}  // namespace bivo
