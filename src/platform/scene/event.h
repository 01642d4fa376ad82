#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace bivo {

namespace detail {
// What a subscription needs to find its way back to the event it belongs to.
class EventCore {
public:
    virtual ~EventCore() = default;
    virtual void Unsubscribe(std::uint64_t id) = 0;
};
}  // namespace detail

// A subscription token: the handler stays subscribed while the token lives. Move-only; destroying
// or resetting it unsubscribes. A token that outlives its event is harmless.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventCore> core, std::uint64_t id)
        : core_(std::move(core)), id_(id) {}
    Subscription(Subscription&& other) noexcept
        : core_(std::move(other.core_)), id_(std::exchange(other.id_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            core_ = std::move(other.core_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (id_ != 0) {
            if (auto core = core_.lock()) {
                core->Unsubscribe(id_);
            }
            id_ = 0;
        }
        core_.reset();
    }
    bool IsActive() const { return id_ != 0 && !core_.expired(); }

private:
    std::weak_ptr<detail::EventCore> core_;
    std::uint64_t id_ = 0;
};

// A multicast notification. Handlers run in the order they subscribed. A handler may unsubscribe
// itself or others while the event is being raised (an unsubscribed handler is not called
// afterwards); handlers subscribed during a raise are first called by the next raise.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : core_(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        const std::uint64_t id = ++core_->nextId;
        core_->entries.push_back({id, std::move(handler)});
        return Subscription(core_, id);
    }

    void Raise(Args... args) {
        // Keep the core alive even if a handler destroys the event's owner.
        std::shared_ptr<Core> core = core_;
        ++core->raising;
        const std::size_t count = core->entries.size();
        for (std::size_t i = 0; i < count && i < core->entries.size(); ++i) {
            if (core->entries[i].id != 0) {
                // Copy: the handler may unsubscribe itself and the vector may grow.
                Handler handler = core->entries[i].handler;
                handler(args...);
            }
        }
        if (--core->raising == 0 && core->hasDead) {
            std::erase_if(core->entries, [](const Entry& e) { return e.id == 0; });
            core->hasDead = false;
        }
    }

    std::size_t GetSubscriberCount() const {
        std::size_t n = 0;
        for (const Entry& e : core_->entries) {
            n += e.id != 0 ? 1 : 0;
        }
        return n;
    }

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
    };
    struct Core : detail::EventCore {
        std::vector<Entry> entries;
        std::uint64_t nextId = 0;
        int raising = 0;
        bool hasDead = false;
        void Unsubscribe(std::uint64_t id) override {
            for (Entry& e : entries) {
                if (e.id == id) {
                    if (raising > 0) {
                        e.id = 0;
                        hasDead = true;
                    } else {
                        std::erase_if(entries, [id](const Entry& x) { return x.id == id; });
                    }
                    return;
                }
            }
        }
    };
    std::shared_ptr<Core> core_;
};

}  // namespace bivo
