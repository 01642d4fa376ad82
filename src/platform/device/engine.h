#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.h"
#include "platform/device/audio_channel.h"
#include "platform/device/backend.h"
#include "platform/device/input.h"
#include "platform/device/system_services.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/scene/event.h"
#include "platform/scene/world.h"
#include "platform/storage/resource_locator.h"
#include "platform/ui/ui_system.h"

namespace bivo {

// The running game as behaviours see it (GetEngine() from any behaviour or node): the clock,
// input, audio, system services, the scenes, the world camera, the UI and the screen. It owns
// the world and runs the frame loop on a backend:
//
//   1. input sampled       backend events -> Input; screen size -> camera and canvases;
//                          the pointer stream goes through the UI in order: it takes the events
//                          that land on it (button presses and clicks, sliders), then typing
//   2. Update              Start of behaviours new since the last frame, then every Update of an
//                          active, enabled behaviour, in creation order
//   3. sequences           WaitFrames / WaitSeconds that are due
//   4. delayed calls       Invoke calls that are due
//   5. render              layout, draw list, backend draws it
//   6. end of frame        WaitEndOfFrame sequences
//   7. clean-up            nodes destroyed this frame go (OnDisable, OnDestroy); then, if a scene
//                          was requested, the current scene is destroyed and the new one built
//
// A scene requested before the first frame is built at the start of the first frame.
class Engine {
public:
    explicit Engine(Backend& backend);
    explicit Engine(Backend& backend, ResourceLocator resources);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // --- Frame loop ----------------------------------------------------------------------
    void RunFrame();
    // Runs frames until the backend or SystemServices::Quit asks to stop.
    void Run();

    // --- Scenes --------------------------------------------------------------------------
    World& GetWorld() { return world_; }
    const World& GetWorld() const { return world_; }
    void RegisterScene(std::string name, SceneBuilder builder) {
        world_.RegisterScene(std::move(name), std::move(builder));
    }
    // Switches at the end of this frame; GameError "Scene not registered: NAME" if unknown.
    void LoadScene(std::string_view name) { world_.LoadScene(name); }
    const std::string& GetActiveSceneName() const { return world_.GetActiveSceneName(); }

    // --- Clock ---------------------------------------------------------------------------
    // The real-time clock (seconds since start; the value changes within a frame on a real
    // device) and the frame's values: time at the frame's start, duration of the last frame.
    const RealTimeClock& GetClock() const { return backend_.GetClock(); }
    double GetRealTimeSinceStartup() const { return backend_.GetClock().GetRealTimeSinceStartup(); }
    double GetTime() const { return world_.GetTime(); }
    double GetDeltaTime() const { return deltaTime_; }
    std::uint64_t GetFrameCount() const { return world_.GetFrameCount(); }

    // --- Devices -------------------------------------------------------------------------
    const Input& GetInput() const { return input_; }
    // A card drawn over every screen takes the back key from the next frame on (Input).
    void SetBackKeyCaptured(bool captured) { input_.SetBackKeyCaptured(captured); }
    // The pointer stream of this frame (see Input::GetPointerEvents); events the UI took in the
    // input step are marked taken. A reader that handles an event marks it with TakePointerEvent.
    const std::vector<PointerEvent>& GetPointerEvents() const { return input_.GetPointerEvents(); }
    void TakePointerEvent(std::size_t index) { input_.TakePointerEvent(index); }
    AudioChannel& GetAudio() { return backend_.GetAudio(); }
    SystemServices& GetSystem() { return system_; }
    const ResourceLocator& GetResources() const { return resources_; }

    // --- Drawing and screen --------------------------------------------------------------
    Camera& GetCamera() { return camera_; }
    const Camera& GetCamera() const { return camera_; }
    int GetScreenWidth() const { return screen_.width; }
    int GetScreenHeight() const { return screen_.height; }
    Rect GetSafeArea() const { return screen_.safeArea; }
    UiSystem& GetUi() { return ui_; }
    // Every UI element under a screen point, frontmost first (see UiSystem::HitTestAll).
    std::vector<Node*> HitTestAll(Vec2 screenPoint) const {
        return ui_.HitTestAll(world_, screenPoint);
    }
    // Size in pixels of one line of text at a line height in pixels.
    Vec2 MeasureText(std::string_view text, float fontPixels, bool bold = false) {
        return backend_.MeasureText(text, fontPixels, bold);
    }
    Vec2 MeasureTextBlock(std::string_view text, float fontPixels, bool bold,
                          float wrapWidthPixels) {
        return backend_.MeasureTextBlock(text, fontPixels, bold, wrapWidthPixels);
    }
    // Lays the UI out now (rects are otherwise computed before input and before drawing);
    // call it after building a layout to read rect sizes in the same frame.
    void LayoutUi() { ui_.Layout(world_); }
    // The list handed to the backend by the last frame.
    const DrawList& GetLastDrawList() const { return drawList_; }

    Backend& GetBackend() { return backend_; }

    // Raised at the start of a frame when the app has gone to the background since the last one;
    // a screen with unsaved progress saves it (the app may be stopped without another frame).
    Event<> OnWentToBackground;

private:
    void ReadScreen();
    // The frame's pointer events go to the UI in order; those it takes are marked taken.
    void RouteInputToUi();
    // The UI's keys (focus moves and presses), taken from the game's behaviours when used.
    void ProcessUiKeys(bool pointerPressed);

    Backend& backend_;
    ResourceLocator resources_;
    Input input_;
    SystemServices system_;
    Camera camera_;
    UiSystem ui_;
    DrawList drawList_;
    ScreenInfo screen_;
    double deltaTime_ = 0.0;
    bool textInputActive_ = false;
    std::string lastSceneName_;
    // Last: the world goes first, while everything its behaviours may reach still exists.
    World world_;
};

}  // namespace bivo
