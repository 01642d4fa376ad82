#pragma once

#include <string>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/sequence.h"

namespace bivo {

class Engine;
class Node;
class Scene;
class Slider;
class CanvasGroup;
class TextInput;
class Button;

inline constexpr const char* SCENE_GALLERY = "SceneGallery";

// The development scene "SceneGallery": a living style sheet of the art and the widgets.
// Page 0 shows a small board in play in the world (squares, trees, tents, link arrows, a
// balloon, headers, the hand) with every widget below it in its states; page 1 shows every
// picture in resources/sprites/ with its name; page 2 a 33 x 33 board, the art at its smallest. The
// tabs at the top, or the left and right keys, switch pages; the back key quits. One button per
// sound clip in resources/Sounds/ plays it.
// The gallery opens on page startPage (the command line's --gallery-page).
void BuildSceneGallery(Scene& scene, int startPage = 0);
void RegisterGalleryScene(Engine& engine, int startPage = 0);

// Every picture file under resources/sprites/ (relative paths, sorted), and every clip name in
// resources/Sounds/ ("Sounds/button_press"), as the gallery lists them.
std::vector<std::string> ListGallerySprites(const Engine& engine);
std::vector<std::string> ListGallerySounds(const Engine& engine);
// The name of a sprite's tile on the sprites page ("menus/pill.svg" -> "Sprite_menus.pill.svg").
std::string GallerySpriteTileName(const std::string& sprite);

class BivoGalleryScript : public Behaviour {
public:
    static constexpr int PAGE_COUNT = 3;

    explicit BivoGalleryScript(int startPage = 0) : startPage_(startPage) {}

    void ShowPage(int page);
    int GetPage() const { return page_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Sequence AnimateTentPop();
    Sequence AnimateHandTap();
    Sequence AnimateStarPulse();
    void RefreshOpacity(float value);

    int startPage_;
    int page_ = 0;
    Node* linkStarTent = nullptr;
    Node* linkPageBoard = nullptr;
    Node* linkPageSprites = nullptr;
    Node* linkWorldBoard = nullptr;
    Node* linkTabBoard = nullptr;
    Node* linkTabSprites = nullptr;
    Node* linkTabBigBoard = nullptr;
    Node* linkBigBoard = nullptr;
    Node* linkAnimTent = nullptr;
    Node* linkAnimHand = nullptr;
    Node* linkAnimStar = nullptr;
    Slider* linkOpacitySlider = nullptr;
    CanvasGroup* linkOpacityGroup = nullptr;
    Node* linkOpacityValueText = nullptr;
    TextInput* linkTextInput = nullptr;
    Node* linkTypedText = nullptr;
};

}  // namespace bivo
