#include "engine/core/FrameWalks.h"

#include "engine/core/Component.h"

namespace engine {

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
        Component* c = updaters[i];
        if (c->started_ && !c->removed_ && c->objectActive_) c->Update();
    }
}

void FrameWalks::LateUpdate(const OrderedList<Component>& lateUpdaters) {
    for (size_t i = 0, n = lateUpdaters.size(); i < n; ++i) {
        Component* c = lateUpdaters[i];
        if (c->started_ && !c->removed_ && c->objectActive_) c->LateUpdate();
    }
}

}  // namespace engine
