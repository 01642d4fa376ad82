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
        ui.pointerId = e.kind == PointerKind::Mouse ? MOUSE_POINTER_ID : e.pointerId;
        ui.button = e.button;
        ui.position = e.position;
        if (ui_.ProcessPointerEvent(world_, ui)) {
            input_.TakePointerEvent(i);
        }
    }
    UiTypingFrame typing;
    typing.typedText = input_.GetTypedText();
    typing.backspaces = input_.GetKeyDown(Key::Backspace) ? 1 : 0;
    typing.submit = input_.GetKeyDown(Key::Return);
    ui_.ProcessTyping(typing);
}

void Engine::RunFrame() {
    // 1. Input sampled.
    backend_.BeginFrame(input_);
    input_.NewFrame();
    if (backend_.ConsumeWentToBackground()) {
        OnWentToBackground.Raise();
    }
    deltaTime_ = backend_.GetClock().GetDeltaTime();
    ReadScreen();
    world_.BeginFrame(backend_.GetClock().GetRealTimeSinceStartup());
    ui_.Layout(world_);
    RouteInputToUi();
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
    const bool wantText = ui_.GetFocusedInput() != nullptr;
    if (wantText != textInputActive_) {
        textInputActive_ = wantText;
        backend_.SetTextInputActive(wantText);
    }
    backend_.EndFrame(system_.GetTargetFrameRate());
}

void Engine::Run() {
    while (!backend_.IsQuitRequested()) {
        RunFrame();
    }
}

}  // namespace bivo
