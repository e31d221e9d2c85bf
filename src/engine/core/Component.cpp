/*
 * Passes a component's requests for routines, scheduled calls and frame time on to its world, with
 * the component itself as owner of the routines and calls. The world pointer must be set before
 * such a request.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

uint64_t Component::order() const {
    return World::slots().OrderOf(slot_);
}
World& Component::world() const {
    return *world_;
}
bool Component::isActiveAndEnabled() const {
    if (removed_ || !transform_) return false;
    // The cached flag holds only while the object is in the scene; otherwise the object itself is
    // asked.
    return objectInScene_ ? objectActive_ : gameObject().activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine, std::string_view name) {
    return world().routines().Start(*this, std::move(routine), name);
}
void Component::StopAllRoutines() {
    world().routines().StopAll(*this);
}

void Component::Invoke(std::string_view operation, float delay) {
    world().Invoke(*this, operation, delay, 0, false);
}
void Component::InvokeRepeating(std::string_view operation, float delay, float rate) {
    world().Invoke(*this, operation, delay, rate, true);
}
void Component::CancelInvoke(std::string_view operation) {
    // An empty name is what the overload below passes to cancel everything, so here it is ignored.
    if (!operation.empty()) world().CancelInvoke(*this, operation);
}
void Component::CancelInvoke() {
    world().CancelInvoke(*this, {});
}
bool Component::IsInvoking(std::string_view operation) const {
    return world().IsInvoking(*this, operation);
}

float Component::deltaTime() const {
    return world_->deltaTime();
}
double Component::time() const {
    return world_->time();
}

}  // namespace engine
