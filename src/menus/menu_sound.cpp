/*
 * Forwards to the shared sound manager and stays silent when there is none.
 */
#include "menus/menu_sound.h"

#include "services/sound_manager.h"

namespace bivo {

void PlayMenuButtonSound() {
    if (BivoSoundManager::INSTANCE != nullptr) {
        BivoSoundManager::INSTANCE->PlayButtonSound();
    }
}

bool HasMenuSoundManager() {
    return BivoSoundManager::INSTANCE != nullptr;
}

}  // namespace bivo
