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
// Routine frames come from size classes of 64 bytes, each with its own free list threaded through
// the free frames themselves. A class with no free frame carves a new one from the current chunk;
// chunks double in size (at least 64 KiB), so starting routines allocates only a few times on the
// way to the most alive at once, and Reserve makes room ahead for a scene's declared figure. Frame
// thread only; part of the engine's one context.
class FramePool {
  public:
    static constexpr std::size_t kStep = 64;
    static constexpr std::size_t kClasses = 64;  // up to 4 KiB; larger frames use the heap
    static constexpr std::size_t kFirstChunk = 64 * 1024;

    void* Take(std::size_t size) {
        const std::size_t c = (size + kStep - 1) / kStep;
        if (c >= kClasses) return ::operator new(size);
        if (FreeFrame* f = free_[c]) {
            free_[c] = f->next;
            freeBytes_ -= c * kStep;
            return f;
        }
        return Carve(c * kStep);
    }
    void Give(void* p, std::size_t size) {
        const std::size_t c = (size + kStep - 1) / kStep;
        if (c >= kClasses) {
            ::operator delete(p);
            return;
        }
        free_[c] = new (p) FreeFrame{free_[c]};
        freeBytes_ += c * kStep;
    }
    // Room for `bytes` of frames without allocating (free frames count, whatever their class).
    void Reserve(std::size_t bytes) {
        if (bytes > left_ + freeBytes_) NewChunk(bytes - freeBytes_);
    }

  private:
    struct FreeFrame {
        FreeFrame* next;
    };
    void* Carve(std::size_t bytes) {
        if (bytes > left_) NewChunk(std::max({kFirstChunk, carved_, bytes}));
        void* p = cursor_;
        cursor_ += bytes;
        left_ -= bytes;
        carved_ += bytes;
        return p;
    }
    // The rest of the current chunk is left unused.
    void NewChunk(std::size_t bytes) {
        bytes = (bytes + kStep - 1) / kStep * kStep;
        chunks_.push_back(std::make_unique<std::byte[]>(bytes));
        cursor_ = chunks_.back().get();
        left_ = bytes;
    }

    FreeFrame* free_[kClasses] = {};
    std::byte* cursor_ = nullptr;
    std::size_t left_ = 0;
    std::size_t carved_ = 0;     // bytes of frames made so far
    std::size_t freeBytes_ = 0;  // bytes of frames in the free lists
    std::vector<std::unique_ptr<std::byte[]>> chunks_;
};
// Never destroyed, like the object slabs (ProcessSlab): a routine that a static's objects still run
// keeps its frame until the process ends.
FramePool& Pool() {
    static FramePool& pool = *new FramePool();
    return pool;
}
}  // namespace

void Routine::ReserveFrames(std::size_t frames) {
    Pool().Reserve(frames * kTypicalFrameBytes);
}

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
