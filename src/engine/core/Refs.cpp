/*
 * Looks references up through the slot table or the current World at each use, since the
 * references themselves hold ids.
 */
#include "engine/core/Refs.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

void* ResolveSlot(SlotId id) {
    return World::slots().Resolve(id);
}

SlotId SlotOf(const Component* c) {
    return c ? c->slot() : SlotId{};
}

ObjectRef::ObjectRef(const GameObject* o) : id_(o ? o->slot() : SlotId{}) {}

Transform* ObjectRef::transform() const {
    GameObject* o = get();
    return o ? &o->transform() : nullptr;
}

TemplateRef::operator bool() const {
    World* w = World::Current();
    // A reference from an earlier scene tests false here, even if its index is in use again.
    return w && index_ >= 0 && scene_ == w->sceneGeneration() && w->Prototype(*this) != nullptr;
}

GameObject* TemplateRef::prototype() const {
    World* w = World::Current();
    return w ? w->Prototype(*this) : nullptr;
}

}  // namespace engine
