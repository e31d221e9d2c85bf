#pragma once
// Owns every started routine: which component it belongs to, what it waits for, and resuming it.
// See Routine.h for the rules routines follow.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Names.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
class World;

class RoutineScheduler {
  public:
    explicit RoutineScheduler(World& world) : world_(world) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Takes the routine, owned by `owner`, and runs it at once up to its first wait.
    RoutineHandle Start(Component& owner, Routine routine, std::string_view name);
    // Frame step 6: resumes every routine whose wait is over (those started this step wait for later).
    void ResumeDue(uint64_t frame, double time);
    // Ends the routines of `owner` (deactivation, removal); see Routine.h for the running one.
    void StopAll(const Component& owner);
    void StopAllEverywhere();
    bool IsRunning(RoutineHandle h) const;
    size_t liveCount() const { return live_; }
    // Most routines alive at once in this world so far.
    size_t mostLive() const { return mostLive_; }
    // Room for `routines` alive at once (tables and frames) and for owners up to the slot table's
    // size, so that a scene reaching that many allocates nothing. Called at scene load with the
    // scene's declared figure or, if more, the most this world has had.
    void Reserve(size_t routines);

    // For awaiters: the promise of the routine now executing, and the clock.
    uint64_t frame() const;
    double time() const;
    void AwaitRoutine(Routine::promise_type& waiter, RoutineHandle awaited);

  private:
    struct Entry {
        Routine::Handle handle{};
        SlotId owner{};
        NameId name{};
        uint32_t generation = 1;
        RoutineHandle waiter{};  // routine waiting for this one to end
        bool running = false;    // executing now (possibly nested)
        bool stopRequested = false;
        bool inUse = false;
        // The owner's routines in start order, linked through the table (0: none).
        uint32_t prevOfOwner = 0, nextOfOwner = 0;
    };
    // Per owner slot index: the owner's first and last routine, for the owner of that generation.
    struct OwnerList {
        uint32_t generation = 0;
        uint32_t first = 0, last = 0;
    };
    OwnerList* ListOf(SlotId owner);
    void Link(uint32_t index);
    void Unlink(uint32_t index);
    void Resume(uint32_t index);
    void Finish(uint32_t index);
    void Destroy(uint32_t index);
    Entry* Get(RoutineHandle h);
    const Entry* Get(RoutineHandle h) const;

    World& world_;
    std::vector<Entry> entries_{1};  // index 0 unused
    std::vector<uint32_t> free_;
    std::vector<uint32_t> order_;  // live routine indexes, start order
    std::vector<uint32_t> snapshot_;
    std::vector<OwnerList> byOwner_;  // indexed by the owner's slot index
    std::vector<uint32_t> byOwnerScratch_;
    size_t live_ = 0;
    size_t mostLive_ = 0;
};

}  // namespace engine
