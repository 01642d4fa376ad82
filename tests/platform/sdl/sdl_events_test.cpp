// SDL events as the game sees them: touches, the mouse, the wheel, the back key and typed text,
// in screen points (pixels, origin at the lower-left corner).
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "platform/device/input.h"
#include "platform/sdl/sdl_backend.h"
#include "sdl_fixture.h"

namespace bivo {
namespace {

using testing::ResourcesFolder;

// Sends hand-made SDL events to a backend with a hidden window and checks what Input and the
// backend report. Most events go straight through HandleEvent into input_, and NewFrame then turns
// what has arrived into the state of the frame being read. Tests of queued events call BeginFrame
// first, which collects them. Backend and Input last for one test, so a key, finger or button left
// down carries over into its next step. SDL counts y down from the top of the 540 x 960 window,
// while Input counts it up from the bottom.
class SdlEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both drivers must be chosen before the backend is created. The last argument 0 keeps
        // values already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        SdlBackendOptions options;
        options.window.hidden = true;
        options.resources = ResourcesFolder();
        backend_ = SdlBackend::Create(options);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use backend_
        // without checking it.
        ASSERT_NE(backend_, nullptr);
    }

    // Goes around the SDL queue, so a test sees its own events in its own order.
    void Send(const SDL_Event& e) { backend_->HandleEvent(e, input_); }
    // SDL gives finger positions as fractions of the window from 0 to 1, unlike mouse events,
    // which come in pixels.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Send(e);
    }
    // The which field names the device: 0 here for an ordinary mouse, SDL_TOUCH_MOUSEID for an
    // event that SDL made from a touch.
    void MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        Send(e);
    }
    // A repeat other than 0 marks a key-down that the system sends while the key is held.
    void KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        Send(e);
    }

    std::unique_ptr<SdlBackend> backend_;
    Input input_;
};

TEST_F(SdlEventsTest, FingersBecomeTouchesInScreenPointsFromTheLowerLeft) {
    Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f);
    input_.NewFrame();
    ASSERT_EQ(input_.GetTouchCount(), 1);
    EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Began);
    // A quarter of the width of 540 is 135. The height is turned over: 0.25 from the top leaves
    // 0.75 x 960 = 720 from the bottom.
    EXPECT_FLOAT_EQ(input_.GetTouch(0).position.x, 135.0f);
    EXPECT_FLOAT_EQ(input_.GetTouch(0).position.y, 720.0f);  // a quarter from the top

    // A second finger; the first moves.
    Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.5f);
    Finger(SDL_FINGERMOTION, 77, 0.5f, 0.25f);
    input_.NewFrame();
    ASSERT_EQ(input_.GetTouchCount(), 2);
    EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Moved);
    // The finger went from 0.25 to 0.5 of the width, from 135 to 270 points.
    EXPECT_FLOAT_EQ(input_.GetTouch(0).deltaPosition.x, 135.0f);
    EXPECT_FLOAT_EQ(input_.GetTouch(1).position.y, 480.0f);
    EXPECT_NE(input_.GetTouch(0).fingerId, input_.GetTouch(1).fingerId);

    Finger(SDL_FINGERUP, 77, 0.5f, 0.25f);
    Finger(SDL_FINGERMOTION, 12345, 0.1f, 0.1f);  // a finger never seen going down: ignored
    input_.NewFrame();
    // The lifted finger is still listed for the frame in which it ended, next to the second one.
    // The unknown finger would have made three.
    ASSERT_EQ(input_.GetTouchCount(), 2);
    EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Ended);
    input_.NewFrame();
    // One frame after Ended the touch is gone and the second finger remains.
    EXPECT_EQ(input_.GetTouchCount(), 1);
}

TEST_F(SdlEventsTest, MouseButtonsAndWheelAndTouchMadeMouseEventsIgnored) {
    MouseButton(SDL_MOUSEBUTTONDOWN, 100, 900);
    input_.NewFrame();
    EXPECT_TRUE(input_.GetMouseButtonDown(0));
    EXPECT_TRUE(input_.GetMouseButton(0));
    EXPECT_FLOAT_EQ(input_.GetMousePosition().x, 100.0f);
    // 960 - 900 = 60, measured from the bottom.
    EXPECT_FLOAT_EQ(input_.GetMousePosition().y, 60.0f);

    MouseButton(SDL_MOUSEBUTTONUP, 100, 900);
    // Release and press arrive in the same frame, so the two buttons must be tracked separately.
    MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT);
    input_.NewFrame();
    EXPECT_TRUE(input_.GetMouseButtonUp(0));
    EXPECT_FALSE(input_.GetMouseButton(0));
    EXPECT_TRUE(input_.GetMouseButton(1));

    // A mouse event that SDL made from a touch is not a second pointer.
    MouseButton(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_TOUCH_MOUSEID);
    input_.NewFrame();
    EXPECT_FALSE(input_.GetMouseButtonDown(0));

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.5f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Send(wheel);
    input_.NewFrame();
    EXPECT_FLOAT_EQ(input_.GetMouseScrollDelta(), 1.5f);  // away from the player
    // The same event with only the direction changed, so the sign alone may differ. Getting -1.5
    // and not 0 also shows that scrolling does not add up from frame to frame.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Send(wheel);
    input_.NewFrame();
    EXPECT_FLOAT_EQ(input_.GetMouseScrollDelta(), -1.5f);
}

TEST_F(SdlEventsTest, ScriptedClicksArriveWithTheNextFramesEvents) {
    backend_->PushMouseButton(100, 900, true);
    // BeginFrame has to come before NewFrame: it hands the pushed click to input_, and NewFrame
    // then makes it visible.
    backend_->BeginFrame(input_);
    input_.NewFrame();
    EXPECT_TRUE(input_.GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(input_.GetMousePosition().x, 100.0f);
    EXPECT_FLOAT_EQ(input_.GetMousePosition().y, 60.0f);
    backend_->PushMouseButton(100, 900, false);
    backend_->BeginFrame(input_);
    input_.NewFrame();
    EXPECT_TRUE(input_.GetMouseButtonUp(0));
    EXPECT_FALSE(input_.GetMouseButton(0));
}

TEST_F(SdlEventsTest, EscapeAndThePhoneBackKeyAreTheBackKeyHeldKeysDoNotRepeatIt) {
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        KeyEvent(SDL_KEYDOWN, key);
        input_.NewFrame();
        EXPECT_TRUE(input_.GetBackKeyDown()) << key;
        // The key has not been released, so this is the same press and must not go back a second
        // time.
        KeyEvent(SDL_KEYDOWN, key, 1);  // auto-repeat while held
        input_.NewFrame();
        EXPECT_FALSE(input_.GetBackKeyDown()) << key;
        // Released before the next round, so the other key starts from the up state although both
        // map to Key::Back.
        KeyEvent(SDL_KEYUP, key);
        input_.NewFrame();
        EXPECT_TRUE(input_.GetKeyUp(Key::Back)) << key;
    }
    // Backspace repeats while held: each repeat deletes one more character.
    KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE);
    input_.NewFrame();
    EXPECT_TRUE(input_.GetKeyDown(Key::Backspace));
    KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, 1);
    input_.NewFrame();
    EXPECT_TRUE(input_.GetKeyDown(Key::Backspace));

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // Typed text is UTF-8: these three letters take 5 bytes and must come out unchanged.
    std::strcpy(text.text.text, "ção");
    Send(text);
    input_.NewFrame();
    EXPECT_EQ(input_.GetTypedText(), "ção");

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(backend_->IsQuitRequested());
    Send(quit);
    // Quitting is a flag of the backend, set as soon as the event is handled and without a
    // NewFrame.
    EXPECT_TRUE(backend_->IsQuitRequested());
}

TEST_F(SdlEventsTest, CommandKeysCarryTheirModifiersAndMovingKeysRepeat) {
    // Several SDL keys may stand for one game key, as the three for Plus do. The loop releases
    // each before the next, or the second Plus key would be pressed while the first still holds it
    // down.
    const struct {
        SDL_Keycode sdl;
        Key key;
    } keys[] = {{SDLK_PAGEUP, Key::PageUp},
                {SDLK_PAGEDOWN, Key::PageDown},
                {SDLK_PLUS, Key::Plus},
                {SDLK_EQUALS, Key::Plus},
                {SDLK_KP_PLUS, Key::Plus},
                {SDLK_MINUS, Key::Minus},
                {SDLK_KP_MINUS, Key::Minus},
                {SDLK_w, Key::W},
                {SDLK_a, Key::A},
                {SDLK_s, Key::S},
                {SDLK_d, Key::D},
                {SDLK_g, Key::G},
                {SDLK_t, Key::T},
                {SDLK_h, Key::H},
                {SDLK_z, Key::Z},
                {SDLK_q, Key::Q}};
    for (const auto& k : keys) {
        KeyEvent(SDL_KEYDOWN, k.sdl);
        input_.NewFrame();
        EXPECT_TRUE(input_.GetKeyDown(k.key)) << k.sdl;
        EXPECT_EQ(input_.GetKeyModifiers(k.key), KeyModifiers{}) << k.sdl;
        KeyEvent(SDL_KEYUP, k.sdl);
        input_.NewFrame();
    }
    // The modifiers come from the event of the key itself. No event for the Ctrl key is sent.
    KeyEvent(SDL_KEYDOWN, SDLK_q, 0, KMOD_LCTRL);
    input_.NewFrame();
    EXPECT_TRUE(input_.GetKeyDownWithCtrl(Key::Q));
    KeyEvent(SDL_KEYUP, SDLK_q);
    KeyEvent(SDL_KEYDOWN, SDLK_TAB, 0, KMOD_RSHIFT);
    input_.NewFrame();
    // The first flag is Ctrl and the second is Shift, and the right Shift key counts like a plain
    // Shift.
    EXPECT_EQ(input_.GetKeyModifiers(Key::Tab), (KeyModifiers{false, true}));
    EXPECT_FALSE(input_.GetKeyDownWithCtrl(Key::Q)) << "one frame only";

    // Moving the cursor and zooming repeat while held; a held G or Space does not.
    for (SDL_Keycode key : {SDLK_d, SDLK_MINUS}) {
        KeyEvent(SDL_KEYDOWN, key);
        input_.NewFrame();
        KeyEvent(SDL_KEYDOWN, key, 1);
        input_.NewFrame();
        // Only the repeat event arrived since the last NewFrame, so a key counted as down here
        // must come from it.
        EXPECT_TRUE(input_.AnyKeyDown()) << key;
        KeyEvent(SDL_KEYUP, key);
        input_.NewFrame();
    }
    for (SDL_Keycode key : {SDLK_g, SDLK_SPACE}) {
        KeyEvent(SDL_KEYDOWN, key);
        input_.NewFrame();
        KeyEvent(SDL_KEYDOWN, key, 1);
        input_.NewFrame();
        EXPECT_FALSE(input_.AnyKeyDown()) << key;
        KeyEvent(SDL_KEYUP, key);
        input_.NewFrame();
    }

    // While a text field has the focus, letters are text; the field's own keys still arrive.
    backend_->SetTextInputActive(true);
    KeyEvent(SDL_KEYDOWN, SDLK_g);
    KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE);
    input_.NewFrame();
    EXPECT_FALSE(input_.GetKeyDown(Key::G));
    EXPECT_TRUE(input_.GetKeyDown(Key::Backspace));
    backend_->SetTextInputActive(false);
}

TEST_F(SdlEventsTest, TheWindowGoesBackWhereItWasAndNeverOffEveryDisplay) {
    SdlWindow& window = backend_->GetWindow();
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
    window.Place({display.x + 40, display.y + 30, 500, 700});
    std::optional<SdlWindowPlacement> now = window.GetPlacement();
    ASSERT_TRUE(now.has_value());
    // The display may be smaller than the window asked for, and the size is then cut to the
    // display.
    EXPECT_EQ(now->width, std::min(500, display.w));
    EXPECT_EQ(now->height, std::min(700, display.h));
    EXPECT_EQ(now->x, display.x + 40);
    EXPECT_EQ(now->y, display.y + 30);

    // Left on a screen that is gone: the same size, back on the first display.
    window.Place({display.x + display.w + 5000, display.y - 9000, 400, 600});
    now = window.GetPlacement();
    ASSERT_TRUE(now.has_value());
    EXPECT_EQ(now->width, std::min(400, display.w));
    SDL_Rect placed{now->x, now->y, now->width, now->height};
    SDL_Rect common{};
    // The intersection is true when the two rectangles share some area, so a window that is partly
    // visible is enough.
    EXPECT_EQ(SDL_IntersectRect(&placed, &display, &common), SDL_TRUE) << now->x << "," << now->y;
}

TEST_F(SdlEventsTest, AMinimisedWindowOrAPausedAppCountsAsGoingToTheBackgroundOnce) {
    EXPECT_FALSE(backend_->ConsumeWentToBackground());
    SDL_Event shown{};
    shown.type = SDL_WINDOWEVENT;
    shown.window.event = SDL_WINDOWEVENT_SHOWN;
    Send(shown);
    // Other window events must not count, or the game would act as if it had left the screen when
    // the window is first shown.
    EXPECT_FALSE(backend_->ConsumeWentToBackground());
    SDL_Event minimised = shown;
    minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
    Send(minimised);
    EXPECT_TRUE(backend_->ConsumeWentToBackground());
    // Asking clears the flag, so one minimising is reported once.
    EXPECT_FALSE(backend_->ConsumeWentToBackground());
    SDL_Event paused{};
    paused.type = SDL_APP_WILLENTERBACKGROUND;
    Send(paused);
    EXPECT_TRUE(backend_->ConsumeWentToBackground());
}

TEST_F(SdlEventsTest, AMinimisedWindowRunsNoFrameUntilItIsRestoredAndTheWaitIsNoPlayTime) {
    // As a phone stops an app in the background: the board's clock must not count the lunch
    // break the player took with the window minimised, nor the game draw all the while.
    backend_->BeginFrame(input_);
    SDL_Event minimised{};
    minimised.type = SDL_WINDOWEVENT;
    minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
    // Goes through the SDL queue, not through Send, because BeginFrame does the waiting and has to
    // find the event itself.
    SDL_PushEvent(&minimised);
    backend_->BeginFrame(input_);  // the frame that sees it runs: the board is saved then
    EXPECT_TRUE(backend_->ConsumeWentToBackground());
    std::atomic<bool> restored{false};
    // The restore has to come from a second thread, since this one is held inside BeginFrame.
    std::thread restorer([&restored] {
        SDL_Delay(300);
        // Set before the event is pushed. The other way round, BeginFrame could return before the
        // flag is true and the test would fail by chance.
        restored = true;
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_RESTORED;
        SDL_PushEvent(&e);
    });
    backend_->BeginFrame(input_);
    // Read before the join, because afterwards the flag is true whether or not BeginFrame waited.
    const bool waited = restored;
    restorer.join();
    EXPECT_TRUE(waited) << "the next frame waits for the window to come back";
    // The wait lasted about 0.3 seconds, so a clock that counted it would go over this limit.
    EXPECT_LE(backend_->GetClock().GetDeltaTime(), 0.1) << "the wait is not a frame's time";

    // Closed while minimised: the wait ends too.
    SDL_PushEvent(&minimised);
    // This frame takes in the minimising, and the next BeginFrame is the one that waits.
    backend_->BeginFrame(input_);
    std::thread closer([] {
        SDL_Delay(50);
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    });
    // If the wait looked only for a restored window, this call would not return.
    backend_->BeginFrame(input_);
    closer.join();
    EXPECT_TRUE(backend_->IsQuitRequested());
}

TEST(SdlFrameClockTest, SteppedClockMovesOneFrameOfTheTargetRateRealClockCapsLongFrames) {
    SdlFrameClock stepped(true);
    stepped.NextFrame(1.0 / 24.0);
    // The first frame starts at time 0 although its delta is already a full frame. Later frames
    // add their own length: 1/24, then 1/60.
    EXPECT_DOUBLE_EQ(stepped.GetRealTimeSinceStartup(), 0.0);
    EXPECT_DOUBLE_EQ(stepped.GetDeltaTime(), 1.0 / 24.0);
    stepped.NextFrame(1.0 / 24.0);
    stepped.NextFrame(1.0 / 60.0);
    EXPECT_DOUBLE_EQ(stepped.GetRealTimeSinceStartup(), 1.0 / 24.0 + 1.0 / 60.0);
    EXPECT_DOUBLE_EQ(stepped.GetDeltaTime(), 1.0 / 60.0);

    SdlFrameClock real(false);
    real.NextFrame(1.0 / 60.0);
    EXPECT_DOUBLE_EQ(real.GetDeltaTime(), 1.0 / 60.0);  // the first frame counts as one frame
    SDL_Delay(20);
    real.NextFrame(1.0 / 60.0);
    // The delay lasts at least 20 ms. The limit is a little lower to leave room for the grain of
    // the timer.
    EXPECT_GE(real.GetDeltaTime(), 0.019);
    EXPECT_LE(real.GetDeltaTime(), 1.0 / 3.0);
}

}  // namespace
}  // namespace bivo
