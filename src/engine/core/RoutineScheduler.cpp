#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Game time accumulates frame times in double precision; a wait that should end exactly on a
// frame boundary must not slip a frame because of the last bits.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    StopAllEverywhere();
}

uint64_t RoutineScheduler::frame() const {
    return world_.frame();
}
double RoutineScheduler::time() const {
    return world_.time();
}

RoutineScheduler::Entry* RoutineScheduler::Get(RoutineHandle h) {
    if (h.index == 0 || h.index >= entries_.size()) return nullptr;
    Entry& e = entries_[h.index];
    return e.inUse && e.generation == h.generation ? &e : nullptr;
}
const RoutineScheduler::Entry* RoutineScheduler::Get(RoutineHandle h) const {
    return const_cast<RoutineScheduler*>(this)->Get(h);
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    return Get(h) != nullptr;
}

RoutineScheduler::OwnerList* RoutineScheduler::ListOf(SlotId owner) {
    if (owner.index >= byOwner_.size()) return nullptr;
    OwnerList& l = byOwner_[owner.index];
    return l.generation == owner.generation && l.first != 0 ? &l : nullptr;
}

void RoutineScheduler::Link(uint32_t index) {
    Entry& e = entries_[index];
    if (e.owner.index >= byOwner_.size())
        byOwner_.resize(std::max<size_t>(e.owner.index + 1, byOwner_.size() * 2));
    OwnerList& l = byOwner_[e.owner.index];
    if (l.generation != e.owner.generation || l.first == 0) l = {e.owner.generation, 0, 0};
    e.prevOfOwner = l.last;
    e.nextOfOwner = 0;
    if (l.last)
        entries_[l.last].nextOfOwner = index;
    else
        l.first = index;
    l.last = index;
}

void RoutineScheduler::Unlink(uint32_t index) {
    Entry& e = entries_[index];
    OwnerList* l = ListOf(e.owner);
    if (e.prevOfOwner)
        entries_[e.prevOfOwner].nextOfOwner = e.nextOfOwner;
    else if (l && l->first == index)
        l->first = e.nextOfOwner;
    if (e.nextOfOwner)
        entries_[e.nextOfOwner].prevOfOwner = e.prevOfOwner;
    else if (l && l->last == index)
        l->last = e.prevOfOwner;
    e.prevOfOwner = e.nextOfOwner = 0;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine, std::string_view name) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner.isActiveAndEnabled()) {
        // Like a routine started on an inactive object: it never runs.
        h.destroy();
        return {};
    }
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(entries_.size());
        entries_.push_back({});
    }
    Entry& e = entries_[index];
    e.handle = h;
    e.owner = owner.slot();
    e.name = Names::Intern(name);
    e.waiter = {};
    e.running = false;
    e.stopRequested = false;
    e.inUse = true;
    Link(index);
    RoutineHandle self{index, e.generation};
    h.promise().self = self;
    h.promise().scheduler = this;
    order_.push_back(index);
    mostLive_ = std::max(mostLive_, ++live_);
    if (world_.trace()) world_.TraceEventNow(TraceKind::RoutineStart, owner.gameObject().name(), name);
    Resume(index);
    return IsRunning(self) ? self : RoutineHandle{};
}

void RoutineScheduler::Reserve(size_t routines) {
    // Tables get room for twice as many, the headroom vectors leave after growing.
    const size_t n = 2 * std::max(routines, mostLive_);
    entries_.reserve(n + 1);
    free_.reserve(n);
    order_.reserve(n);
    snapshot_.reserve(n);
    byOwnerScratch_.reserve(64);
    const size_t owners = World::slots().size();
    if (byOwner_.size() < owners) byOwner_.resize(owners + owners / 2);
    Routine::ReserveFrames(n > live_ ? n - live_ : 0);
}

void RoutineScheduler::AwaitRoutine(Routine::promise_type& waiter, RoutineHandle awaited) {
    Entry* target = Get(awaited);
    if (!target) {
        // Already over: resume in the next frame rather than never. (await_ready cannot see the
        // table, so this is the one place an ended routine is noticed.)
        waiter.wait = Routine::promise_type::Wait::Frame;
        waiter.waitFrame = world_.frame() - 1;  // due at the very next resume step, this frame included
        return;
    }
    waiter.wait = Routine::promise_type::Wait::Routine;
    waiter.awaited = awaited;
    target->waiter = waiter.self;
}

void RoutineScheduler::Resume(uint32_t index) {
    {
        Entry& e = entries_[index];
        if (!world_.slots().Resolve(e.owner)) {  // owner gone: never resumed
            Destroy(index);
            return;
        }
        e.running = true;
        e.handle.promise().wait = Routine::promise_type::Wait::None;
    }
    Routine::Handle h = entries_[index].handle;
    h.resume();
    Entry& e = entries_[index];  // the table may have grown while the routine ran
    e.running = false;
    if (h.done()) {
        Finish(index);
    } else if (e.stopRequested) {
        Destroy(index);
    }
}

void RoutineScheduler::Finish(uint32_t index) {
    RoutineHandle waiter = entries_[index].waiter;
    if (world_.trace()) {
        auto* owner = static_cast<Component*>(world_.slots().Resolve(entries_[index].owner));
        world_.TraceEventNow(TraceKind::RoutineEnd, owner ? std::string_view(owner->gameObject().name()) : "",
                             Names::Text(entries_[index].name));
    }
    RoutineHandle self{index, entries_[index].generation};
    Destroy(index);
    // The waiter resumes in the same frame in which the awaited routine ends.
    if (Entry* w = Get(waiter)) {
        auto& p = w->handle.promise();
        if (!w->running && p.wait == Routine::promise_type::Wait::Routine && p.awaited.index == self.index &&
            p.awaited.generation == self.generation)
            Resume(waiter.index);
    }
}

void RoutineScheduler::Destroy(uint32_t index) {
    Entry& e = entries_[index];
    if (!e.inUse) return;
    Unlink(index);
    Routine::Handle h = e.handle;
    e.handle = {};
    e.inUse = false;
    e.waiter = {};
    ++e.generation;
    if (e.generation == 0) e.generation = 1;
    free_.push_back(index);
    --live_;
    if (h) h.destroy();
}

void RoutineScheduler::ResumeDue(uint64_t frame, double time) {
    // Compact the start-order list, then walk a snapshot of it.
    size_t w = 0;
    for (uint32_t idx : order_)
        if (entries_[idx].inUse) order_[w++] = idx;
    order_.resize(w);
    snapshot_.assign(order_.begin(), order_.end());
    // Remember generations: an index freed and reused during this step is a new routine.
    for (uint32_t idx : snapshot_) {
        Entry& e = entries_[idx];
        if (!e.inUse || e.running) continue;
        auto& p = e.handle.promise();
        bool due = false;
        switch (p.wait) {
            case Routine::promise_type::Wait::Seconds:
                due = frame > p.waitFrame && time + kTimeEpsilon >= p.due;
                break;
            case Routine::promise_type::Wait::Frame:
                due = frame > p.waitFrame;
                break;
            default:
                break;
        }
        if (due) Resume(idx);
    }
}

void RoutineScheduler::StopAll(const Component& owner) {
    const OwnerList* l = ListOf(owner.slot());
    if (!l) return;
    byOwnerScratch_.clear();
    for (uint32_t idx = l->first; idx; idx = entries_[idx].nextOfOwner) byOwnerScratch_.push_back(idx);
    for (uint32_t idx : byOwnerScratch_) {
        Entry& e = entries_[idx];
        if (!e.inUse) continue;
        if (e.running)
            e.stopRequested = true;  // runs on to its next wait, ends there
        else
            Destroy(idx);
    }
}

void RoutineScheduler::StopAllEverywhere() {
    for (uint32_t idx = 1; idx < entries_.size(); ++idx) {
        Entry& e = entries_[idx];
        if (!e.inUse) continue;
        if (e.running)
            e.stopRequested = true;
        else
            Destroy(idx);
    }
}

}  // namespace engine
