#include "engine/core/FrameWalks.h"

#include "engine/core/Component.h"

namespace engine {
namespace {

// The lists are in creation order and the slabs mostly too, but a walk still goes through several
// slabs at once (each class's, and the objects'), with gaps where pooled copies wait, which a
// hardware prefetcher does not follow. So the walk asks ahead for what its hooks will read: the
// component's first two lines `kFar` steps ahead, and its object's first line (the pose) `kNear`
// steps ahead, read from the component line asked for earlier. A hint only: it never faults and
// changes nothing the hooks see.
constexpr size_t kNear = 8, kFar = 16;

}  // namespace

inline void FrameWalks::AskAhead(const OrderedList<Component>& list, size_t i, size_t n) {
    if (i + kFar < n) {
        const char* far = reinterpret_cast<const char*>(list[i + kFar]);
        __builtin_prefetch(far);
        __builtin_prefetch(far + 64);
    }
    if (i + kNear < n) __builtin_prefetch(list[i + kNear]->object_);
}

void FrameWalks::Start(OrderedList<Component>& pendingStart, uint64_t frame) {
    for (size_t i = 0, n = pendingStart.size(); i < n; ++i) {
        Component* c = pendingStart[i];
        if (c->removed_ || c->started_ || c->createdFrame_ >= frame || !c->objectActive_) continue;
        c->started_ = true;
        c->Start();
    }
    pendingStart.EraseIf([](const Component* c) { return c->started_; });
}

void FrameWalks::Update(const OrderedList<Component>& updaters) {
    for (size_t i = 0, n = updaters.size(); i < n; ++i) {
        AskAhead(updaters, i, n);
        Component* c = updaters[i];
        if (c->started_ && !c->removed_ && c->objectActive_) c->Update();
    }
}

void FrameWalks::LateUpdate(const OrderedList<Component>& lateUpdaters) {
    for (size_t i = 0, n = lateUpdaters.size(); i < n; ++i) {
        AskAhead(lateUpdaters, i, n);
        Component* c = lateUpdaters[i];
        if (c->started_ && !c->removed_ && c->objectActive_) c->LateUpdate();
    }
}

}  // namespace engine
