#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/coroutine.h"

namespace bivo {

class Behaviour;
class World;

namespace detail {
struct SequenceRecord;
}

// A timed sequence: a coroutine that waits whole frames, the end of the frame or a number of
// seconds between its steps. Write a member function returning Sequence and start it with
// Behaviour::StartSequence; the behaviour owns it, and it ends (its frame destroyed, no further
// step run) when it returns, when it is stopped, when its behaviour's node becomes inactive or
// when the behaviour is destroyed (with its screen).
//
//   Sequence BivoFooScript::AnimatePop() {
//       for (int i = 0; i < 10; ++i) {
//           GetNode().SetLocalScale({1 + i * 0.1f, 1 + i * 0.1f});
//           co_await WaitFrames(1);
//       }
//       co_await WaitSeconds(0.5);
//       co_await AnimateFade();  // another Sequence runs to its end inside this one
//   }
//
// Resumption points in the frame (see Engine): WaitFrames(n) and WaitSeconds(s) resume in the
// "sequences" step after every behaviour's Update, n frames later or in the first frame whose
// time is at least s seconds after the wait began; WaitEndOfFrame() resumes after the frame was
// drawn. WaitFrames(n <= 0) and WaitSeconds(s <= 0) do not suspend.
class [[nodiscard]] Sequence {
public:
    struct promise_type {
        detail::SequenceRecord* record = nullptr;    // the started sequence this one runs in
        std::coroutine_handle<promise_type> parent;  // set while awaited by another sequence

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };

    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Destroy(); }

    // Awaiting a sequence inside another runs it to its end first.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept;
    void await_resume() const noexcept {}

    // The engine takes the coroutine over when the sequence is started.
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

private:
    explicit Sequence(std::coroutine_handle<promise_type> h) : handle_(h) {}
    void Destroy() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    std::coroutine_handle<promise_type> handle_;
};

// Awaitables. Only usable inside a Sequence.
struct WaitFramesAwaiter {
    int frames;
    bool await_ready() const noexcept { return frames <= 0; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitSecondsAwaiter {
    double seconds;
    bool await_ready() const noexcept { return seconds <= 0; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitEndOfFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

inline WaitFramesAwaiter WaitFrames(int frames) {
    return {frames};
}
inline WaitSecondsAwaiter WaitSeconds(double seconds) {
    return {seconds};
}
inline WaitEndOfFrameAwaiter WaitEndOfFrame() {
    return {};
}

// Identifies a started sequence (0 = none).
using SequenceId = std::uint64_t;

}  // namespace bivo
