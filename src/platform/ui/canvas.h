#pragma once

#include <string>

#include "platform/render/math.h"
#include "platform/scene/behaviour.h"

namespace bivo {

class Node;
class Scene;

// Layout reference of every canvas: a 1080 x 1920 portrait screen.
inline constexpr float CANVAS_REFERENCE_WIDTH = 1080.0f;
inline constexpr float CANVAS_REFERENCE_HEIGHT = 1920.0f;

// The root of a UI tree, drawn over the world. Its node's rect is the whole screen measured in
// canvas units: the reference size scaled so that the whole 1080 x 1920 reference fits the
// screen, with the extra room going to the longer side (a 1080 x 2400 phone gets a 1080 x 2400
// canvas, a 540 x 960 window a 1080 x 1920 one). The screen's root UI node is named "Canvas";
// its width and height are CANVAS_WIDTH and CANVAS_HEIGHT of the game.
//
// Canvases are drawn after the world, in increasing sortingOrder (then in root order), each in
// tree order. Only a root node can hold a canvas.
class Canvas : public Behaviour {
public:
    int sortingOrder = 0;

    // Canvas units and the conversion to screen pixels (both with the origin at the lower-left).
    float GetWidth() const { return width_; }
    float GetHeight() const { return height_; }
    float GetScaleFactor() const { return scale_; }  // pixels per canvas unit
    Vec2 ScreenToCanvas(Vec2 screenPoint) const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;
    // The part of the screen not covered by notches and system bars, in canvas units.
    Rect GetSafeArea() const { return safeArea_; }

    // Called by the UI system when the screen size is known (every layout pass).
    void ApplyScreen(float widthPixels, float heightPixels, const Rect& safeAreaPixels);

protected:
    void Awake() override;

private:
    float width_ = CANVAS_REFERENCE_WIDTH;
    float height_ = CANVAS_REFERENCE_HEIGHT;
    float scale_ = 0.5f;
    Rect safeArea_{0, 0, CANVAS_REFERENCE_WIDTH, CANVAS_REFERENCE_HEIGHT};
};

// Creates a root node with a Canvas (named "Canvas" unless told otherwise).
Node& CreateCanvas(Scene& scene, std::string name = "Canvas", int sortingOrder = 0);

}  // namespace bivo
