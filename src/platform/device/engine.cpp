/*
 * Runs the game one frame at a time, passing input from the backend to the UI first and then to
 * the world's behaviours, and the resulting draw list back to the backend. Input the UI uses is
 * marked taken, so the order of steps in RunFrame decides who sees an event. The constructor links
 * world, UI and backend and reads the screen, so sizes are set before the first frame. GetEngine
 * on nodes, behaviours and scenes follows the world's pointer back here and throws when there is
 * none.
 */
#include "platform/device/engine.h"

#include <algorithm>
#include <stdexcept>

namespace bivo {

Engine& Node::GetEngine() const {
    Engine* engine = world_->GetEngine();
    if (engine == nullptr) {
        throw std::logic_error("This node's world runs without an engine: " + GetPath());
    }
    return *engine;
}

Engine& Behaviour::GetEngine() const {
    return GetNode().GetEngine();
}

Engine& Scene::GetEngine() const {
    Engine* engine = world_.GetEngine();
    if (engine == nullptr) {
        throw std::logic_error("This scene's world runs without an engine: " + name_);
    }
    return *engine;
}

Engine::Engine(Backend& backend) : Engine(backend, ResourceLocator()) {}

Engine::Engine(Backend& backend, ResourceLocator resources)
    : backend_(backend), resources_(std::move(resources)), system_(backend) {
    // The world and the UI's measuring callback keep this engine's address, so the engine must
    // stay where it was built.
    world_.SetEngine(this);
    world_.SetUiSystem(&ui_);
    ui_.SetTextMeasure(
        [this](std::string_view text, float fontPixels, bool bold, float wrapWidthPixels) {
            return backend_.MeasureTextBlock(text, fontPixels, bold, wrapWidthPixels);
        });
    ReadScreen();
}

Engine::~Engine() = default;

void Engine::ReadScreen() {
    screen_ = backend_.GetScreen();
    camera_.SetScreenSize(static_cast<float>(screen_.width), static_cast<float>(screen_.height));
    ui_.SetScreen(static_cast<float>(screen_.width), static_cast<float>(screen_.height),
                  screen_.safeArea);
}

void Engine::RouteInputToUi() {
    const std::vector<PointerEvent>& events = input_.GetPointerEvents();
    // An event is taken by its index in the frame's stream, so a skipped wheel event still counts
    // and stays untaken for behaviours to read.
    for (std::size_t i = 0; i < events.size(); ++i) {
        const PointerEvent& e = events[i];
        UiPointerEvent ui;
        switch (e.phase) {
            case PointerPhase::Down:
                ui.phase = UiPointerPhase::Down;
                break;
            case PointerPhase::Move:
                ui.phase = UiPointerPhase::Move;
                break;
            case PointerPhase::Up:
                ui.phase = UiPointerPhase::Up;
                break;
            case PointerPhase::Cancel:
                ui.phase = UiPointerPhase::Cancel;
                break;
            case PointerPhase::Wheel:
                continue;  // no UI element scrolls
        }
        // Mouse events share one pointer id whatever button they carry; other kinds keep their
        // own.
        ui.pointerId = e.kind == PointerKind::Mouse ? MOUSE_POINTER_ID : e.pointerId;
        ui.button = e.button;
        ui.position = e.position;
        if (ui_.ProcessPointerEvent(world_, ui)) {
            input_.TakePointerEvent(i);
        }
    }
    UiTypingFrame typing;
    typing.typedText = input_.GetTypedText();
    // At most one backspace is passed on per frame.
    typing.backspaces = input_.GetKeyDown(Key::Backspace) ? 1 : 0;
    typing.submit = input_.GetKeyDown(Key::Return);
    ui_.ProcessTyping(typing);
}

void Engine::ProcessUiKeys(bool pointerPressed) {
    if (ui_.GetFocusedInput() != nullptr) {
        return;  // the keys type into the text field
    }
    UiKeyFrame keys;
    const bool tab = input_.GetKeyDown(Key::Tab);
    // Shift+Tab sets previous and plain Tab sets next, so the two are never both true.
    keys.previous = tab && input_.GetKeyModifiers(Key::Tab).shift;
    keys.next = tab && !keys.previous;
    keys.left = input_.GetKeyDown(Key::Left);
    keys.right = input_.GetKeyDown(Key::Right);
    keys.up = input_.GetKeyDown(Key::Up);
    keys.down = input_.GetKeyDown(Key::Down);
    keys.press = input_.GetKeyDown(Key::Return) || input_.GetKeyDown(Key::Space);
    keys.pointerUsed = pointerPressed;
    const UiKeysUsed used = ui_.ProcessKeys(world_, keys);
    if (used.next || used.previous) {
        input_.TakeKeyDown(Key::Tab);
    }
    // One used arrow takes all four, so a second arrow pressed in the same frame does not also
    // move something in the game.
    if (used.arrows) {
        for (Key key : {Key::Left, Key::Right, Key::Up, Key::Down}) {
            input_.TakeKeyDown(key);
        }
    }
    if (used.press) {
        input_.TakeKeyDown(Key::Return);
        input_.TakeKeyDown(Key::Space);
    }
}

void Engine::RunFrame() {
    // 1. Input sampled.
    backend_.BeginFrame(input_);
    input_.NewFrame();
    // Ctrl+Q leaves the game from any screen, exactly as closing the window does: the frame
    // runs to its end, then the loop stops and the world goes with the engine (a board in play
    // is saved on its way out).
    if (input_.GetKeyDownWithCtrl(Key::Q)) {
        input_.TakeKeyDown(Key::Q);
        backend_.RequestQuit();
    }
    // Raised before this frame's updates, so listeners save the state the last frame left.
    if (backend_.ConsumeWentToBackground()) {
        OnWentToBackground.Raise();
    }
    deltaTime_ = backend_.GetClock().GetDeltaTime();
    // Read before the layout, so that a resized window is laid out, and its pointer events are
    // matched, at the new size.
    ReadScreen();
    world_.BeginFrame(backend_.GetClock().GetRealTimeSinceStartup(), deltaTime_);
    ui_.Layout(world_);
    RouteInputToUi();
    bool pointerPressed = false;
    for (const PointerEvent& e : input_.GetPointerEvents()) {
        // Presses the UI has already taken count as well: the taken mark is not looked at.
        pointerPressed = pointerPressed || e.phase == PointerPhase::Down;
    }
    ProcessUiKeys(pointerPressed);
    // A new scene starts with the arrows for the UI; a screen that wants them claims them in its
    // Start, which runs in the Update step below.
    if (world_.GetActiveSceneName() != lastSceneName_) {
        lastSceneName_ = world_.GetActiveSceneName();
        ui_.SetScreenTakesArrows(false);
    }
    // 2-4. Update, sequences, delayed calls.
    world_.RunUpdates();
    world_.RunSequences();
    world_.RunDelayedCalls();
    // 5. Render.
    ui_.Layout(world_);
    ui_.BuildDrawList(world_, camera_, drawList_);
    backend_.Present(drawList_);
    // 6-7. End of frame, clean-up and scene switch.
    world_.RunEndOfFrame();
    world_.FinishFrame();
    // Focus is compared once the frame's work is done, and the backend hears of it only when it
    // changes.
    const bool wantText = ui_.GetFocusedInput() != nullptr;
    if (wantText != textInputActive_) {
        textInputActive_ = wantText;
        backend_.SetTextInputActive(wantText);
    }
    backend_.EndFrame(system_.GetTargetFrameRate());
}

void Engine::Run() {
    backend_.RunFrameLoop([this] { RunFrame(); });
}

}  // namespace bivo
