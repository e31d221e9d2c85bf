#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   Routine Component::Blink() {
//       co_await WaitSeconds{0.1f};          // resumes in the first later frame with time >= now + 0.1
//       co_await NextFrame{};                 // resumes in the next frame (so does WaitSeconds{0})
//       co_await StartRoutine(Other());       // resumes in the same frame in which Other ends
//   }
//   StartRoutine(Blink());                    // runs at once up to the first wait
//
// Routine frames come from a pool (no allocation per start in steady state, none per resume).
// Deactivating or removing the owner ends its routines: the one running at that moment runs on to
// its next wait and ends there; the others are destroyed without being resumed.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace engine {

class RoutineScheduler;

// Identifies a started routine; awaiting it waits for its end. Empty once the routine has ended.
struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr explicit operator bool() const { return index != 0; }
};

class Routine {
  public:
    struct promise_type {
        enum class Wait : uint8_t { None, Seconds, Frame, Routine };
        Wait wait = Wait::None;
        double due = 0;           // game time (Seconds)
        uint64_t waitFrame = 0;   // frame in which the wait began
        RoutineHandle awaited{};  // Routine
        RoutineHandle self{};
        RoutineScheduler* scheduler = nullptr;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception();

        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(h_, {}); }

    // Makes room for `frames` more routine frames now (of the size most routines have), so that
    // starting that many later allocates nothing.
    static constexpr std::size_t kTypicalFrameBytes = 256;
    static void ReserveFrames(std::size_t frames);
    explicit operator bool() const { return static_cast<bool>(h_); }

  private:
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_{};
};

// co_await WaitSeconds{s}: resume in the first frame after this one whose game time >= now + s.
struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// co_await NextFrame{}: resume in the next frame.
struct NextFrame {
    NextFrame() {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// co_await <RoutineHandle>: resume when that routine ends (at once if it already has).
struct RoutineAwaiter {
    explicit RoutineAwaiter(RoutineHandle h) : handle(h) {}
    RoutineHandle handle;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
inline RoutineAwaiter operator co_await(RoutineHandle h) {
    return RoutineAwaiter(h);
}

}  // namespace engine
