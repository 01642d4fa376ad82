/*
 * Feeds hand-made finger, mouse, wheel, key and text events into Input and checks what the next
 * frame reports. Fed events wait until NewFrame turns them into the state that the getters read,
 * so the cases follow the order feed, NewFrame, check. A touch or a run of key presses can take
 * several frames to play out, which is why some cases call NewFrame again with nothing new fed.
 * The last test is separate: it turns the values of language variables, passed in as plain
 * strings, into a language code.
 */
#include <gtest/gtest.h>

#include "platform/device/input.h"
#include "platform/device/system_services.h"

namespace bivo {
namespace {

TEST(InputTest, TouchPhasesFollowTheFinger) {
    Input in;
    in.FeedFingerDown(7, {10, 10});
    in.NewFrame();
    ASSERT_EQ(in.GetTouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(0).fingerId, 7);
    // A new touch has no earlier position to measure from, so its delta is zero and not its own
    // coordinates.
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{0, 0}));

    in.NewFrame();  // resting finger
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{0, 0}));

    // Two moves between frames fold into one report: (10, 10) to (13, 6) is (3, -4), then to (15,
    // 5) is (2, -1), which together give the (5, -5) expected below.
    in.FeedFingerMove(7, {13, 6});
    in.FeedFingerMove(7, {15, 5});
    in.NewFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{5, -5}));  // summed over the frame
    EXPECT_EQ(in.GetTouch(0).position, (Vec2{15, 5}));

    // The release brings its own position, one unit right of the last move, so that last step
    // still shows up as the delta of the Ended frame.
    in.FeedFingerUp(7, {16, 5});
    in.NewFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{1, 0}));
    // An ended touch stays in the list for one frame so that it can be seen, then drops out
    // without a further event.
    in.NewFrame();
    EXPECT_EQ(in.GetTouchCount(), 0);
}

TEST(InputTest, AQuickTapStillShowsBeganThenEnded) {
    Input in;
    in.FeedFingerDown(1, {5, 5});
    in.FeedFingerUp(1, {5, 5});
    // Down and up both came before this frame, but a touch has one phase per frame. Began is
    // reported first and Ended is held back until the next NewFrame, so code that waits for either
    // phase does not miss the tap.
    in.NewFrame();
    ASSERT_EQ(in.GetTouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    in.NewFrame();
    ASSERT_EQ(in.GetTouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
}

TEST(InputTest, CancelledTouchAndSecondFingerOrder) {
    Input in;
    in.FeedFingerDown(1, {0, 0});
    in.NewFrame();
    in.FeedFingerDown(2, {50, 50});
    in.NewFrame();
    ASSERT_EQ(in.GetTouchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).fingerId, 1);  // the first finger stays at index 0
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Began);
    // The cancelled touch keeps index 0 for the frame that reports it. The other finger had no
    // event, so it goes from Began to Stationary.
    in.FeedFingerCancel(1);
    in.NewFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Stationary);
    // The remaining touch moves from index 1 to index 0 here, so an index is no lasting handle for
    // a finger; the fingerId is.
    in.NewFrame();
    ASSERT_EQ(in.GetTouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 2);
}

TEST(InputTest, MouseButtonWentDownHeldAndWentUp) {
    struct Frame {
        std::vector<bool> feed;  // button events before the frame
        bool down, held, up;
    };
    // One Input runs through all the rows, so a row builds on the state left by those before it
    // and their order matters. The down and up flags tell whether such a change happened within
    // the frame, while held is the state after its last event. A press and release in one frame
    // therefore gives down and up without held, and a release and new press on a held button gives
    // all three.
    const Frame frames[] = {
        {{}, false, false, false},          {{true}, true, true, false},
        {{}, false, true, false},           {{false}, false, false, true},
        {{true, false}, true, false, true},  // pressed and released within one frame
        {{}, false, false, false},          {{true}, true, true, false},
        {{false, true}, true, true, true},  // released and pressed again
    };
    Input in;
    int index = 0;
    for (const Frame& f : frames) {
        for (const bool down : f.feed) {
            in.FeedMouseButton(0, down, {100, 200});
        }
        in.NewFrame();
        EXPECT_EQ(in.GetMouseButtonDown(0), f.down) << "frame " << index;
        EXPECT_EQ(in.GetMouseButton(0), f.held) << "frame " << index;
        EXPECT_EQ(in.GetMouseButtonUp(0), f.up) << "frame " << index;
        ++index;
    }
    EXPECT_EQ(in.GetMousePosition(), (Vec2{100, 200}));
}

TEST(InputTest, WheelKeysAndTextLastOneFrame) {
    Input in;
    in.FeedWheel(1.0f);
    in.FeedWheel(2.0f);
    in.FeedKey(Key::Back, true);
    in.FeedText("12");
    in.NewFrame();
    EXPECT_FLOAT_EQ(in.GetMouseScrollDelta(), 3.0f);
    EXPECT_TRUE(in.GetBackKeyDown());
    EXPECT_TRUE(in.GetKey(Key::Back));
    EXPECT_EQ(in.GetTypedText(), "12");
    // Nothing is fed before this frame, so the scroll, the text and the down flag clear. The key
    // itself is still held because no release has come.
    in.NewFrame();
    EXPECT_FLOAT_EQ(in.GetMouseScrollDelta(), 0.0f);
    EXPECT_FALSE(in.GetBackKeyDown());
    EXPECT_TRUE(in.GetKey(Key::Back));
    EXPECT_EQ(in.GetTypedText(), "");
    in.FeedKey(Key::Back, false);
    in.NewFrame();
    EXPECT_TRUE(in.GetKeyUp(Key::Back));
    EXPECT_FALSE(in.GetKey(Key::Back));
}

TEST(InputTest, KeysPressedFasterThanTheFramesComeOneFrameEachInTheirOrder) {
    // Five presses typed between two frames (a slow frame, or keys sent at once): none is lost
    // and they come in the order they were typed, one press a frame.
    Input in;
    const KeyModifiers ctrl{true, false};
    in.FeedKey(Key::Z, true, ctrl);
    in.FeedKey(Key::Z, false);
    in.FeedKey(Key::Z, true, ctrl);
    in.FeedKey(Key::Z, false);
    in.FeedKey(Key::T, true);
    in.FeedKey(Key::T, false);
    in.FeedKey(Key::Right, true);
    in.FeedKey(Key::Right, false);
    // T is left pressed on purpose: the checks at the end need one key that is still held and one
    // that was released.
    in.FeedKey(Key::T, true);
    const struct {
        Key key;
        bool ctrl;
    } expected[] = {
        {Key::Z, true}, {Key::Z, true}, {Key::T, false}, {Key::Right, false}, {Key::T, false}};
    for (const auto& e : expected) {
        in.NewFrame();
        int downs = 0;
        // Counts the presses over the three keys used, so a frame that delivered two at once fails
        // even when the expected key is among them.
        for (Key k : {Key::Z, Key::T, Key::Right}) {
            downs += in.GetKeyDown(k) ? 1 : 0;
        }
        EXPECT_EQ(downs, 1);
        EXPECT_TRUE(in.GetKeyDown(e.key));
        EXPECT_EQ(in.GetKeyModifiers(e.key).ctrl, e.ctrl);
    }
    EXPECT_TRUE(in.GetKey(Key::T)) << "the last press is still held";
    EXPECT_FALSE(in.GetKey(Key::Z));
    // T is still held but has no new press, so AnyKeyDown answers for presses of this frame and
    // not for held keys.
    in.NewFrame();
    EXPECT_FALSE(in.AnyKeyDown());
}

TEST(InputTest, ACapturedBackKeyReachesOnlyItsCaptor) {
    Input in;
    // Capturing diverts the press: both ordinary getters stay false, and the separate captured
    // getter is the one that reports it.
    in.SetBackKeyCaptured(true);
    in.FeedKey(Key::Back, true);
    in.NewFrame();
    EXPECT_FALSE(in.GetBackKeyDown());
    EXPECT_FALSE(in.GetKeyDown(Key::Back));
    EXPECT_TRUE(in.GetCapturedBackKeyDown());
    in.NewFrame();
    EXPECT_FALSE(in.GetCapturedBackKeyDown());  // one press, one frame
    // The release, the end of the capture and a new press all fall between two frames. The new
    // press still reads as an ordinary one, with nothing left over on the captured side.
    in.FeedKey(Key::Back, false);
    in.SetBackKeyCaptured(false);
    in.FeedKey(Key::Back, true);
    in.NewFrame();
    EXPECT_TRUE(in.GetBackKeyDown());
    EXPECT_FALSE(in.GetCapturedBackKeyDown());
}

// The pointer stream: fingers and the mouse in one list per frame, in the order they came.
TEST(InputTest, ThePointerStreamKeepsEveryPressAndReleaseInOrder) {
    Input in;
    in.FeedMouseButton(0, true, {4, 4});
    in.FeedMouseButton(0, false, {4, 4});
    in.FeedFingerDown(3, {10, 10});
    in.FeedFingerMove(3, {12, 10});
    in.FeedFingerMove(3, {15, 11});
    in.FeedWheel(1.0f);
    in.FeedMouseMove({6, 4});
    in.FeedWheel(0.5f);
    in.NewFrame();
    const std::vector<PointerEvent>& e = in.GetPointerEvents();
    struct Expected {
        PointerKind kind;
        int id;
        PointerPhase phase;
        Vec2 position;
        Vec2 delta;
        float wheel;
    };
    // The mouse press at (4, 4) comes out as a Move first, measured from (0, 0), so the pointer
    // arrives before its button goes down. The finger's two moves merge: (2, 0) + (3, 1) = (5, 1).
    // The wheel steps merge as well, 1 + 0.5 = 1.5, even with a mouse move between them; the
    // merged event keeps the place of the first step but carries the later position (6, 4).
    const Expected expected[] = {
        {PointerKind::Mouse, MOUSE_POINTER_ID, PointerPhase::Move, {4, 4}, {4, 4}, 0.0f},
        {PointerKind::Mouse, MOUSE_POINTER_ID, PointerPhase::Down, {4, 4}, {}, 0.0f},
        {PointerKind::Mouse, MOUSE_POINTER_ID, PointerPhase::Up, {4, 4}, {}, 0.0f},
        {PointerKind::Finger, 3, PointerPhase::Down, {10, 10}, {}, 0.0f},
        {PointerKind::Finger, 3, PointerPhase::Move, {15, 11}, {5, 1}, 0.0f},           // one move
        {PointerKind::Mouse, MOUSE_POINTER_ID, PointerPhase::Wheel, {6, 4}, {}, 1.5f},  // summed
        {PointerKind::Mouse, MOUSE_POINTER_ID, PointerPhase::Move, {6, 4}, {2, 0}, 0.0f},
    };
    // A wrong count has to stop the test here, since the loop uses one index for both lists.
    ASSERT_EQ(e.size(), std::size(expected));
    for (std::size_t i = 0; i < e.size(); ++i) {
        EXPECT_EQ(e[i].kind, expected[i].kind) << i;
        EXPECT_EQ(e[i].pointerId, expected[i].id) << i;
        EXPECT_EQ(e[i].phase, expected[i].phase) << i;
        EXPECT_EQ(e[i].position, expected[i].position) << i;
        EXPECT_EQ(e[i].delta, expected[i].delta) << i;
        EXPECT_FLOAT_EQ(e[i].wheel, expected[i].wheel) << i;
        EXPECT_FALSE(e[i].taken) << i;
    }
    // The held buttons form a bit mask with one bit per button index: button 0 alone gives 1, and
    // button 1 alone, further down, gives 2.
    EXPECT_EQ(e[1].heldButtons, 1u) << "the left button after its press";
    EXPECT_EQ(e[2].heldButtons, 0u);

    in.TakePointerEvent(0);
    EXPECT_TRUE(in.GetPointerEvents()[0].taken);
    // The cancel is fed without a position, so its event reports the finger's last known one, (15,
    // 11).
    in.FeedFingerCancel(3);
    // The mouse is already at (6, 4), so no Move comes before this press and the frame holds just
    // the cancel and one Down.
    in.FeedMouseButton(1, true, {6, 4});
    in.FeedMouseButton(1, true, {6, 4});  // a second press without a release is not an event
    in.NewFrame();
    ASSERT_EQ(in.GetPointerEvents().size(), 2u) << "last frame's events are gone";
    EXPECT_EQ(in.GetPointerEvents()[0].phase, PointerPhase::Cancel);
    EXPECT_EQ(in.GetPointerEvents()[0].position, (Vec2{15, 11}));
    EXPECT_EQ(in.GetPointerEvents()[1].button, 1);
    EXPECT_EQ(in.GetPointerEvents()[1].heldButtons, 2u);
    in.NewFrame();
    EXPECT_TRUE(in.GetPointerEvents().empty());
}

TEST(SystemServicesTest, DeviceLanguageComesFromTheFirstSetVariable) {
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    // The first value that is neither null nor empty decides, even when it names no language: "C"
    // in the second column gives an empty result although the last column says es_ES. The part
    // before a colon or underscore is kept and put in lower case, so "es:en" gives "es" and
    // "EN_us" gives "en".
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "pt_BR.UTF-8", "pt"},
        {"es:en", nullptr, nullptr, "pt_BR.UTF-8", "es"},
        {"", "", "de_DE@euro", "pt_BR", "de"},
        {nullptr, "C", nullptr, "es_ES", ""},
        {nullptr, nullptr, nullptr, "POSIX", ""},
        {nullptr, nullptr, nullptr, nullptr, ""},
        {"EN_us", nullptr, nullptr, nullptr, "en"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SystemServices::LanguageFromValues(c.language, c.lcAll, c.lcMessages, c.lang),
                  c.expected);
    }
}

}  // namespace
}  // namespace bivo
