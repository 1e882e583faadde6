#pragma once
// Event<Args...>: a multicast callback list. Handlers are added with a token and
// removed by it; raising with no handler is a no-op. A handler may remove itself
// or any other handler (or add new ones) while the event is being raised: removed
// handlers are not called again, added ones are called from the next raise on.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using EventToken = uint64_t;

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    EventToken Add(Handler h) {
        EventToken t = ++lastToken_;
        handlers_.push_back({t, std::move(h)});
        return t;
    }
    EventToken operator+=(Handler h) { return Add(std::move(h)); }

    // Removes the handler with this token; returns whether it was there.
    bool Remove(EventToken t) {
        for (auto& e : handlers_) {
            if (e.token == t) {
                e.token = 0;
                e.fn = nullptr;
                if (raising_ == 0)
                    Compact();
                else
                    dirty_ = true;
                return true;
            }
        }
        return false;
    }
    void Clear() {
        for (auto& e : handlers_)
            e.token = 0;
        if (raising_ == 0)
            handlers_.clear();
        else
            dirty_ = true;
    }
    bool Empty() const {
        for (auto& e : handlers_)
            if (e.token) return false;
        return true;
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& e : handlers_)
            n += e.token != 0;
        return n;
    }

    void Raise(Args... args) {
        // Only the handlers present when the raise began are called; indices stay
        // valid because removal during a raise only blanks the entry.
        const size_t n = handlers_.size();
        ++raising_;
        for (size_t i = 0; i < n; ++i) {
            if (handlers_[i].token == 0) continue;
            // Copy: the handler may remove itself, which resets the stored function.
            Handler fn = handlers_[i].fn;
            fn(args...);
        }
        if (--raising_ == 0 && dirty_) Compact();
    }
    void operator()(Args... args) { Raise(args...); }

  private:
    struct Entry {
        EventToken token;
        Handler fn;
    };
    void Compact() {
        std::erase_if(handlers_, [](const Entry& e) { return e.token == 0; });
        dirty_ = false;
    }

    std::vector<Entry> handlers_;
    EventToken lastToken_ = 0;
    int raising_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
