#include "engine/core/Routine.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// Routine frames come from size classes of 64 bytes, reused through free lists. A class that runs
// dry gets a slab of frames at once (as many as it has made, at least 8), so starting routines
// allocates only a few times on the way to the most alive at once. Frame thread only; part of the
// engine's one context.
class FramePool {
  public:
    static constexpr std::size_t kStep = 64;
    static constexpr std::size_t kClasses = 64;  // up to 4 KiB; larger frames use the heap
    static constexpr std::size_t kFirstSlab = 8;
    void* Take(std::size_t size) {
        std::size_t c = (size + kStep - 1) / kStep;
        if (c >= kClasses) return ::operator new(size);
        auto& list = free_[c];
        if (list.empty()) Grow(c);
        void* p = list.back();
        list.pop_back();
        return p;
    }
    void Give(void* p, std::size_t size) {
        std::size_t c = (size + kStep - 1) / kStep;
        if (c >= kClasses) {
            ::operator delete(p);
            return;
        }
        free_[c].push_back(p);  // never grows: reserved for every frame of the class
    }

  private:
    void Grow(std::size_t c) {
        const std::size_t count = std::max(kFirstSlab, made_[c]);
        made_[c] += count;
        slabs_.push_back(std::make_unique<std::byte[]>(count * c * kStep));
        std::byte* slab = slabs_.back().get();
        free_[c].reserve(made_[c]);
        for (std::size_t k = count; k-- > 0;) free_[c].push_back(slab + k * c * kStep);
    }

    std::vector<void*> free_[kClasses];
    std::size_t made_[kClasses] = {};
    std::vector<std::unique_ptr<std::byte[]>> slabs_;
};
FramePool& Pool() {
    static FramePool pool;
    return pool;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    return Pool().Take(size);
}
void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    Pool().Give(p, size);
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("a routine failed: ") + e.what());
    } catch (...) {
        Log::Error("a routine failed");
    }
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::Seconds;
    p.waitFrame = p.scheduler ? p.scheduler->frame() : 0;
    p.due = (p.scheduler ? p.scheduler->time() : 0) + static_cast<double>(seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::Frame;
    p.waitFrame = p.scheduler ? p.scheduler->frame() : 0;
}

bool RoutineAwaiter::await_ready() const noexcept {
    // An ended (or never started) routine is not waited for.
    World* w = World::Current();
    return !handle || !w || !w->routines().IsRunning(handle);
}

void RoutineAwaiter::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    if (p.scheduler) p.scheduler->AwaitRoutine(p, handle);
}

}  // namespace engine
