#include "engine/core/FrameWalks.h"

#include "engine/core/Component.h"

namespace engine {
namespace {

// The lists are in creation order and the slabs mostly too, but a walk still goes through several
// slabs at once (each class's, and the transforms'), with gaps where pooled copies wait, which a
// hardware prefetcher does not follow. So a long walk asks ahead for what its hooks will read: the
// component's first two lines `kFar` steps ahead, and its owner's transform (the pose) `kNear`
// steps ahead, read from the component line asked for earlier. A hint only: it never faults and
// changes nothing the hooks see. A short list stays in cache from one frame to the next.
constexpr size_t kNear = 8, kFar = 16, kLongList = 64;

}  // namespace

template <class Step>
void FrameWalks::Walk(const OrderedList<Component>& list, Step step) {
    const size_t n = list.size();
    size_t i = 0;
    if (n > kLongList) {
        for (; i + kFar < n; ++i) {
            const char* far = reinterpret_cast<const char*>(list[i + kFar]);
            __builtin_prefetch(far);
            __builtin_prefetch(far + 64);
            __builtin_prefetch(list[i + kNear]->transform_);
            step(list[i]);
        }
    }
    for (; i < n; ++i) step(list[i]);
}

void FrameWalks::Start(OrderedList<Component>& pendingStart, uint64_t frameFirstOrder) {
    for (size_t i = 0, n = pendingStart.size(); i < n; ++i) {
        Component* c = pendingStart[i];
        if (c->removed_ || c->started_ || !c->objectActive_ || c->order() >= frameFirstOrder) continue;
        c->started_ = true;
        c->Start();
    }
    pendingStart.EraseIf([](const Component* c) { return c->started_; });
}

void FrameWalks::Update(const OrderedList<Component>& updaters) {
    Walk(updaters, [](Component* c) {
        if (c->started_ && !c->removed_ && c->objectActive_) c->Update();
    });
}

void FrameWalks::LateUpdate(const OrderedList<Component>& lateUpdaters) {
    Walk(lateUpdaters, [](Component* c) {
        if (c->started_ && !c->removed_ && c->objectActive_) c->LateUpdate();
    });
}

}  // namespace engine
