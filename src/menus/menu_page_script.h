#pragma once

#include "platform/scene/behaviour.h"

namespace bivo {

class BivoGameManager;
class BivoSoundManager;

// What the pages opened from the main menu (the daily screen, the statistics) share: the game
// manager's start hook and tick, the way home (the home button and the back key), and going to
// the main menu first when opened before it (no language loaded yet).
class BivoMenuPageScript : public Behaviour {
protected:
    BivoMenuPageScript(BivoGameManager& gameManager, BivoSoundManager& soundManager)
        : gameManager_(&gameManager), soundManager_(&soundManager) {}

    // The game manager's screen start; false, with the main menu on its way, when no language
    // is loaded yet.
    bool StartPage();
    // The game manager's tick and the back key; false when the page is leaving.
    bool UpdatePage();
    void GoHome(bool withSound);

    BivoGameManager* gameManager_;
    BivoSoundManager* soundManager_;

private:
    bool leaving_ = false;
};

}  // namespace bivo
