#pragma once
// SlotMap: a vector of resource records addressed by generation-checked handles
// (MeshHandle, TextureHandle). Destroyed slots are reused, with their generation
// bumped so stale handles miss. Owned by a renderer; not thread-safe.
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

template <class T, class Handle>
class SlotMap {
  public:
    Handle Add(T value) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& s = slots_[index];
        s.value = std::move(value);
        s.live = true;
        ++live_;
        return Handle{index + 1, s.generation};
    }

    T* Get(Handle h) {
        if (h.slot == 0 || h.slot > slots_.size()) return nullptr;
        Slot& s = slots_[h.slot - 1];
        return (s.live && s.generation == h.generation) ? &s.value : nullptr;
    }
    const T* Get(Handle h) const { return const_cast<SlotMap*>(this)->Get(h); }

    // Takes the record out; the caller frees what it holds.
    std::optional<T> Remove(Handle h) {
        T* v = Get(h);
        if (!v) return std::nullopt;
        Slot& s = slots_[h.slot - 1];
        std::optional<T> out(std::move(*v));
        s.value = T{};
        s.live = false;
        ++s.generation;
        free_.push_back(h.slot - 1);
        --live_;
        return out;
    }

    template <class F>
    void ForEach(F&& f) {
        for (Slot& s : slots_)
            if (s.live) f(s.value);
    }

    size_t Size() const { return live_; }

  private:
    struct Slot {
        T value{};
        uint32_t generation = 1;
        bool live = false;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
};

}  // namespace engine
