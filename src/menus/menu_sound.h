#pragma once

namespace bivo {

// The button click of the menus, through the game's sound manager (kept across screens).
void PlayMenuButtonSound();
// Whether the sound manager exists: it is made by the main menu, so a screen opened without the
// main menu finds none.
bool HasMenuSoundManager();

}  // namespace bivo
