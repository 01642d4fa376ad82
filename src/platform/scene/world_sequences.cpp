/*
 * Runs the world's coroutine sequences. StartSequence wraps a coroutine in a record and runs its
 * first step at once; RunSequences and RunEndOfFrame later resume the records whose wait is over,
 * both through ResumeRecord. Stopping or finishing only marks a record as Done and sets
 * sequencesHaveDone_. ReapSequences, at the end of each pass, destroys the marked coroutine
 * frames.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/scene/world.h"

namespace bivo {

// --- Sequences ---------------------------------------------------------------------------------

SequenceId World::StartSequence(Behaviour& owner, Sequence sequence) {
    auto handle = sequence.Release();
    // An empty sequence gets id 0 and no record.
    if (!handle) {
        return 0;
    }
    auto record = std::make_unique<detail::SequenceRecord>();
    record->id = ++nextSequenceId_;
    record->owner = &owner;
    record->world = this;
    record->root = handle;
    record->current = handle;
    handle.promise().record = record.get();
    // This reference stays good while the first step starts further sequences: the vector may
    // reallocate, but the record itself is on the heap.
    detail::SequenceRecord& r = *record;
    sequences_.push_back(std::move(record));
    ResumeRecord(r);
    return r.id;
}

void World::ResumeRecord(detail::SequenceRecord& record) {
    // While Running, the record matches no wait condition, so a nested pass cannot resume it a
    // second time.
    record.wait = detail::SequenceRecord::Wait::Running;
    try {
        record.current.resume();
    } catch (...) {
        record.wait = detail::SequenceRecord::Wait::Done;
        sequencesHaveDone_ = true;
        throw;
    }
    // The root is asked, not current: a nested sequence may end while the outer one still has
    // steps to run.
    if (record.root.done()) {
        record.wait = detail::SequenceRecord::Wait::Done;
        sequencesHaveDone_ = true;
    }
}

void World::RunSequences() {
    using Wait = detail::SequenceRecord::Wait;
    // The count is fixed up front, so sequences started during this pass wait for a later one.
    // Indexing survives the reallocation that such a start can cause.
    const std::size_t count = sequences_.size();
    for (std::size_t i = 0; i < count; ++i) {
        detail::SequenceRecord& r = *sequences_[i];
        if ((r.wait == Wait::Frames && frame_ >= r.resumeFrame) ||
            (r.wait == Wait::Seconds && time_ + TIME_EPSILON >= r.resumeTime)) {
            ResumeRecord(r);
        }
    }
    ReapSequences();
}

void World::RunEndOfFrame() {
    using Wait = detail::SequenceRecord::Wait;
    inEndOfFrame_ = true;
    const std::size_t count = sequences_.size();
    try {
        for (std::size_t i = 0; i < count; ++i) {
            detail::SequenceRecord& r = *sequences_[i];
            if (r.wait == Wait::EndOfFrame && r.endOfFramePass <= frame_) {
                ResumeRecord(r);
            }
        }
    } catch (...) {
        // The flag must also be cleared when a sequence throws, or the world would go on believing
        // it is in its end-of-frame pass.
        inEndOfFrame_ = false;
        throw;
    }
    inEndOfFrame_ = false;
    ReapSequences();
}

void World::StopSequence(SequenceId id) {
    for (auto& r : sequences_) {
        if (r->id == id && r->wait != detail::SequenceRecord::Wait::Done) {
            // The frame is not destroyed here because the caller may be that very sequence, and
            // destroying a coroutine that is not suspended is undefined.
            r->wait = detail::SequenceRecord::Wait::Done;
            sequencesHaveDone_ = true;
        }
    }
}

void World::StopSequencesOf(const Behaviour& owner) {
    for (auto& r : sequences_) {
        if (r->owner == &owner && r->wait != detail::SequenceRecord::Wait::Done) {
            r->wait = detail::SequenceRecord::Wait::Done;
            sequencesHaveDone_ = true;
        }
    }
}

bool World::IsSequenceRunning(SequenceId id) const {
    for (const auto& r : sequences_) {
        if (r->id == id) {
            return r->wait != detail::SequenceRecord::Wait::Done;
        }
    }
    return false;
}

std::size_t World::GetRunningSequenceCount() const {
    return static_cast<std::size_t>(
        std::count_if(sequences_.begin(), sequences_.end(),
                      [](const auto& r) { return r->wait != detail::SequenceRecord::Wait::Done; }));
}

void World::ReapSequences() {
    if (!sequencesHaveDone_) {
        return;
    }
    // Cleared before any frame is destroyed, so a destructor that stops another sequence sets it
    // again for the next reap.
    sequencesHaveDone_ = false;
    // Destroying a coroutine frame destroys the nested sequences it holds.
    std::vector<std::unique_ptr<detail::SequenceRecord>> done;
    // Records leave sequences_ first and are destroyed afterwards, so destructors in the frames
    // can call back into the world without disturbing this erase.
    std::erase_if(sequences_, [&](std::unique_ptr<detail::SequenceRecord>& r) {
        if (r->wait == detail::SequenceRecord::Wait::Done) {
            done.push_back(std::move(r));
            return true;
        }
        return false;
    });
    for (auto& r : done) {
        r->root.destroy();
    }
}

}  // namespace bivo
