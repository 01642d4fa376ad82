/*
 * Gives the pages opened from the main menu their common start, tick and exit. Start and tick both
 * return false once the way home is taken, and the page's own code has to stop there.
 */
#include "menus/menu_page_script.h"

#include "platform/device/engine.h"
#include "services/game_manager.h"
#include "services/scene_names.h"
#include "services/sound_manager.h"

namespace bivo {

bool BivoMenuPageScript::StartPage() {
    BivoGameManager& gm = *gameManager_;
    gm.InitializeOnScreenStart();
    if (!gm.translationManager->IsTranslationInitialized()) {
        GoHome(false);
        return false;
    }
    gm.adsManager->SetBannerVisibleByScreenFlow(false);
    return true;
}

bool BivoMenuPageScript::UpdatePage() {
    if (leaving_) {
        return false;
    }
    gameManager_->Update();
    if (GetEngine().GetInput().GetBackKeyDown()) {
        GoHome(false);
        return false;
    }
    return true;
}

void BivoMenuPageScript::GoHome(bool withSound) {
    if (withSound) {
        soundManager_->PlayButtonSound();
    }
    // Set before the load, so a later tick neither updates the game manager nor reads the back
    // key.
    leaving_ = true;
    GetEngine().LoadScene(SCENE_MAIN_MENU);
}

}  // namespace bivo
