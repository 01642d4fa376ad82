/*
 * Ties coroutine suspension to the world's frame steps. Each wait stores the suspended coroutine
 * in its sequence's record with the condition for resuming it; a nested sequence shares that
 * record and hands control back through its parent handle.
 */
#include "platform/scene/sequence.h"

#include "platform/scene/world.h"

namespace bivo {

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        // A nested sequence ended: its parent goes on right away.
        if (p.record != nullptr) {
            p.record->current = p.parent;
        }
        return p.parent;
    }
    if (p.record != nullptr) {
        // The outermost coroutine ended, so the whole record is finished.
        p.record->wait = detail::SequenceRecord::Wait::Done;
        p.record->world->sequencesHaveDone_ = true;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Sequence::await_suspend(
    std::coroutine_handle<promise_type> awaiting) noexcept {
    promise_type& child = handle_.promise();
    // Sharing the record lets a wait at any nesting depth suspend the whole started sequence.
    child.record = awaiting.promise().record;
    child.parent = awaiting;
    if (child.record != nullptr) {
        child.record->current = handle_;
    }
    return handle_;
}

namespace {

detail::SequenceRecord* RecordOf(std::coroutine_handle<Sequence::promise_type> h) {
    return h.promise().record;
}

}  // namespace

void WaitFramesAwaiter::await_suspend(
    std::coroutine_handle<Sequence::promise_type> h) const noexcept {
    if (detail::SequenceRecord* r = RecordOf(h)) {
        r->current = h;
        // A record already marked Done stays Done, so a wait cannot revive a stopped sequence.
        if (r->wait != detail::SequenceRecord::Wait::Done) {
            r->wait = detail::SequenceRecord::Wait::Frames;
        }
        // Waiting 3 frames in frame 10 gives 13; await_ready has already let zero and negative
        // counts through.
        r->resumeFrame = r->world->frame_ + static_cast<std::uint64_t>(frames);
    }
}

void WaitSecondsAwaiter::await_suspend(
    std::coroutine_handle<Sequence::promise_type> h) const noexcept {
    if (detail::SequenceRecord* r = RecordOf(h)) {
        r->current = h;
        if (r->wait != detail::SequenceRecord::Wait::Done) {
            r->wait = detail::SequenceRecord::Wait::Seconds;
        }
        r->resumeTime = r->world->time_ + seconds;
    }
}

void WaitEndOfFrameAwaiter::await_suspend(
    std::coroutine_handle<Sequence::promise_type> h) const noexcept {
    if (detail::SequenceRecord* r = RecordOf(h)) {
        r->current = h;
        if (r->wait != detail::SequenceRecord::Wait::Done) {
            r->wait = detail::SequenceRecord::Wait::EndOfFrame;
        }
        // A wait begun inside the end-of-frame pass belongs to the next frame's pass, or a loop of
        // such waits could repeat within one frame: in frame 7 it gives 8 inside the pass, 7
        // before it.
        r->endOfFramePass = r->world->inEndOfFrame_ ? r->world->frame_ + 1 : r->world->frame_;
    }
}

}  // namespace bivo
